#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Event.h"
#include "platform/scene/Ref.h"

namespace clawline {

/// Prepares the process once, in the loading scene: frame rate, player record, localized texts,
/// social SDK, launch counter; once the first scene has loaded, it has the ad manager and the
/// analytics facade make themselves. Its node survives every later scene load; a second GameInit
/// (the loading scene opened again) removes itself.
class GameInit final : public Component {
protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnDestroy() override;

private:
    void OnFirstLaunch();
    void AfterFirstSceneLoad();

    static inline Ref<GameInit> Instance;
    bool _duplicate = false;
    EventHandlerId _sceneLoadedHandler;
};

} // namespace clawline
