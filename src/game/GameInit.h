#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clawline {

/// Prepares the process once, in the loading scene: frame rate, player record, localized texts,
/// social SDK, launch counter. Its node survives every later scene load; a second GameInit
/// (the loading scene opened again) removes itself.
class GameInit final : public Component {
protected:
    void OnCreate() override;
    void OnFirstFrame() override;

private:
    void OnFirstLaunch();

    static inline Ref<GameInit> Instance;
    bool _duplicate = false;
};

} // namespace clawline
