#include "game/scenes/LoadingSceneBuilder.h"

#include "ads/ShowAppOpenAd.h"
#include "game/GameInit.h"
#include "game/LoadingSceneController.h"
#include "game/LocalizationInitializer.h"
#include "game/SceneLoader.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"
#include "ui/UILoadingBar.h"

namespace clawline {

void LoadingSceneBuilder::Build(Scene& scene) {
    SceneNode& init = scene.CreateNode("GameInit");
    auto& localization = init.AddComponent<LocalizationInitializer>();
    localization.availableLanguages = {"English", "German", "Spanish", "French", "Portuguese"};
    init.AddComponent<GameInit>();
    init.AddComponent<SceneLoader>();

    SceneNode& controllerNode = scene.CreateNode("LoadingSceneController");
    auto& controller = controllerNode.AddComponent<LoadingSceneController>();
    // The app-open ads below open their focus path only once the controller reports the game
    // scene loaded. Kept across the load, a controller that was never waited on (app-open ads
    // off, or the first launch) keeps that path shut for the whole run.
    controllerNode.MarkSurviveLoad();

    // After GameInit, whose first frame counts this launch before the app-open ads read it.
    SceneNode& appOpenNode = scene.CreateNode("AppOpenAds");
    appOpenNode.MarkSurviveLoad();
    auto& appOpen = appOpenNode.AddComponent<ShowAppOpenAd>();
    appOpen._loadingSceneController = controller;
    // A player who glances at another app and comes straight back is not met by an ad.
    appOpen._foregroundDelay = APP_OPEN_FOREGROUND_DELAY;

    SceneNode& screen = scene.CreateNode("LoadingScreen");
    screen.AddComponent<Canvas>();
    RectTransform::Of(screen).Stretch();
    RectTransform& background = RectTransform::Create(screen, "Background");
    background.Stretch();
    Image& back = background.Node().AddComponent<Image>();
    back.SetSprite(SpriteLibrary::Get(SpriteLibrary::WHITE));
    back.Color = {0.32f, 0.62f, 0.95f, 1.0f};

    RectTransform& title = RectTransform::Create(screen, "Title");
    title.Set({0, 0.55f}, {1, 0.7f}, {0.5f, 0.5f}, {}, {});
    Text& titleText = title.Node().AddComponent<Text>();
    titleText.SetText("CLAWLINE");
    titleText.FontSize = 150;
    titleText.Bold = true;
    titleText.OutlineWidth = 6;
    titleText.OutlineColor = {0.05f, 0.05f, 0.1f, 1.0f};

    RectTransform& bar = RectTransform::Create(screen, "ProgressBar");
    bar.Set({0.5f, 0.3f}, {0.5f, 0.3f}, {0.5f, 0.5f}, {}, {720, 64});
    Image& barBack = bar.Node().AddComponent<Image>();
    barBack.SetSprite(SpriteLibrary::Get(SpriteLibrary::ROUNDED_PANEL));
    barBack.Type = ImageType::Sliced;
    barBack.Color = {0.05f, 0.06f, 0.12f, 0.9f};
    RectTransform& fillArea = RectTransform::Create(bar.Node(), "FillArea");
    fillArea.Stretch(8);
    RectTransform& fill = RectTransform::Create(fillArea.Node(), "Fill");
    fill.Stretch();
    Image& fillImage = fill.Node().AddComponent<Image>();
    fillImage.SetSprite(SpriteLibrary::Get(SpriteLibrary::ROUNDED_PANEL));
    fillImage.Type = ImageType::Sliced;
    fillImage.Color = {1.0f, 0.78f, 0.16f, 1.0f};
    Slider& slider = bar.Node().AddComponent<Slider>();
    slider.FillRect = fill;
    slider.SetValue(0);
    auto& loadingBar = bar.Node().AddComponent<UILoadingBar>();
    loadingBar.Bar = slider;
    loadingBar.Controller = controller;
}

} // namespace clawline
