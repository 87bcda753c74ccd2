#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace clawline {

class ParticleBurst;

/// A crate that shatters when something thrown (or anything from outside its level) flies into
/// its volume: its pieces, every child but the last, fall apart and can be grabbed. The last
/// child holds the burst.
class DestroyBox final : public Component {
public:
    bool Broken = false;
    /// The burst played when it shatters.
    Ref<ParticleBurst> Particles;

    void OnTriggerEnter(Collider& other) override;
};

} // namespace clawline
