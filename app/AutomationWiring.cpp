#include "AutomationWiring.h"

#include "ads/AdManager.h"
#include "ads/CrossPromoUI.h"
#include "ads/SDKSettings.h"
#include "economy/CurrencyManager.h"
#include "enemies/Bomb.h"
#include "enemies/Crown.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyController.h"
#include "enemies/FaceExpressionHandler.h"
#include "enemies/FriendController.h"
#include "enemies/Rocket.h"
#include "enemies/Shield.h"
#include "enemies/Throwable.h"
#include "enemies/props/ButtonPress.h"
#include "enemies/props/ExitDoor.h"
#include "game/GameManager.h"
#include "game/levels/LevelData.h"
#include "game/levels/StageData.h"
#include "game/save/PersistentData.h"
#include "game/states/GameStateMgr.h"
#include "platform/automation/AutomationError.h"
#include "platform/automation/AutomationServer.h"
#include "platform/automation/Fnv1a.h"
#include "platform/automation/StateHash.h"
#include "platform/engine/Engine.h"
#include "platform/graphics/Camera.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/SceneNode.h"
#include "platform/services/DesktopAdNetwork.h"
#include "platform/services/DesktopAdScreen.h"
#include "platform/services/DesktopAudio.h"
#include "platform/services/DesktopBannerView.h"
#include "platform/services/DesktopCrossPromoView.h"
#include "platform/services/DesktopDebugPanel.h"
#include "platform/services/DesktopHaptics.h"
#include "platform/services/Services.h"
#include "platform/services/TavrinGDPR.h"
#include "platform/storage/FileReader.h"
#include "platform/storage/JsonNesting.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "player/ClawController.h"
#include "player/PlayerController.h"
#include "player/SuperLaunchPickup.h"
#include "services/SoundManager.h"
#include "ui/UIController.h"
#include "ui/UIViewSettings.h"

#include <map>
#include <string>

