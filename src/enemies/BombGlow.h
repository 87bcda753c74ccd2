#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/Tween.h"

namespace clawline {

/// The look of a thrown thing that the super launch turned into a bomb: a hot halo round it that
/// throbs, and embers streaming off it, until it goes off. Made round whatever it is added to.
class BombGlow final : public Component {
public:
    static constexpr ColorRGBA COLOR = ColorRGBA::FromHex(0xFF5A1EFF);
    /// The halo's size against the object it wraps.
    static constexpr float MARGIN = 1.2f;

    /// The halo, a child of the object made when the glow starts.
    Ref<SceneNode> Halo;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Tween _throb;
};

} // namespace clawline
