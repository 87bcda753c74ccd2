/*
 * Runs start-up in two steps: OnCreate prepares the basics at once, and a one-shot SceneLoaded
 * handler starts ads, analytics and debug options later. The static Instance decides which object
 * does the work. The launch is counted in the first frame, which relies on OnCreate having loaded
 * the player record.
 */
#include "game/GameInit.h"

#include "ads/AdManager.h"
#include "game/LocalizationInitializer.h"
#include "game/save/PersistentData.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/services/Services.h"
#include "platform/services/SocialSdk.h"
#include "platform/time/Time.h"
#include "services/Analytics.h"
#include "services/DebugOptions.h"
#include "services/SoundManager.h"

namespace clawline {

void GameInit::OnCreate() {
    if (Instance) {
        // Not this one's job any more; it must not count a launch either.
        _duplicate = true;
        GetScene().Destroy(Node());
        return;
    }
    Instance = this;
    Node().MarkSurviveLoad();
    Time::SetTargetFrameRate(60);
    PersistentData::Load();
    SoundManager::Init();
    if (auto* localization = GetComponent<LocalizationInitializer>()) localization->Init();

    SocialSdk& social = Services::Get<SocialSdk>();
    if (social.IsInitialized()) {
        social.ActivateApp();
    } else {
        social.Init([](bool success) {
            if (success)
                Services::Get<SocialSdk>().ActivateApp();
            else
                Log::Error("Failed to initialize the social SDK");
        });
    }

    // The handler keeps a Ref instead of this, so an event that arrives after the component is
    // gone does nothing.
    Ref<GameInit> self(this);
    _sceneLoadedHandler =
        Engine::Current().Scenes().SceneLoaded.Add([self](const std::string&, int) {
            if (GameInit* init = self.Get()) init->AfterFirstSceneLoad();
        });
}

void GameInit::AfterFirstSceneLoad() {
    // Unsubscribes first, so later scene loads do not start these services again.
    Engine::Current().Scenes().SceneLoaded.Remove(_sceneLoadedHandler);
    _sceneLoadedHandler = {};
    AdManager::InitializeAfterLoad();
    Analytics::Init();
    DebugOptions::OnStartup();
}

void GameInit::OnDestroy() {
    // The handler is empty for a duplicate, which returned before subscribing, and after the first
    // scene load.
    if (_sceneLoadedHandler && Engine::HasCurrent())
        Engine::Current().Scenes().SceneLoaded.Remove(_sceneLoadedHandler);
}

void GameInit::OnFirstFrame() {
    if (_duplicate) return;
    PlayerData& data = PersistentData::PlayerData();
    data.LaunchCount += 1;
    if (data.LaunchCount == 1) OnFirstLaunch();
    PersistentData::Save();
}

void GameInit::OnFirstLaunch() {
    // Not saved here: OnFirstFrame saves it together with the launch count.
    PersistentData::PlayerData().TotalLevel += 1;
}

} // namespace clawline
