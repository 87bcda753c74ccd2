#include "game/scenes/ViewsBuilder.h"

#include "ads/CrossPromoUI.h"
#include "game/scenes/EndViewsBuilder.h"
#include "game/scenes/HudBuilder.h"
#include "game/scenes/MenuBuilder.h"
#include "game/scenes/SettingsViewBuilder.h"
#include "game/scenes/ShopBuilder.h"
#include "game/scenes/ViewParts.h"
#include "platform/scene/Scene.h"
#include "platform/services/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/UIController.h"
#include "ui/UISafeArea.h"
#include "ui/UIViewEnd.h"
#include "ui/UIViewGame.h"
#include "ui/UIViewMenu.h"
#include "ui/UIViewRetry.h"
#include "ui/UIViewSettings.h"
#include "ui/UIViewShop.h"
#include "ui/UIViewSuperRv.h"
#include "ui/UIViewTop.h"
#include "ui/UIViewUnlock.h"

#include <string>
#include <string_view>

namespace clawline {

namespace {

using TavrinLocalization::Strings;

/// A view's node: a full-screen canvas, the view component and, under it, the portrait safe
/// area its content goes in. Until a view itself is built it shows a plain panel saying what
/// it will show (the text of captionKey); panels don't block the pointer, so a placeholder
/// never swallows a press meant for the play field.
template <typename View>
View& AddView(SceneNode& root, const char* name, int sortOrder, bool open, Vec2 panelMin,
              Vec2 panelMax, const char* captionKey) {
    SceneNode& node = root.GetScene().CreateNode(name, &root);
    Canvas& canvas = node.AddComponent<Canvas>();
    canvas.SortOrder = sortOrder;
    // The whole reference area stays on screen whatever the window's shape; on phones from
    // 9:16 to 9:21 this is the same as matching the width.
    canvas.MatchMode = ScreenMatchMode::Expand;
    canvas.SetEnabled(open);
    RectTransform::Of(node).Stretch();
    View& view = node.AddComponent<View>();
    RectTransform& area = RectTransform::Create(node, "SafeArea");
    area.Node().AddComponent<UISafeArea>();

    if (std::string_view(captionKey).empty()) return view; // nothing to say: no panel either
    RectTransform& panel = RectTransform::Create(area.Node(), "Placeholder");
    panel.Set(panelMin, panelMax, {0.5f, 0.5f}, {}, {});
    panel.SetOffsets({40, 40}, {-40, -40});
    ViewParts::Panel(panel, ViewParts::PANEL);
    ViewParts::Label(panel.Node(), "Caption", Strings::Get(captionKey), 56);
    return view;
}

SceneNode& SafeArea(Component& view) {
    return *view.Node().Find("SafeArea");
}

/// Where the ad network's cross-promotion block goes: a square on the left of the play field,
/// below the middle, clear of the menu's buttons along the bottom and of the claw's path up the
/// centre. Its own canvas, just above the menu's, in a safe area like the views'.
void BuildCrossPromo(SceneNode& root) {
    SceneNode& node = root.GetScene().CreateNode("CrossPromo", &root);
    Canvas& canvas = node.AddComponent<Canvas>();
    canvas.SortOrder = 7;
    canvas.MatchMode = ScreenMatchMode::Expand;
    RectTransform::Of(node).Stretch();
    RectTransform& area = RectTransform::Create(node, "SafeArea");
    area.Node().AddComponent<UISafeArea>();

    RectTransform& block = RectTransform::Create(area.Node(), "CrossPromoUI");
    block.Set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {200, -160}, {300, 300});
    Image& placeholder = ViewParts::Panel(block, ViewParts::GOLD.WithAlpha(0.5f));
    Outline& outline = block.Node().AddComponent<Outline>();
    outline.EffectColor = ViewParts::OUTLINE;
    outline.EffectDistance = {4, -4};
    CrossPromoUI& promo = block.Node().AddComponent<CrossPromoUI>();
    promo.Placeholder = placeholder;
    promo.PlaceholderOutline = outline;
}

} // namespace

SceneNode& ViewsBuilder::Build(Scene& scene) {
    scene.CreateNode("EventSystem").AddComponent<EventSystem>();
    SceneNode& root = scene.CreateNode("UI");
    root.AddComponent<UIController>();

    UIViewTop& top = AddView<UIViewTop>(root, "UIViewTop", 10, true, {}, {}, "");
    HudBuilder::BuildTopBar(top, SafeArea(top));
    UIViewGame& game = AddView<UIViewGame>(root, "UIViewGame", 5, false, {}, {}, "");
    HudBuilder::BuildGameView(game, SafeArea(game));

    // The shop fades the in-game view out while it is open, as it does the menu.
    game.Node().AddComponent<CanvasGroup>();

    UIViewMenu& menu = AddView<UIViewMenu>(root, "UIViewMenu", 6, false, {}, {}, "");
    MenuBuilder::Build(menu, SafeArea(menu));
    UIViewEnd& end = AddView<UIViewEnd>(root, "UIViewEnd", 20, false, {}, {}, "");
    EndViewsBuilder::BuildEndView(end, SafeArea(end), top);
    UIViewRetry& retry = AddView<UIViewRetry>(root, "UIViewRetry", 21, false, {}, {}, "");
    EndViewsBuilder::BuildRetryView(retry, SafeArea(retry));
    UIViewSuperRv& superRv = AddView<UIViewSuperRv>(root, "UIViewSuperRv", 22, false, {}, {}, "");
    EndViewsBuilder::BuildSuperRvView(superRv, SafeArea(superRv));
    UIViewUnlock& unlock = AddView<UIViewUnlock>(root, "UIViewUnlock", 23, false, {}, {}, "");
    EndViewsBuilder::BuildUnlockView(unlock, SafeArea(unlock));
    UIViewShop& shop = AddView<UIViewShop>(root, "UIViewShop", 24, false, {}, {}, "");
    ShopBuilder::Build(shop, SafeArea(shop));
    UIViewSettings& settings =
        AddView<UIViewSettings>(root, "UIViewSettings", 30, false, {}, {}, "");
    SettingsViewBuilder::BuildSettingsView(settings, SafeArea(settings));
    BuildCrossPromo(root);
    return root;
}

} // namespace clawline
