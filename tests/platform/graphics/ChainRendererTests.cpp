/*
 * Exercises the chain strung between two nodes: link layout, sag, sway, and the line it feeds. The
 * fixture builds one taut chain, each test changes the ends or the shape settings, and Step makes
 * the component rebuild its curve and links. Tests then read Links, Curve or PointAt, so a change
 * to an end or a setting needs a Step before the links show it. MaxOffLine condenses the links
 * into one number that is zero for a straight chain.
 */
#include "GraphicsTestUtil.h"
#include "platform/graphics/ChainRenderer.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/time/Tween.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cmath>

namespace clawline {
namespace {

using test::Near;

// A firing point at the origin and a claw head 10 m ahead along +z.
class ChainTest : public test::EngineFixture {
protected:
    ChainTest() {
        _start = &GetScene().CreateNode("FiringPoint");
        _end = &GetScene().CreateNode("ClawHead");
        _end->SetPosition({0, 0, 10});
        _chain = &_start->AddComponent<ChainRenderer>();
        _chain->SetEnds(*_start, *_end);
    }

    /// Largest distance of any link from the straight line between the ends.
    float MaxOffLine() const {
        float worst = 0;
        Vec3 a = _start->Position();
        Vec3 dir = (_end->Position() - a).Normalized();
        for (const ChainLink& link : _chain->Links()) {
            // Dropping the part along the chain leaves only the sideways offset. With no links the
            // result stays 0.
            Vec3 off = Vec3::ProjectOnPlane(link.Position - a, dir);
            worst = std::max(worst, off.Length());
        }
        return worst;
    }

