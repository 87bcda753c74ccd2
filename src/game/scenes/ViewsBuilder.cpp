#include "game/scenes/ViewsBuilder.h"

#include "platform/scene/Scene.h"
#include "platform/services/Strings.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "player/ClawBuilder.h"
#include "ui/TutorialController.h"
#include "ui/UIController.h"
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

const ColorRGBA PANEL{0.12f, 0.15f, 0.26f, 0.8f};
const ColorRGBA OUTLINE{0.05f, 0.05f, 0.1f, 1.0f};

Text& AddLabel(SceneNode& parent, const char* name, std::string text, float size) {
    RectTransform& rect = RectTransform::Create(parent, name);
    rect.Stretch();
    Text& label = rect.Node().AddComponent<Text>();
    label.SetText(std::move(text));
    label.FontSize = size;
    label.Bold = true;
    label.OutlineWidth = 4;
    label.OutlineColor = OUTLINE;
    label.RaycastTarget = false;
    return label;
}

/// A view's node: a full-screen canvas, the view component and a plain panel saying what the
/// view will show (the text of captionKey), until the view itself is built. Panels don't block
/// the pointer, so a placeholder never swallows a press meant for the play field.
template <typename View>
View& AddView(SceneNode& root, const char* name, int sortOrder, bool open, Vec2 panelMin,
              Vec2 panelMax, const char* captionKey) {
    SceneNode& node = root.GetScene().CreateNode(name, &root);
    Canvas& canvas = node.AddComponent<Canvas>();
    canvas.SortOrder = sortOrder;
    canvas.SetEnabled(open);
    RectTransform::Of(node).Stretch();
    View& view = node.AddComponent<View>();

    if (std::string_view(captionKey).empty()) return view; // nothing to say: no panel either
    RectTransform& panel = RectTransform::Create(node, "Placeholder");
    panel.Set(panelMin, panelMax, {0.5f, 0.5f}, {}, {});
    panel.SetOffsets({40, 40}, {-40, -40});
    Image& image = panel.Node().AddComponent<Image>();
    image.SetSprite(SpriteLibrary::Get(SpriteLibrary::ROUNDED_PANEL));
    image.Type = ImageType::Sliced;
    image.Color = PANEL;
    image.RaycastTarget = false;
    AddLabel(panel.Node(), "Caption", Strings::Get(captionKey), 56);
    return view;
}

} // namespace

SceneNode& ViewsBuilder::Build(Scene& scene) {
    scene.CreateNode("EventSystem").AddComponent<EventSystem>();
    SceneNode& root = scene.CreateNode("UI");
    root.AddComponent<UIController>();

    AddView<UIViewTop>(root, "UIViewTop", 10, true, {0, 0.9f}, {1, 1}, "LEVEL");
    UIViewGame& game = AddView<UIViewGame>(root, "UIViewGame", 5, false, {0, 0.8f}, {1, 0.9f}, "");
    game.Tutorial = game.Node()
                        .GetScene()
                        .CreateNode("Tutorial", &game.Node())
                        .AddComponent<TutorialController>();
    ClawBuilder::BuildCrosshair(game.Node()); // the claw's crosshair, built with the claw
    UIViewMenu& menu =
        AddView<UIViewMenu>(root, "UIViewMenu", 6, false, {0.1f, 0.1f}, {0.9f, 0.25f}, "");
    Text& startText = AddLabel(menu.Node(), "StartText", Strings::Get("TAP_TO_PLAY"), 96);
    startText.Node().SetActive(false);
    menu.StartText = startText.Node();
    // The shop button, bottom right, so the menu already has a button to press.
    RectTransform& shop = RectTransform::Create(menu.Node(), "ShopButton");
    shop.Set({1, 0}, {1, 0}, {1, 0}, {-60, 320}, {260, 200});
    Image& shopImage = shop.Node().AddComponent<Image>();
    shopImage.SetSprite(SpriteLibrary::Get(SpriteLibrary::ROUNDED_PANEL));
    shopImage.Type = ImageType::Sliced;
    shopImage.Color = {0.27f, 0.80f, 0.32f, 1.0f};
    AddLabel(shop.Node(), "Caption", Strings::Get("SHOP"), 56);
    shop.Node().AddComponent<Button>().OnClick.Add([] { UIViewShop::Open(); });
    AddView<UIViewEnd>(root, "UIViewEnd", 20, false, {0.1f, 0.3f}, {0.9f, 0.7f}, "STAGE_END");
    AddView<UIViewRetry>(root, "UIViewRetry", 21, false, {0.1f, 0.3f}, {0.9f, 0.7f}, "RETRY");
    AddView<UIViewSuperRv>(root, "UIViewSuperRv", 22, false, {0.1f, 0.3f}, {0.9f, 0.7f},
                           "SUPER_LAUNCH");
    AddView<UIViewUnlock>(root, "UIViewUnlock", 23, false, {0.1f, 0.3f}, {0.9f, 0.7f}, "NEW_SKIN");
    AddView<UIViewShop>(root, "UIViewShop", 24, false, {0.05f, 0.05f}, {0.95f, 0.8f}, "SHOP");
    AddView<UIViewSettings>(root, "UIViewSettings", 30, false, {0.1f, 0.3f}, {0.9f, 0.7f},
                            "SETTINGS");
    return root;
}

} // namespace clawline
