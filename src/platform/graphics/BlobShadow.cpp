/*
 * Keeps one process-wide list of enabled blob shadows, joined on enable and left on disable or
 * destruction, and works out each spot on request. All shadows share one ground probe; without it,
 * each uses its own GroundHeight.
 */
#include "platform/graphics/BlobShadow.h"

#include <algorithm>

namespace clawline {

namespace {

std::vector<BlobShadow*>& LiveList() {
    static std::vector<BlobShadow*> shadows;
    return shadows;
}

BlobShadow::GroundProbe& Probe() {
    static BlobShadow::GroundProbe probe;
    return probe;
}

} // namespace

BlobShadow::~BlobShadow() {
    std::erase(LiveList(), this);
}

void BlobShadow::OnEnable() {
    LiveList().push_back(this);
}

void BlobShadow::OnDisable() {
    std::erase(LiveList(), this);
}

const std::vector<BlobShadow*>& BlobShadow::Live() {
    return LiveList();
}

void BlobShadow::SetGroundProbe(GroundProbe probe) {
    Probe() = std::move(probe);
}

BlobShadow::Footprint BlobShadow::Current() const {
    Vec3 from = Node().Position() + Offset;
    std::optional<float> ground = Probe() ? Probe()(from) : std::optional<float>(GroundHeight);
    if (!ground) return {from, 0, 0};
    float height = from.y - *ground;
    Vec3 scale = Node().LossyScale();
    float radius = Radius * std::max(std::abs(scale.x), std::abs(scale.z));
    // A FadeHeight of 0 or less turns fading off and avoids the division.
    float fade = FadeHeight > 0 ? Mathf::Clamp01(height / FadeHeight) : 0.0f;
    // Below the ground (sinking through it) counts as touching it.
    if (height < 0) fade = 0;
    // With radius 0.5, opacity 0.55, unit scale and FadeHeight 6, a node 3 up has fade 0.5: radius
    // 0.4125, opacity 0.275.
    return {{from.x, *ground, from.z}, radius * (1.0f - 0.35f * fade), Opacity * (1.0f - fade)};
}

} // namespace clawline
