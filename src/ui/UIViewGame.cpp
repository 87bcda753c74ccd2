/*
 * Shows short effects over play, each started by a call from outside and left to finish by itself.
 * Every method looks up its target first and does nothing if it is not there. The text and the
 * flash activate their node, animate it and deactivate it at the end.
 */
#include "ui/UIViewGame.h"

#include "platform/core/Random.h"
#include "platform/scene/SceneNode.h"
#include "platform/services/Strings.h"
#include "platform/time/Tween.h"
#include "platform/time/Wait.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UITween.h"
#include "ui/UIController.h"
#include "ui/UIKillCoins.h"
#include "ui/UIViewTop.h"

namespace clawline {

void UIViewGame::OnOpen() {
    if (UIViewTop* top = UIViewTop::Instance()) top->ShowReset();
}

void UIViewGame::ShowLevelClearText() {
    Text* label = LevelClearText.Get();
    // An empty list has nothing to draw an index from, so the label stays as it is.
    if (!label || ClearText.empty()) return;
    const int index = Random::Range(0, static_cast<int>(ClearText.size()));
    label->SetText(TavrinLocalization::Strings::Get(ClearText[static_cast<std::size_t>(index)]));
    label->Node().SetActive(true);
    StartRoutine(AnimateClearText());
}

TimedRoutine UIViewGame::AnimateClearText() {
    // Only the handle crosses the waits: the label may go with the scene meanwhile.
    Ref<Text> label = LevelClearText;
    if (!label) co_return;
    SceneNode& node = label->Node();
    node.SetLocalScale(Vec3::Zero());
    Ref<SceneNode> held(&node);
    Tween::Scale(node, 1.25f, 0.1f).OnComplete([held] {
        if (SceneNode* n = held.Get()) Tween::Scale(*n, 1.0f, 0.1f);
    });
    co_await Wait::Seconds(2.0f);
    if (SceneNode* n = held.Get()) Tween::Scale(*n, 0.0f, 0.1f);
    // Slightly longer than the 0.1 second shrink, so the label has vanished before its node is
    // switched off.
    co_await Wait::Seconds(0.15f);
    if (SceneNode* n = held.Get()) n->SetActive(false);
}

void UIViewGame::FlashHitEffect() {
    Image* image = HitEffect.Get();
    if (!image) return;
    image->Node().SetActive(true);
    Ref<Image> held(image);
    // Rises for 0.1 seconds, holds for 0.1 and fades for 0.15, about 0.35 in all. Each stage looks
    // the image up again, as it may be gone.
    UITween::Fade(*image, 0.8f, 0.1f).OnComplete([held] {
        Image* flash = held.Get();
        if (!flash) return;
        UITween::Fade(*flash, 0.0f, 0.15f).SetDelay(0.1f).OnComplete([held] {
            if (Image* done = held.Get()) done->Node().SetActive(false);
        });
    });
}

void UIViewGame::ShowTutorial() {
    if (TutorialController* tutorial = Tutorial.Get()) tutorial->ShowTutorial();
}

void UIViewGame::ShowKillCoins(Vec3 worldPosition) {
    if (UIKillCoins* coins = KillCoins.Get()) coins->Show(worldPosition);
}

} // namespace clawline
