/*
 * Plays pointer presses, moves and releases on a small canvas and checks which widgets react and
 * how. Two buttons count their clicks, and the tests vary where the pointer goes and what is
 * disabled, rewired or destroyed in between. Further tests cover the pressed look, a custom press
 * handler and a slider dragged by the pointer. The last one drives a slider directly, with no
 * canvas or pointer.
 */
#include "platform/time/Time.h"
#include "platform/time/Tween.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIFixture.h"

#include <gtest/gtest.h>

namespace clawline {
namespace {

// The screen centre is (540, 960) and button A sits 200 above it, so this is its middle; B_AT is
// the middle of B, 200 below.
constexpr Vec2 A_AT{540, 1160};
constexpr Vec2 B_AT{540, 760};

class ClickTest : public test::UIFixture {
protected:
    // The body runs after the member initialisers below, so both buttons exist and both counters
    // are 0 when the listeners are added.
    ClickTest() {
        MakeEventSystem();
        a.OnClick.Add([this] { ++aClicks; });
        b.OnClick.Add([this] { ++bClicks; });
    }
    // Must stay declared before the buttons and the group, which are built on its node in
    // declaration order.
    Canvas& canvas = MakeCanvas("Canvas");
    Button& a = MakeButton(canvas.Node(), "A", {0, 200}, {300, 120});
    Button& b = MakeButton(canvas.Node(), "B", {0, -200}, {300, 120});
    CanvasGroup& group = canvas.Node().AddComponent<CanvasGroup>();
    int aClicks = 0;
    int bClicks = 0;
};

TEST_F(ClickTest, PressAndReleaseOnTheSameButtonClicksIt) {
    Tap(A_AT);
    EXPECT_EQ(aClicks, 1);
    EXPECT_EQ(bClicks, 0);

    Press(A_AT);
    PointerMove(B_AT.x, B_AT.y);
    Step();
    // 100 to the right is still on the button, which reaches 150 either side of its middle.
    PointerMove(A_AT.x + 100, A_AT.y);
    Step();
    Release({A_AT.x + 100, A_AT.y});
    EXPECT_EQ(aClicks, 2) << "wandering off and back before the release still clicks";
}

TEST_F(ClickTest, PressOnOneReleaseOnAnotherClicksNeither) {
    Press(A_AT);
    EXPECT_EQ(aClicks, 0) << "nothing clicks on the press alone";
    Release(B_AT);
    EXPECT_EQ(aClicks, 0);
    EXPECT_EQ(bClicks, 0);

    Press({100, 100}); // on nothing
    Release(B_AT);
    EXPECT_EQ(bClicks, 0) << "a release alone does not click";
}

TEST_F(ClickTest, ANonInteractableButtonNeverClicks) {
    struct Case {
        const char* Name;
        std::function<void(bool)> Block; ///< true blocks, false unblocks
    };
    // The ways to block a click, from the button itself up to its canvas. Each entry also undoes
    // its own block, since the next case uses the same button.
    const Case cases[] = {
        {"Interactable off", [this](bool on) { a.Interactable = !on; }},
        {"component disabled", [this](bool on) { a.SetEnabled(!on); }},
        {"group not interactable", [this](bool on) { group.Interactable = !on; }},
        {"canvas closed", [this](bool on) { canvas.SetEnabled(!on); }},
    };
    for (const Case& c : cases) {
        c.Block(true);
        Tap(A_AT);
        EXPECT_EQ(aClicks, 0) << c.Name;
        c.Block(false);
    }
    // Blocked between press and release: the release does not click either.
    Press(A_AT);
    // Interactable again only after the release, so it is the state at the release that counts
    // here.
    a.Interactable = false;
    Release(A_AT);
    a.Interactable = true;
    EXPECT_EQ(aClicks, 0) << "turned off while held";
    Tap(A_AT);
    EXPECT_EQ(aClicks, 1) << "and it works again once unblocked";
}

TEST_F(ClickTest, APressOnALabelClicksTheButtonUnderIt) {
    // The label covers the middle of the button, so the pointer meets it first and the click has
    // to pass up to its parent.
    MakeImage(a.Node(), "Label", {}, {200, 60});
    Tap(A_AT);
    EXPECT_EQ(aClicks, 1);
}

TEST_F(ClickTest, AHandlerMayRewireOrDestroyItsButton) {
    int rewired = 0;
    // Added after the counting listener from the fixture. It removes both, itself included, while
    // the click is still being delivered.
    a.OnClick.Add([&] {
        a.OnClick.RemoveAllListeners();
        a.OnClick.Add([&] { ++rewired; });
    });
    Tap(A_AT);
    EXPECT_EQ(aClicks, 1) << "listeners present at the click all run";
    EXPECT_EQ(rewired, 0) << "new listeners wait for the next click";
    // Only the listener added during the first click is left, so aClicks stays at 1.
    Tap(A_AT);
    EXPECT_EQ(rewired, 1);
    EXPECT_EQ(aClicks, 1);

    Press(B_AT);
    // The button is destroyed between press and release, so the held press must not lead to a
    // click on it. The counter belongs to the fixture and can still be read.
    GetScene().Destroy(b.Node());
    Release(B_AT);
    EXPECT_EQ(bClicks, 0) << "a button destroyed while held does not click";
}

TEST_F(ClickTest, ThePressedLookTintsAndPopsOnRealTime) {
    // With game time stopped, the scale and tint changes below can only come from real time.
    Time::SetTimeScale(0); // the settings view pauses the game; its buttons still answer
    Image& image = *a.Node().GetComponent<Image>();
    Press(A_AT);
    Step(5);
    EXPECT_EQ(image.Tint(), a.PressedColor);
    EXPECT_NEAR(a.Node().LocalScale().x, a.PressedScale, 1e-4f);
    Release(A_AT);
    Step(3);
    EXPECT_EQ(image.Tint(), a.NormalColor);
    EXPECT_GT(a.Node().LocalScale().x, 1.0f) << "pops past its size";
    Step(30);
    EXPECT_FLOAT_EQ(a.Node().LocalScale().x, 1.0f) << "and settles";
    EXPECT_EQ(aClicks, 1);

    a.Interactable = false;
    Step();
    EXPECT_EQ(image.Tint(), a.DisabledColor);
}

TEST_F(ClickTest, ThePopRidesOnAPulsingScale) {
    // An endless pulse between 1 and 1.1, with legs of 0.5 s. The pop must work on top of it, not
    // replace it.
    Tween::Scale(b.Node(), 1.1f, 0.5f).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Step(15);
    Press(B_AT);
    Step(8);
    Release(B_AT);
    Step(30);
    // Once the pop has settled the pulse alone sets the scale, as if never pressed.
    float t = Mathf::PingPong(static_cast<float>(15 + 1 + 8 + 1 + 30) / 60.0f, 0.5f) / 0.5f;
    EXPECT_NEAR(b.Node().LocalScale().x, 1.0f + 0.1f * t, 1e-3f);
    EXPECT_EQ(bClicks, 1);
}

/// A custom widget reacting to the press itself, as the settings' switch does.
class PressCounter final : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    int Downs = 0;
    int Ups = 0;
    Vec2 LastPress;
    void OnPointerDown(PointerEventData& e) override {
        ++Downs;
        // Copied because the event is only lent for the call.
        LastPress = e.PressPosition;
    }
    void OnPointerUp(PointerEventData&) override { ++Ups; }
};

TEST_F(ClickTest, CustomHandlersHearThePressAndItsReleaseAnywhere) {
    Image& knob = MakeImage(canvas.Node(), "Switch", {0, 600}, {200, 100});
    PressCounter& counter = knob.Node().AddComponent<PressCounter>();
    Press({540, 1560});
    EXPECT_EQ(counter.Downs, 1) << "on the press frame, before any release";
    EXPECT_EQ(counter.LastPress, (Vec2{540, 1560}));
    // Far outside the knob, so the release is delivered by what was pressed and not by what lies
    // under the pointer.
    Release({100, 100});
    EXPECT_EQ(counter.Ups, 1) << "the release reaches what was pressed";
    counter.SetEnabled(false);
    Tap({540, 1560});
    EXPECT_EQ(counter.Downs, 1) << "a disabled handler hears nothing";
}

TEST_F(ClickTest, SlidersFollowThePointerOnlyWhenInteractable) {
    RectTransform& bar = RectTransform::Create(canvas.Node(), "Bar");
    bar.Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -600}, {800, 60});
    bar.Node().AddComponent<Image>();
    RectTransform& fill = RectTransform::Create(bar.Node(), "Fill");
    // With no size of its own the fill is as wide as its anchors span, so the slider's value alone
    // sets its width.
    fill.SetSizeDelta({0, 0});
    Slider& slider = bar.Node().AddComponent<Slider>();
    slider.FillRect = fill;
    std::vector<float> changes;
    slider.OnValueChanged.Add([&](float v) { changes.push_back(v); });

    // The slider has not been made interactable yet. This tap also adds nothing to changes, which
    // the count of 3 below depends on.
    Tap({540, 360});
    EXPECT_EQ(slider.Value(), 0.0f) << "a progress bar ignores the pointer";
    slider.Interactable = true;
    // The bar is 800 wide around x = 540, so it runs from 140 to 940, and (340 - 140) / 800 =
    // 0.25.
    Press({340, 360});
    EXPECT_NEAR(slider.Value(), 0.25f, 1e-4f);
    // (840 - 140) / 800 = 0.875; the drag takes effect on the next frame.
    PointerMove(840, 360);
    Step();
    EXPECT_NEAR(slider.Value(), 0.875f, 1e-4f);
    // Past the right edge at 940, so the value would be 1.075 without the clamp.
    Release({1000, 360});
    EXPECT_FLOAT_EQ(slider.Value(), 1.0f) << "clamped at the end";
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_NEAR(fill.ScreenBounds().width, 800.0f, 1e-3f);
}

