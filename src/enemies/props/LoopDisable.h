#pragma once

#include "platform/scene/Component.h"

namespace clawline {

/// Hides its node once the running level number reaches LevelToDisable, so early levels can
/// carry help that later passes through the catalogue do without.
class LoopDisable final : public Component {
public:
    /// 0 or below never hides.
    int LevelToDisable = 0;

protected:
    void OnFirstFrame() override;
};

} // namespace clawline
