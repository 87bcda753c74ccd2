#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/core/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <functional>
#include <optional>

namespace clawline {

class Canvas;
class Image;
class RawImage;
class RectTransform;
class Scene;
class SceneNode;
class Text;
struct HouseAd;

/// The simulated ad network's banner: a strip at the bottom centre of the screen over the game,
/// 320 x 50 points, or as wide as the screen when adaptive. It catches presses like a real
/// banner, so the game never sees a touch that lands on it.
class DesktopBannerView final : public Component {
public:
    /// Above the game's views, below the consent dialog and full-screen ads.
    static constexpr int SORT_ORDER = 900;
    /// Canvas units per point: the 1080-unit-wide layout on a phone 360 points wide.
    static constexpr float UNITS_PER_POINT = 3.0f;

    std::function<void()> OnClicked;

    /// The banner on a node of its own that survives scene loads; hidden and empty.
    static DesktopBannerView& Make(Scene& scene);

    void SetAdaptive(bool adaptive);
    bool Adaptive() const { return _adaptive; }
    void SetBackground(ColorRGBA color);
    /// The ad in the strip; none leaves the strip empty (nothing has filled it yet).
    void SetAd(const HouseAd* ad);
    bool HasAd() const { return _hasAd; }
    void Show();
    void Hide();
    bool IsShown() const;
    /// The strip's size in canvas units.
    Vec2 StripSize() const;

protected:
    void OnCreate() override;

private:
    void Build();
    void Layout();

    bool _adaptive = true;
    bool _hasAd = false;
    Ref<Canvas> _canvas;
    Ref<RectTransform> _strip;
    Ref<Image> _background;
    Ref<SceneNode> _content;
    Ref<RawImage> _icon;
    Ref<Text> _title;
    Ref<Text> _tagline;
    Ref<Image> _button;
};

} // namespace clawline
