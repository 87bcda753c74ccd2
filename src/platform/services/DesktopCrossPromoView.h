#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectF.h"

#include <functional>

namespace clawline {

class Canvas;
class Image;
class RawImage;
class RectTransform;
class Scene;
class Text;
struct HouseAd;

/// The simulated ad network's cross-promotion block: a tile for one of the publisher's other
/// games, drawn over the game where the game asks, in shares of the screen. Like the banner it
/// catches presses, so the game never sees a touch that lands on it.
class DesktopCrossPromoView final : public Component {
public:
    /// Above the game's views, below the banner, the consent dialog and full-screen ads.
    static constexpr int SORT_ORDER = 880;

    std::function<void()> OnClicked;

    /// The block on a node of its own that survives scene loads; hidden.
    static DesktopCrossPromoView& Make(Scene& scene);

    /// Shows the ad at x, y (percent of the screen's width and height, from its top-left), of
    /// width and height in percent of the shorter screen side, turned clockwise by rotation
    /// degrees about its centre.
    void Show(const HouseAd& ad, float x, float y, float width, float height, float rotation);
    void Hide();
    bool IsShown() const;
    /// Where the block sits untilted, in screen pixels with the origin at the bottom-left.
    RectF ScreenRect() const;
    /// Its turn as the screen shows it: degrees counter-clockwise, the interface's own sense.
    float Tilt() const;

protected:
    void OnCreate() override;
    void OnLateFrame() override;

private:
    void Build();
    void Layout();

    float _x = 0, _y = 0, _width = 0, _height = 0, _rotation = 0;
    Ref<Canvas> _canvas;
    Ref<RectTransform> _tile;
    Ref<Image> _background;
    Ref<RawImage> _poster;
    Ref<Text> _title;
    Ref<Image> _button;
};

} // namespace clawline