namespace clawline {

namespace {

/// The topmost graphic under the point is the node or one of its own.
bool ShowsAt(const SceneNode& node, Vec2 point) {
    std::vector<RaycastResult> hits = EventSystem::RaycastAll(point);
    if (hits.empty()) return false;
    const SceneNode* top = hits.front().Node.Get();
    return top && (top == &node || top->IsChildOf(node));
}

} // namespace

std::optional<Vec3> UiScreenPosition(const SceneNode& node) {
    const RectTransform* rect = node.GetComponent<RectTransform>();
    // A rectangle outside any canvas is not drawn over the screen; let the camera place it.
    if (!rect || !rect->RootCanvas()) return std::nullopt;
    RectF bounds = rect->ScreenBounds();
    Vec2 centre = bounds.Center();
    // A tap lands where the element shows. When something drawn over it (a banner along the
    // bottom) hides its centre, the point nearest the centre where it still shows; an element
    // that never takes a tap (a label) keeps its centre.
    std::vector<RaycastResult> hits = EventSystem::RaycastAll(centre);
    const SceneNode* top = hits.empty() ? nullptr : hits.front().Node.Get();
    if (!top || top == &node || top->IsChildOf(node)) return Vec3{centre.x, centre.y, 0.0f};
    constexpr int STEPS = 8;
    std::optional<Vec2> best;
    float bestDistance = 0;
    for (int i = 0; i <= STEPS; ++i)
        for (int j = 0; j <= STEPS; ++j) {
            Vec2 p{bounds.XMin() + bounds.width * (0.05f + 0.9f * static_cast<float>(i) / STEPS),
                   bounds.YMin() + bounds.height * (0.05f + 0.9f * static_cast<float>(j) / STEPS)};
            float d = (p.x - centre.x) * (p.x - centre.x) + (p.y - centre.y) * (p.y - centre.y);
            if ((!best || d < bestDistance) && ShowsAt(node, p)) {
                best = p;
                bestDistance = d;
            }
        }
    Vec2 at = best.value_or(centre);
    return Vec3{at.x, at.y, 0.0f};
}

void ConnectAutomationContext(AutomationContext& context, std::function<ScreenSize()> screenSize) {
    context.SetScreenSize(std::move(screenSize));
    context.SetWorldToScreen([](Vec3 world) -> std::optional<Vec3> {
        Camera* camera = Camera::Main();
        if (!camera) return std::nullopt;
        Vec3 screen = camera->WorldToScreenPoint(world);
        return screen.z > 0 ? std::optional<Vec3>(screen) : std::nullopt;
    });
    context.AddScreenPositionResolver(UiScreenPosition);
}

namespace {

const char* LevelStateName(LevelState state) {
    switch (state) {
    case LevelState::Waiting:
        return "Waiting";
    case LevelState::Started:
        return "Started";
    case LevelState::Win:
        return "Win";
    case LevelState::Lose:
        return "Lose";
    }
    return "Waiting";
}

const char* PlayerStateName(PlayerState state) {
    switch (state) {
    case PlayerState::Inactive:
        return "Inactive";
    case PlayerState::Aiming:
        return "Aiming";
    case PlayerState::Shooting:
        return "Shooting";
    case PlayerState::Retracting:
        return "Retracting";
    case PlayerState::Pulling:
        return "Pulling";
    case PlayerState::Exit:
        return "Exit";
    }
    return "Inactive";
}

const char* RaycastStateName(RaycastState state) {
    switch (state) {
    case RaycastState::None:
        return "None";
    case RaycastState::Grab:
        return "Grab";
    case RaycastState::Pull:
        return "Pull";
    case RaycastState::Launch:
        return "Launch";
    case RaycastState::Shooting:
        return "Shooting";
    case RaycastState::NoGrab:
        return "NoGrab";
    }
    return "None";
}

/// The labels of a view the player can read now, in hierarchy order, as written (markup such
/// as the coin's "<sprite=0>" included).
nlohmann::ordered_json VisibleTexts(const SceneNode& view) {
    auto texts = nlohmann::ordered_json::array();
    for (Text* text : view.GetComponentsInChildren<Text>())
        if (text->IsVisible() && text->DrawColor().a > 0.0f && !text->GetText().empty())
            texts.push_back(text->GetText());
    return texts;
}

const char* EnemyStateName(EnemyState state) {
    switch (state) {
    case EnemyState::Idle:
        return "Idle";
    case EnemyState::MoveForward:
        return "MoveForward";
    case EnemyState::MoveBack:
        return "MoveBack";
    case EnemyState::Shield:
        return "Shield";
    case EnemyState::Rocket:
        return "Rocket";
    }
    return "Idle";
}

nlohmann::ordered_json Triple(Vec3 v) {
    return nlohmann::ordered_json::array({v.x, v.y, v.z});
}

/// Whether a crown of the level still sits on this enemy: crowns hang beside their wearers,
/// following a seat on the head, until the claw takes them.
bool WearsCrown(const std::vector<Crown*>& crowns, const EnemyController& enemy) {
    for (const Crown* crown : crowns)
        if (!crown->Taken && crown->Parent && &crown->Parent->Root() == &enemy.Node()) return true;
    return false;
}

/// The current level's enemies as bots see the fight: who, how hurt, what doing, what they
/// hold, and where.
nlohmann::ordered_json Enemies(const AutomationContext& context) {
    auto list = nlohmann::ordered_json::array();
    auto* manager = Engine::Current().GetScene().FindComponent<GameManager>();
    LevelData* level = manager ? manager->CurrentLevel.Get() : nullptr;
    if (!level) return list;
    std::vector<Crown*> crowns = level->Node().GetComponentsInChildren<Crown>(true);
    std::map<std::string, int> seen;
    for (const Ref<EnemyController>& ref : level->Enemies) {
        EnemyController* enemy = ref.Get();
        if (!enemy) continue;
        SceneNode& node = enemy->Node();
        // Levels name each enemy after its kind; the count tells two of a kind apart.
        const std::string& kind = node.Name();
        int n = ++seen[kind];
        EnemyAI* ai = enemy->EnemyAI.Get();
        FaceExpressionHandler* face = enemy->Face.Get();
        std::optional<Vec3> screen = context.ScreenPositionOf(node);
        list.push_back({{"name", kind + " " + std::to_string(n)},
                        {"ref", AutomationServer::NodeRef(node)},
                        {"kind", kind},
                        {"Health", enemy->Health},
                        {"MaxHealth", enemy->MaxHealth},
                        {"IsDead", enemy->IsDead},
                        {"Deactivated", enemy->Deactivated},
                        {"NoGrab", enemy->NoGrab},
                        {"IsBoss", enemy->IsBoss},
                        {"Invulnerable", enemy->Invulnerable},
                        {"friend", node.GetComponent<FriendController>() != nullptr},
                        {"CurrentState", ai ? EnemyStateName(ai->CurrentState) : "Idle"},
                        {"face", face ? std::string(FaceAnimName(face->currentFaceAnim)) : "None"},
                        {"shield", node.GetComponentInChildren<Shield>() != nullptr},
                        {"crown", WearsCrown(crowns, *enemy)},
                        {"position", Triple(node.Position())},
                        {"scale", node.LossyScale().y},
                        {"screen", screen ? Triple(*screen) : nlohmann::ordered_json(nullptr)}});
    }
    return list;
}

/// What the claw can take or pull itself to, by what the player sees it as.
const char* TargetKind(const SceneNode& node) {
    if (node.CompareTag("Pull")) {
        const SceneNode* parent = node.Parent();
        return parent && parent->GetComponent<ExitDoor>() ? "Exit" : "Pull";
    }
    if (node.GetComponent<EnemyController>()) return "Enemy";
    if (node.GetComponent<Shield>()) return "Shield";
    if (node.GetComponent<Crown>()) return "Crown";
    if (node.GetComponent<Bomb>()) return "Bomb";
    if (node.GetComponent<Rocket>()) return "Rocket";
    return "Grabbable";
}

nlohmann::ordered_json DescribeTarget(const AutomationContext& context, SceneNode& node) {
    std::optional<Vec3> screen = context.ScreenPositionOf(node);
    nlohmann::ordered_json target{{"name", node.Name()},
                                  {"ref", AutomationServer::NodeRef(node)},
                                  {"kind", TargetKind(node)},
                                  {"position", Triple(node.Position())},
                                  {"screen", screen ? Triple(*screen) : nlohmann::ordered_json()}};
    if (const Rigidbody* body = node.GetComponent<Rigidbody>()) {
        target["mass"] = body->Mass();
        target["drag"] = body->Drag();
    }
    if (node.GetComponent<SuperLaunchPickup>()) target["superLaunch"] = true;
    // A shield or a crown goes with whoever carries it.
    if (SceneNode& root = ClawController::RootOf(node); &root != &node)
        target["carriedBy"] = AutomationServer::NodeRef(root);
    return target;
}

void CollectTargets(const AutomationContext& context, SceneNode& node,
                    nlohmann::ordered_json& out) {
    if (!node.ActiveInHierarchy()) return;
    // An enemy is listed among the enemies; only what it carries (a shield, a crown) is a
    // target of its own.
    bool enemyRoot = node.GetComponent<EnemyController>() != nullptr;
    if (!enemyRoot && (node.CompareTag("Grab") || node.CompareTag("Pull")))
        out.push_back(DescribeTarget(context, node));
    for (SceneNode* child : node.Children())
        CollectTargets(context, *child, out);
}

/// Everything the claw can act on in the current level, in hierarchy order: its pull points
/// (the exit's among them), what lies there to grab, what its enemies carry, and anything loose
/// in view that was thrown or fired out of a level.
nlohmann::ordered_json Targets(const AutomationContext& context) {
    auto list = nlohmann::ordered_json::array();
    Scene& scene = Engine::Current().GetScene();
    auto* manager = scene.FindComponent<GameManager>();
    LevelData* level = manager ? manager->CurrentLevel.Get() : nullptr;
    if (!level) return list;
    CollectTargets(context, level->Node(), list);
    for (const Ref<EnemyController>& ref : level->Enemies)
        if (EnemyController* enemy = ref.Get())
            for (SceneNode* child : enemy->Node().Children())
                CollectTargets(context, *child, list);
    for (SceneNode* root : scene.Roots()) {
        if (!root->ActiveInHierarchy() || !root->CompareTag("Grab") ||
            root->GetComponent<EnemyController>() || !context.ScreenPositionOf(*root))
            continue;
        list.push_back(DescribeTarget(context, *root));
    }
    return list;
}

PlayerController* FindClaw() {
    return Engine::Current().GetScene().FindComponent<PlayerController>(true);
}

/// Degrees in -180..180, the way the aim limits are written.
float Signed(float degrees) {
    return degrees > 180.0f ? degrees - 360.0f : degrees;
}

/// The firing point and claw as a player reads them off the screen: where it points, how far it
/// reaches, how it turns under a drag, what it holds and what the crosshair is on.
nlohmann::ordered_json Claw() {
    PlayerController* claw = FindClaw();
    if (!claw) return nullptr;
    SceneNode& node = claw->Node();
    Vec3 euler = node.LocalEulerAngles();
    ClawController* head = claw->Claw.Get();
    nlohmann::ordered_json j{{"position", Triple(node.Position())},
                             {"forward", Triple(node.Forward())},
                             {"head", Triple(head ? head->Node().Position() : node.Position())},
                             {"pitch", Signed(euler.x)},
                             {"yaw", Signed(euler.y)},
                             {"reach", claw->ClawDistance},
                             {"yawLimit", PlayerController::YAW_LIMIT},
                             {"pitchLimit", PlayerController::PITCH_LIMIT},
                             {"aimSpeed", claw->RotSpeed},
                             {"launchSpeed", claw->LaunchSpeed},
                             {"throwLob", PlayerController::THROW_LOB},
                             {"superLaunch", claw->SuperLaunch},
                             {"inTransition", claw->InTransition},
                             {"startedExit", claw->StartedExit}};
    PhysicsWorld* world = PhysicsWorld::Find();
    j["gravity"] = Triple(world ? world->Gravity() : Vec3{0.0f, -9.81f, 0.0f});
    Rigidbody* held = claw->HasObject ? claw->HookedObject.Get() : nullptr;
    if (held) {
        SceneNode& heldNode = held->Node();
        j["holding"] = {
            {"name", heldNode.Name()},      {"ref", AutomationServer::NodeRef(heldNode)},
            {"kind", TargetKind(heldNode)}, {"position", Triple(heldNode.Position())},
            {"mass", held->Mass()},         {"drag", held->Drag()}};
    } else {
        j["holding"] = nullptr;
    }
    const RaycastHit& hit = claw->CrosshairHit();
    SceneNode* hitNode = hit.HitNode.Get();
    bool showsTarget = claw->RaycastState == RaycastState::Grab ||
                       claw->RaycastState == RaycastState::Pull ||
                       claw->RaycastState == RaycastState::NoGrab;
    if (hitNode && showsTarget)
        j["aimAt"] = {{"ref", AutomationServer::NodeRef(*hitNode)},
                      {"root", AutomationServer::NodeRef(ClawController::RootOf(*hitNode))},
                      {"distance", hit.Distance}};
    else
        j["aimAt"] = nullptr;
    return j;
}

/// Where in the game the player is: the saved position and its counters, the level's way out
/// and what the game manager is doing between levels.
nlohmann::ordered_json Level() {
    auto* manager = Engine::Current().GetScene().FindComponent<GameManager>();
    if (!manager || !PersistentData::IsLoaded()) return nullptr;
    const PlayerData& record = PersistentData::PlayerData();
    StageData* stage = manager->CurrentStage.Get();
    LevelData* level = manager->CurrentLevel.Get();
    nlohmann::ordered_json j{
        {"ref", level ? nlohmann::ordered_json(AutomationServer::NodeRef(level->Node()))
                      : nlohmann::ordered_json()},
        {"world", record.CurrentWorld},
        {"stage", record.CurrentStage},
        {"level", record.CurrentLevel},
        {"levels", stage ? stage->LevelCount() : 0},
        {"total", record.TotalLevel},
        {"attempt", record.LevelAttempt},
        {"kills", manager->Kills},
        {"enemiesActivated", manager->EnemiesActivated},
        {"showingBoss", manager->ShowingBoss},
        {"inDeathCam", manager->InDeathCam},
        {"adShowing", manager->AdShowing}};
    SceneNode* exit = level ? level->Exit.Get() : nullptr;
    if (exit)
        j["exit"] = {{"ref", AutomationServer::NodeRef(*exit)},
                     {"position", Triple(exit->Position())}};
    else
        j["exit"] = nullptr;
    // The floor buttons, and whether each is down (pressed, or spent).
    auto buttons = nlohmann::ordered_json::array();
    if (level)
        for (ButtonPress* button : level->Node().GetComponentsInChildren<ButtonPress>())
            buttons.push_back({{"ref", AutomationServer::NodeRef(button->Node())},
                               {"position", Triple(button->Node().Position())},
                               {"pressed", button->Pressed},
                               {"playerPress", button->PlayerPress}});
    j["buttons"] = std::move(buttons);
    return j;
}

/// The simulated network when it is the installed back end; null for any other.
DesktopAdNetwork* DesktopAds() {
    return dynamic_cast<DesktopAdNetwork*>(&Services::Get<AdNetwork>());
}

/// What the ads are doing: which are loaded, which shows and how far it is, the banner, the
/// consent dialog and what became of the latest request. Unit identifiers stay out of it.
nlohmann::ordered_json AdsState() {
    AdManager* manager = AdManager::HasInstance() ? &AdManager::Instance() : nullptr;
    if (!manager) return nullptr;
    AdNetwork& network = Services::Get<AdNetwork>();
    nlohmann::ordered_json ads;
    ads["initialized"] = manager->MaxInitialized();
    ads["interstitialLoaded"] =
        network.IsReady(FullscreenAd::Interstitial, SDKSettings::InterstitialAdUnitId());
    ads["rewardedLoaded"] =
        network.IsReady(FullscreenAd::Rewarded, SDKSettings::RewardedAdUnitId());
    ads["showing"] = nullptr;
    DesktopAdNetwork* desktop = DesktopAds();
    if (desktop) {
        if (std::optional<FullscreenAd> showing = desktop->Showing()) {
            const DesktopAdScreen& screen = *desktop->Screen();
            ads["showing"] = ToString(*showing);
            ads["advertised"] = screen.Current().Ad.Title;
            ads["seconds"] = screen.Elapsed();
            ads["closeButton"] = screen.CloseButtonShown();
            ads["rewardGranted"] = screen.RewardEarned();
        }
        ads["personalised"] = desktop->HasUserConsent();
    }
    ads["banner"] = manager->BannerShowing();
    ads["bannerOnScreen"] = desktop ? desktop->BannerShowing() : false;
    ads["consentDialog"] = AdManager::isGDPRActive();
    ads["crossPromo"] = CrossPromoUI::Active();
    ads["crossPromoOnScreen"] =
        desktop && desktop->CrossPromo() && desktop->CrossPromo()->IsShown();
    ads["lastPlacement"] = manager->LastPlacement();
    ads["lastOutcome"] = manager->LastOutcome();
    return ads;
}

} // namespace

void ConnectGameState(AutomationContext& context) {
    // Read without Instance(): asking must never create a manager in a scene that has none.
    context.AddStateField("appState", []() -> nlohmann::ordered_json {
        auto* states = Engine::Current().GetScene().FindComponent<GameStateMgr>();
        if (!states) return "None";
        return states->InTransition() ? std::string("Transition") : states->CurrentStateName();
    });
    context.AddStateField("levelState", []() -> nlohmann::ordered_json {
        auto* manager = Engine::Current().GetScene().FindComponent<GameManager>();
        if (!manager) return nullptr;
        return LevelStateName(manager->CurrentState);
    });
    context.AddStateField("playerState", []() -> nlohmann::ordered_json {
        PlayerController* claw = FindClaw();
        return claw ? nlohmann::ordered_json(PlayerStateName(claw->PlayerState)) : nullptr;
    });
    context.AddStateField("raycastState", []() -> nlohmann::ordered_json {
        PlayerController* claw = FindClaw();
        return claw ? nlohmann::ordered_json(RaycastStateName(claw->RaycastState)) : nullptr;
    });
    context.AddStateField("health", []() -> nlohmann::ordered_json {
        PlayerController* claw = FindClaw();
        return claw ? nlohmann::ordered_json(claw->Health) : nullptr;
    });
    context.AddStateField("enemies",
                          [&context]() -> nlohmann::ordered_json { return Enemies(context); });
    context.AddStateField("held", []() -> nlohmann::ordered_json {
        PlayerController* claw = FindClaw();
        Rigidbody* body = claw && claw->HasObject ? claw->HookedObject.Get() : nullptr;
        if (!body) return nullptr;
        // Armed is what makes a throw hurt; null for a thing that is no throwable at all.
        const Throwable* throwable = body->Node().GetComponent<Throwable>();
        return {{"name", body->Node().Name()},
                {"Activated", throwable ? nlohmann::ordered_json(throwable->Activated)
                                        : nlohmann::ordered_json(nullptr)}};
    });
    context.AddStateField("claw", [] { return Claw(); });
    context.AddStateField("level", [] { return Level(); });
    context.AddStateField("targets",
                          [&context]() -> nlohmann::ordered_json { return Targets(context); });
    context.AddStateField("openViews", []() -> nlohmann::ordered_json {
        auto open = nlohmann::ordered_json::array();
        auto* controller = Engine::Current().GetScene().FindComponent<UIController>();
        if (!controller) return open;
        for (IUIView* view : controller->Panels()) {
            auto* component = dynamic_cast<Component*>(view);
            Canvas* canvas = component ? component->GetComponent<Canvas>() : nullptr;
            if (canvas && canvas->Enabled())
                open.push_back(
                    {{"view", component->TypeName()}, {"texts", VisibleTexts(component->Node())}});
        }
        return open;
    });
    context.AddStateField("currency", []() -> nlohmann::ordered_json {
        if (!PersistentData::IsLoaded()) return nullptr;
        return CurrencyManager::Currency();
    });
    context.AddStateField("haptics", []() -> nlohmann::ordered_json {
        auto played = nlohmann::ordered_json::array();
        if (auto* desktop = dynamic_cast<DesktopHaptics*>(&Services::Get<Haptics>()))
            for (const std::string& preset : desktop->Recent())
                played.push_back(preset);
        return played;
    });
    context.AddStateField("sound", []() -> nlohmann::ordered_json {
        nlohmann::ordered_json sound{{"on", SoundManager::IsOn()}};
        auto* desktop = dynamic_cast<DesktopAudio*>(&Services::Get<Audio>());
        if (!desktop) return sound;
        sound["heard"] = !desktop->Silent() && !desktop->Muted();
        sound["volume"] = desktop->Volume();
        auto played = nlohmann::ordered_json::array();
        for (const std::string& name : desktop->Recent())
            played.push_back(name);
        sound["played"] = std::move(played);
        return sound;
    });
    context.AddStateField("ads", [] { return AdsState(); });
    context.AddStateField("debugPanel", []() -> nlohmann::ordered_json {
        const DebugPanel& panel = Services::Get<DebugPanel>();
        nlohmann::ordered_json state{{"open", panel.IsOpen()},
                                     {"unlocked", UIViewSettings::DebugOpen}};
        if (auto* desktop = dynamic_cast<const DesktopDebugPanel*>(&panel))
            state["awaitingCode"] = desktop->AwaitingCode();
        return state;
    });
    context.SetPlayerRecord([]() -> nlohmann::ordered_json {
        // The record as the file holds it; the live record before the first save, and in a
        // designer's run that keeps the file as it is.
        if (!PersistentData::IsLoaded()) return nullptr;
        if (PersistentData::KeepsFileAsItIs())
            return nlohmann::ordered_json::parse(
                PersistentData::ToJsonText(PersistentData::PlayerData()));
        // Saves land on the writer's thread; the answer is what has landed once all have.
        PersistentData::Flush();
        Result<std::string> file =
            FileReader::Read(PersistentData::FilePath(), PersistentData::MAX_FILE_BYTES);
        std::string text = file ? std::move(file).Value()
                                : PersistentData::ToJsonText(PersistentData::PlayerData());
        // The file may have been changed under the running game; the parser must not recurse
        // into whatever is there now.
        if (JsonNestingDepth(text) > PersistentData::MAX_NESTING) return nullptr;
        auto json = nlohmann::ordered_json::parse(text, nullptr, false);
        return json.is_discarded() ? nlohmann::ordered_json(nullptr) : json;
    });
}

void ConnectGameCommands(AutomationServer& server) {
    // {"cmd":"skin","index":N}: the claw wears skin N at once, as the shop's swap does.
    server.AddCommand("skin", [](const nlohmann::ordered_json& request) {
        auto index = request.find("index");
        if (index == request.end() || !index->is_number_integer())
            throw AutomationError("skin needs an integer \"index\"");
        long long value = index->get<long long>();
        if (value < 0 || value >= SKIN_TYPE_COUNT)
            throw AutomationError("skin index must be 0.." + std::to_string(SKIN_TYPE_COUNT - 1));
        PlayerController* claw = FindClaw();
        if (!claw) throw AutomationError("no claw in this scene");
        claw->SwapSkin(static_cast<SkinType>(value));
        return nlohmann::ordered_json{{"skin", value}};
    });
    // {"cmd":"finish","outcome":"win"|"lose"}: the level being played ends as the exit or the
    // claw's last health point would end it; won on a stage's last level, the stage is done.
    server.AddCommand("finish", [](const nlohmann::ordered_json& request) {
        auto outcome = request.find("outcome");
        if (outcome == request.end() || !outcome->is_string() ||
            (*outcome != "win" && *outcome != "lose"))
            throw AutomationError("finish needs \"outcome\": \"win\" or \"lose\"");
        GameManager* manager = GameManager::Find();
        if (!manager || manager->CurrentState != LevelState::Started)
            throw AutomationError("no level is being played");
        if (*outcome == "win")
            manager->EndLevel();
        else
            manager->PlayerLose();
        return nlohmann::ordered_json{{"outcome", *outcome}};
    });
    // {"cmd":"adComplete"} / {"cmd":"adClose"}: the ad on screen is watched to the end and
    // closed, or closed at once (a rewarded video closed early pays nothing). The game hears
    // of it on the next frame, as from the network.
    auto finishAd = [](bool watched) {
        return [watched](const nlohmann::ordered_json&) {
            DesktopAdNetwork* ads = DesktopAds();
            if (!ads) throw AutomationError("the ad network is not the simulated one");
            std::optional<FullscreenAd> showing = ads->Showing();
            if (!showing) throw AutomationError("no ad is on screen");
            bool paid = watched ? (ads->CompleteShowingAd(), ads->Screen()->RewardEarned())
                                : (ads->CloseShowingAd(), false);
            return nlohmann::ordered_json{{"closed", ToString(*showing)}, {"rewardGranted", paid}};
        };
    };
    server.AddCommand("adComplete", finishAd(true));
    server.AddCommand("adClose", finishAd(false));
    // {"cmd":"sound","on":false}: the player's sound switch, as the settings' sound button sets
    // it: heard or silent at once, and kept.
    // {"cmd":"debugOption","name":"SaveLogs"}: presses an option of the open debug panel, as
    // its button does.
    server.AddCommand("debugOption", [](const nlohmann::ordered_json& request) {
        auto name = request.find("name");
        if (name == request.end() || !name->is_string())
            throw AutomationError("debugOption needs the option's \"name\"");
        auto* panel = dynamic_cast<DesktopDebugPanel*>(&Services::Get<DebugPanel>());
        if (!panel || !panel->IsOpen() || panel->AwaitingCode())
            throw AutomationError("the debug panel is not open");
        if (!panel->Press(name->get<std::string>()))
            throw AutomationError("the debug panel offers no such option");
        return nlohmann::ordered_json{{"pressed", *name}};
    });
    server.AddCommand("sound", [](const nlohmann::ordered_json& request) {
        auto on = request.find("on");
        if (on == request.end() || !on->is_boolean())
            throw AutomationError("sound needs a boolean \"on\"");
        SoundManager::SetOn(on->get<bool>());
        return nlohmann::ordered_json{{"on", SoundManager::IsOn()}};
    });
}

void ConnectGameHash(StateHash& hash) {
    // A window lays the interface out as it draws; headless, a rectangle nobody asks about keeps
    // its old place until someone does. Settled first, both hash alike.
    hash.SetSettle([] { Canvas::ForceUpdateCanvases(); });
    // Node transforms already carry every body's pose; velocities are what the scene graph
    // cannot see, and two runs that differ only there part ways a step later.
    hash.AddProvider("bodies", [](Fnv1a& h) {
        for (Rigidbody* body : Engine::Current().GetScene().FindComponents<Rigidbody>(true)) {
            h.AddString(body->Node().Path());
            h.AddBool(body->InWorld());
            for (Vec3 v : {body->Velocity(), body->AngularVelocity()}) {
                h.AddFloat(v.x);
                h.AddFloat(v.y);
                h.AddFloat(v.z);
            }
        }
    });
    hash.AddJsonProvider("player", []() -> nlohmann::ordered_json {
        if (!PersistentData::IsLoaded()) return nullptr;
        nlohmann::ordered_json record = nlohmann::ordered_json::parse(
            PersistentData::ToJsonText(PersistentData::PlayerData()), nullptr, false);
        // The calendar dates of the retention check come from the wall clock, not from play: a
        // replay on another day must still reach the same hash.
        record.erase("LastLogin");
        record.erase("InstallTime");
        return record;
    });
}

} // namespace clawline