    SceneNode* _start;
    SceneNode* _end;
    ChainRenderer* _chain;
};

TEST_F(ChainTest, TautChainLaysEvenlySpacedInterlockingLinksAlongTheLine) {
    Step();
    const auto& links = _chain->Links();
    // Rounding up makes the real step no longer than LinkSpacing, and the links fill the length
    // exactly. With a spacing of 0.3, 10 m takes 34 links about 0.294 m apart, the first centred
    // half a step from the start.
    int expected = static_cast<int>(std::ceil(10.0f / _chain->LinkSpacing));
    ASSERT_EQ(static_cast<int>(links.size()), expected);
    float step = 10.0f / static_cast<float>(expected);
    for (std::size_t i = 0; i < links.size(); ++i) {
        EXPECT_TRUE(Near(links[i].Position, {0, 0, (static_cast<float>(i) + 0.5f) * step}, 1e-4f));
        EXPECT_TRUE(Near(links[i].Rotation * Vec3::Forward(), Vec3::Forward(), 1e-4f));
    }
    // Neighbours are a quarter turn apart about the chain.
    Vec3 side0 = links[0].Rotation * Vec3::Right();
    Vec3 side1 = links[1].Rotation * Vec3::Right();
    EXPECT_NEAR(Vec3::Dot(side0, side1), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(MaxOffLine(), 0.0f);
}

TEST_F(ChainTest, SagHangsTheMiddleAndKeepsTheEndsPinned) {
    _chain->SagAmplitude = 0.75f;
    Step();
    const auto& curve = _chain->Curve();
    ASSERT_EQ(static_cast<int>(curve.size()), _chain->CurveResolution + 1);
    EXPECT_TRUE(Near(curve.front(), _start->Position(), 1e-5f));
    EXPECT_TRUE(Near(curve.back(), _end->Position(), 1e-5f));
    EXPECT_TRUE(Near(_chain->PointAt(0.5f), {0, -0.75f, 5}, 1e-5f));
    // The sag follows a parabola, 4t(1 - t): at t = 0.25 that is 4 * 0.25 * 0.75 = 0.75 of the
    // full amplitude, and it is zero at both ends.
    EXPECT_TRUE(Near(_chain->PointAt(0.25f), {0, -0.75f * 0.75f, 2.5f}, 1e-5f));
    for (const ChainLink& link : _chain->Links())
        EXPECT_LE(link.Position.y, 0.0f) << "sag only ever hangs down";
}

TEST_F(ChainTest, SwayMovesTheChainOverTimeOnlyWhileTheMultiplierIsUp) {
    Step();
    // A copy, so the frames stepped below cannot change what they are compared with.
    std::vector<ChainLink> still = _chain->Links();
    Step(5);
    EXPECT_TRUE(Near(_chain->Links()[10].Position, still[10].Position, 1e-6f))
        << "no sway: the chain holds still";

    _chain->SwayMultiplier = 3.0f;
    float widest = 0;
    Vec3 previous = _chain->PointAt(0.4f);
    bool moved = false;
    for (int i = 0; i < 60; ++i) {
        Step();
        widest = std::max(widest, MaxOffLine());
        Vec3 now = _chain->PointAt(0.4f);
        // Compares neighbouring frames and stays true once set, so a chain bent into a fixed shape
        // would not pass.
        moved = moved || Vec3::Distance(now, previous) > 1e-3f;
        previous = now;
        EXPECT_TRUE(Near(_chain->PointAt(0), _start->Position(), 1e-5f));
        EXPECT_TRUE(Near(_chain->PointAt(1), _end->Position(), 1e-5f));
    }
    EXPECT_TRUE(moved);
    EXPECT_GT(widest, 0.05f);
    // Sag is zero here, so the whole offset is sway. It scales with amplitude times multiplier,
    // and the bound leaves a tenth of slack.
    EXPECT_LE(widest, _chain->SwayAmplitude * 3.0f * 1.1f);
}

// What a shot does: a 1 s tween from 3 to 0 sets sag to a quarter of the value and sway to it.
TEST_F(ChainTest, ShotWhipSettlesBackToATautChain) {
    // The first values are a sag of 3 * 0.25 = 0.75 and a sway of 3. The 66 frames stepped below
    // must outlast the tween's second, so that both settings land on exactly 0.
    Tween::Value(3.0f, 0.0f, 1.0f, [this](float v) {
        _chain->SagAmplitude = v * 0.25f;
        _chain->SwayMultiplier = v;
    });
    Step(6);
    EXPECT_GT(MaxOffLine(), 0.3f) << "the chain whips right after the shot";
    Step(60);
    EXPECT_FLOAT_EQ(_chain->SagAmplitude, 0.0f);
    EXPECT_NEAR(MaxOffLine(), 0.0f, 1e-5f);
}

TEST_F(ChainTest, FollowsTheEndsAndCapsItsLinks) {
    _end->SetPosition({0, 0, 2});
    Step();
    EXPECT_EQ(static_cast<int>(_chain->Links().size()),
              static_cast<int>(std::ceil(2.0f / _chain->LinkSpacing)));
    // At this length the spacing rule would ask for more than MAX_LINKS, so the cap decides the
    // count.
    _end->SetPosition({0, 0, 1000});
    Step();
    EXPECT_EQ(static_cast<int>(_chain->Links().size()), ChainRenderer::MAX_LINKS);
    // Ends that coincide give a chain of no length and no direction, which must produce no links.
    _end->SetPosition(_start->Position());
    Step();
    EXPECT_TRUE(_chain->Links().empty());
}

TEST_F(ChainTest, LosingAnEndLeavesNoLinksAndNoCrash) {
    // Destruction takes effect as frames run. From then on _end no longer points to a live node,
    // so MaxOffLine must not be called; the chain's own End tests false instead.
    GetScene().Destroy(*_end);
    Step(2);
    EXPECT_FALSE(_chain->End);
    EXPECT_TRUE(_chain->Links().empty());
    EXPECT_TRUE(_chain->Curve().empty());
    EXPECT_FLOAT_EQ(_chain->Length(), 0.0f);
}

TEST_F(ChainTest, FeedsItsLineAndWearsTheLinesLookUntilItHasItsOwn) {
    auto& line = _start->AddComponent<LineRenderer>();
    auto chainMaterial = Material::Create(ColorRGBA::White(), "ChainMaterial");
    line.SetSharedMaterial(chainMaterial);
    line.StartWidth = line.EndWidth = 0.072f;
    Step();
    ASSERT_EQ(line.PositionCount(), _chain->CurveResolution + 1);
    EXPECT_TRUE(Near(line.GetPosition(0), _start->Position(), 1e-5f));
    EXPECT_TRUE(Near(line.GetPosition(line.PositionCount() - 1), _end->Position(), 1e-5f));
    EXPECT_EQ(_chain->LinkMaterial(), chainMaterial);
    // The line's width sets the link size: the size is chosen so that size times LINK_WIDTH_RATIO
    // equals 0.072.
    EXPECT_NEAR(_chain->EffectiveLinkSize() * ChainRenderer::LINK_WIDTH_RATIO, 0.072f, 1e-6f);
    // Thinner links sit closer together, so the chain keeps interlocking.
    EXPECT_NEAR(_chain->EffectiveLinkSpacing() / _chain->EffectiveLinkSize(),
                _chain->LinkSpacing / _chain->LinkSize, 1e-5f);

    auto own = Material::Create(ColorRGBA::Red(), "Own");
    // A material of its own also stops the chain from taking its size from the line, although the
    // line is still attached.
    _chain->SetSharedMaterial(own);
    EXPECT_EQ(_chain->LinkMaterial(), own);
    EXPECT_FLOAT_EQ(_chain->EffectiveLinkSize(), _chain->LinkSize);
}

} // namespace
} // namespace clawline
