/*
 * Turns two end nodes into a hanging, swaying chain. The public PointAt and Refresh share one
 * private curve function, so a queried point agrees with the links and the line for the same ends
 * and time. Refresh reads the ends and the clock once, samples the curve, hands it to the node's
 * line renderer, then places links along it.
 */
#include "platform/graphics/ChainRenderer.h"

#include "platform/engine/Engine.h"
#include "platform/graphics/LineRenderer.h"

#include <algorithm>
#include <cmath>

namespace clawline {

namespace {

double Now() {
    return Engine::HasCurrent() ? Time::TimeSinceStart() : 0.0;
}

} // namespace

void ChainRenderer::SetEnds(SceneNode& start, SceneNode& end) {
    Start = Ref<SceneNode>(start);
    End = Ref<SceneNode>(end);
}

float ChainRenderer::Length() const {
    SceneNode* start = Start.Get();
    SceneNode* end = End.Get();
    if (!start || !end) return 0.0f;
    return Vec3::Distance(start->Position(), end->Position());
}

Vec3 ChainRenderer::PointAt(float t) const {
    SceneNode* start = Start.Get();
    SceneNode* end = End.Get();
    if (!start || !end) return Node().Position();
    return PointAt(t, start->Position(), end->Position(), Now());
}

Vec3 ChainRenderer::PointAt(float t, Vec3 start, Vec3 end, double time) const {
    t = Mathf::Clamp01(t);
    Vec3 along = end - start;
    Vec3 dir = along.Normalized();
    // Sideways is level and across the chain; a chain hanging straight down sways along x.
    Vec3 side = Vec3::Cross(Vec3::Up(), dir);
    // The cross product's length is the sine of the angle from vertical, so this catches chains
    // within about 0.001 radians of it, where the direction would be unstable.
    side = side.SqrLength() < 1e-6f ? Vec3::Right() : side.Normalized();
    Vec3 lift = Vec3::Cross(dir, side).Normalized();

    Vec3 p = start + along * t;
    // A parabola: 1 at the middle, 0 at both pinned ends.
    p += Vec3::Down() * (SagAmplitude * 4.0f * t * (1.0f - t));
    if (SwayMultiplier != 0.0f) {
        float envelope = std::sin(Mathf::PI * t);
        // Whole waves are dropped while still in double, so a long run costs the float no
        // precision: 10.3 s at 2 waves per second is 20.6, leaving 0.6 of a turn.
        float phase = static_cast<float>(std::fmod(time * SwayFrequency, 1.0)) * 2.0f * Mathf::PI -
                      t * SwayWaves * 2.0f * Mathf::PI;
        float amount = SwayAmplitude * SwayMultiplier * envelope;
        // A weaker, slower wave up and down keeps the motion from looking flat.
        p += side * (amount * std::sin(phase)) + lift * (amount * 0.4f * std::cos(phase * 0.7f));
    }
    return p;
}

LineRenderer* ChainRenderer::Line() const {
    return Node().GetComponent<LineRenderer>();
}

std::shared_ptr<Material> ChainRenderer::LinkMaterial() const {
    if (auto own = SharedMaterial()) return own;
    LineRenderer* line = Line();
    return line ? line->SharedMaterial() : nullptr;
}

float ChainRenderer::EffectiveLinkSize() const {
    LineRenderer* line = Line();
    if (SharedMaterial() || !line || line->StartWidth <= 0.0f) return LinkSize;
    return line->StartWidth / LINK_WIDTH_RATIO;
}

float ChainRenderer::EffectiveLinkSpacing() const {
    if (LinkSize <= 0.0f) return LinkSpacing;
    // Spacing scales with size to keep the overlap: links shrunk from 0.2 to 0.1 sit 0.065 apart
    // instead of 0.13.
    return LinkSpacing * EffectiveLinkSize() / LinkSize;
}

void ChainRenderer::Refresh() {
    // Cleared before the early returns, so a missing end leaves no stale links.
    _links.clear();
    _curve.clear();
    SceneNode* startNode = Start.Get();
    SceneNode* endNode = End.Get();
    if (!startNode || !endNode) return;
    Vec3 start = startNode->Position();
    Vec3 end = endNode->Position();
    double time = Now();

    int resolution = std::max(1, CurveResolution);
    _curve.reserve(static_cast<std::size_t>(resolution) + 1);
    for (int i = 0; i <= resolution; ++i)
        _curve.push_back(
            PointAt(static_cast<float>(i) / static_cast<float>(resolution), start, end, time));
    if (LineRenderer* line = Line()) {
        line->UseWorldSpace = true;
        line->SetPositions(_curve);
    }

    float length = Vec3::Distance(start, end);
    float spacing = std::max(EffectiveLinkSpacing(), 0.01f);
    if (length < 1e-4f) return;
    // Rounding up only tightens the spacing: 1 m at 0.13 gives 8 links 0.125 apart. Past MAX_LINKS
    // the links spread out instead.
    int count = std::clamp(static_cast<int>(std::ceil(length / spacing)), 1, MAX_LINKS);
    // The most there can be, once: a chain paid out during play grows no list.
    _links.reserve(MAX_LINKS);
    const float step = 1.0f / static_cast<float>(count);
    for (int i = 0; i < count; ++i) {
        // Half a step in from each end: 8 links sit at 0.0625, 0.1875, up to 0.9375.
        float t = (static_cast<float>(i) + 0.5f) * step;
        Vec3 p = PointAt(t, start, end, time);
        Vec3 tangent = PointAt(std::min(1.0f, t + step * 0.5f), start, end, time) -
                       PointAt(std::max(0.0f, t - step * 0.5f), start, end, time);
        // A chord this short has no usable direction, so the link follows the straight line.
        if (tangent.SqrLength() < 1e-12f) tangent = end - start;
        Quat rotation = Quat::LookRotation(tangent, Vec3::Up());
        // Every other link turns a quarter about the chain so neighbours interlock.
        if (i % 2 == 1) rotation = rotation * Quat::AngleAxis(90.0f, Vec3::Forward());
        _links.push_back({p, rotation});
    }
}

} // namespace clawline
