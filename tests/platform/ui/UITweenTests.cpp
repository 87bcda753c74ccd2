/*
 * Runs interface tweens frame by frame against live widgets. One test destroys each widget in
 * mid-tween and checks that the tween dies without reporting completion; the other lets position
 * and slider tweens run out and checks that they land on their end values.
 */
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIFixture.h"
#include "platform/ui/UITween.h"

#include <functional>
#include <gtest/gtest.h>

namespace clawline {
namespace {

class UITweenTest : public test::UIFixture {
protected:
    // Initialised after the base class is constructed, so the scene it is created in already
    // exists.
    Canvas& canvas = MakeCanvas("Canvas");
};

// A widget tween tied to its view as well must still end with the widget: the view outlives it.
TEST_F(UITweenTest, ATweenEndsWithItsWidgetWhateverElseItIsTiedTo) {
    struct Case {
        const char* Name;
        std::function<Tween(Image&)> Make;
    };
    const Case cases[] = {
        {"FillAmount", [](Image& i) { return UITween::FillAmount(i, 0.0f, 1.0f); }},
        {"Fade", [](Image& i) { return UITween::Fade(i, 0.0f, 1.0f); }},
        {"Color",
         [](Image& i) {
             return UITween::Color(i, ColorRGBA{1, 0, 0, 1}, 1.0f);
         }},
        {"Alpha",
         [](Image& i) { return UITween::Alpha(i.Node().AddComponent<CanvasGroup>(), 0.0f, 1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Image& image = MakeImage(canvas.Node(), c.Name, {0, 0}, {10, 10});
        int completed = 0;
        // The canvas stays alive, so its tie alone would let the tween run on. The callback holds
        // the counter by reference, so the tween must be over before this pass of the loop ends.
        Tween t = c.Make(image).SetTarget(canvas.Id()).OnComplete([&] { ++completed; });
        Step(6);
        GetScene().Destroy(image.Node());
        // Two seconds of frames, well past the tween's one second.
        Step(120);
        EXPECT_FALSE(t.IsActive());
        EXPECT_EQ(completed, 0);
    }
}

TEST_F(UITweenTest, AnchorAndSliderTweensReachTheirEnd) {
    RectTransform& rect = RectTransform::Create(canvas.Node(), "Moved");
    Slider& slider = rect.Node().AddComponent<Slider>();
    UITween::AnchorPosX(rect, 40, 0.5f).SetEase(Ease::Linear);
    UITween::AnchorPosY(rect, -20, 0.5f).SetEase(Ease::Linear);
    UITween::SliderValue(slider, 0.75f, 0.5f).SetEase(Ease::Linear);
    // One second of frames, twice the tweens' duration.
    Step(60);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().x, 40);
    EXPECT_FLOAT_EQ(rect.AnchoredPosition().y, -20);
    EXPECT_FLOAT_EQ(slider.Value(), 0.75f);
}

} // namespace
} // namespace clawline