// No frame is stepped here, so the anchors have to follow within SetValue itself.
TEST(SliderTest, ValueClampsSnapsAndDrivesTheFillAnchors) {
    Engine engine;
    SceneNode& node = engine.GetScene().CreateNode("Slider");
    RectTransform& fill = RectTransform::Create(node, "Fill");
    RectTransform& handle = RectTransform::Create(node, "Handle");
    Slider& slider = node.AddComponent<Slider>();
    slider.FillRect = fill;
    slider.HandleRect = handle;
    int notified = 0;
    slider.OnValueChanged.Add([&](float) { ++notified; });

    slider.SetValue(0.4f);
    // The fill stretches from 0 to the value, while the handle below has both anchors on the value
    // and so marks a point.
    EXPECT_NEAR(fill.AnchorMax().x, 0.4f, 1e-6f);
    EXPECT_EQ(fill.AnchorMin(), (Vec2{0, 0}));
    EXPECT_NEAR(handle.AnchorMin().x, 0.4f, 1e-6f);
    EXPECT_NEAR(handle.AnchorMax().x, 0.4f, 1e-6f);
    // The range is still 0 to 1 here, so 7 becomes 1.
    slider.SetValue(7);
    EXPECT_EQ(slider.Value(), 1.0f);
    slider.Direction = SliderDirection::TopToBottom;
    slider.SetRange(0, 10);
    slider.WholeNumbers = true;
    // 2.5 becomes 2, where 3.5 would become 4. Filled from the top, the lower edge sits at 1 -
    // 2/10 = 0.8 and the upper one stays at 1.
    slider.SetValue(2.5f);
    EXPECT_EQ(slider.Value(), 2.0f) << "halves go to even";
    EXPECT_NEAR(fill.AnchorMin().y, 0.8f, 1e-6f);
    EXPECT_EQ(fill.AnchorMax(), (Vec2{1, 1}));
    slider.SetValueWithoutNotify(4);
    EXPECT_EQ(notified, 3) << "0.4, 1, 2; the range change kept 1 and the silent set kept quiet";
}

} // namespace
} // namespace clawline
