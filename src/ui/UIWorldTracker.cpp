/*
 * Draws the player's place in the current world from the saved record and the level catalogue.
 * UpdateTracker sets badges, ticks and pictures at once, then leaves the fill to a routine,
 * because SetFill measures where a tick really is on screen. Stage indices count from 0, while the
 * numbers shown count from 1. Both passes may find too few marks, and they share one flag so the
 * log gets a single line.
 */
#include "ui/UIWorldTracker.h"

#include "game/levels/LevelManager.h"
#include "game/save/PersistentData.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/Wait.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/SpriteLibrary.h"
#include "platform/ui/Text.h"

#include <string>

namespace clawline {

namespace {

/// The world the saved position is in; null when the catalogue has no such world.
const WorldData* WorldAt(int index, int* worldCount) {
    // Without a level manager the count is 0, so the range check below turns down any index. The
    // count is written even when the result is null.
    LevelManager* levels = LevelManager::Find();
    const std::vector<WorldData>* worlds = levels ? &levels->Worlds : nullptr;
    *worldCount = worlds ? static_cast<int>(worlds->size()) : 0;
    if (index < 0 || index >= *worldCount) return nullptr;
    return &(*worlds)[static_cast<std::size_t>(index)];
}

void ShowPicture(Image* image, const std::string& sprite) {
    if (image) image->SetSprite(SpriteLibrary::Get(sprite));
}

} // namespace

void UIWorldTracker::UpdateTracker() {
    if (!Node().ActiveInHierarchy()) return;
    SetProgress();
    StartRoutine(FillAtEndOfFrame());
}

TimedRoutine UIWorldTracker::FillAtEndOfFrame() {
    co_await Wait::EndOfFrame();
    SetFill();
}

void UIWorldTracker::SetProgress() {
    const PlayerData& data = PersistentData::PlayerData();
    int worldCount = 0;
    const WorldData* world = WorldAt(data.CurrentWorld, &worldCount);
    if (!world) return;
    const int count = static_cast<int>(world->Stages.size());
    // The number of stages before this world. With TotalStage 12 and CurrentStage 2 it is 10, so
    // the badges read 11, 12, 13 and so on.
    const int first = data.TotalStage - data.CurrentStage;
    // Ticks stand between stages, so five stages need five badges but only four ticks.
    if (count > static_cast<int>(WorldNums.size()) ||
        count - 1 > static_cast<int>(ProgressTics.size()))
        ReportShort(count);

    for (std::size_t i = 0; i < WorldNums.size(); ++i) {
        UIWorldNum* badge = WorldNums[i].Get();
        if (!badge) continue;
        const int index = static_cast<int>(i);
        badge->Node().SetActive(index < count);
        if (Text* number = badge->NumberText.Get())
            number->SetText(std::to_string(first + index + 1));
    }
    // With three worlds, world 2 is followed by world 0.
    const int next = data.CurrentWorld + 1 < worldCount ? data.CurrentWorld + 1 : 0;
    for (std::size_t j = 0; j < ProgressTics.size(); ++j) {
        Image* tick = ProgressTics[j].Get();
        if (!tick) continue;
        const int index = static_cast<int>(j);
        const bool active = index < count - 1;
        tick->Node().SetActive(active);
        // At CurrentStage 3, ticks 0 and 1 turn white; tick 2, where the fill ends, does not.
        if (active && index < data.CurrentStage - 1) tick->Color = ColorRGBA::White();
    }
    ShowPicture(CurrentWorldImage.Get(), world->WorldSprite);
    int ignored = 0;
    if (const WorldData* nextWorld = WorldAt(next, &ignored))
        ShowPicture(NextWorldImage.Get(), nextWorld->WorldSprite);
}

void UIWorldTracker::SetFill() {
    Image* fill = ProgressFill.Get();
    if (!fill) return;
    const int stage = PersistentData::PlayerData().CurrentStage;
    // The first stage has no tick before it, and stage - 1 would wrap to a huge index once made
    // unsigned.
    if (stage < 1) {
        fill->SetFillAmount(0.0f);
        return;
    }
    const auto tickIndex = static_cast<std::size_t>(stage - 1);
    if (tickIndex >= ProgressTics.size()) {
        // Past the last tick the player is beyond everything the bar marks.
        ReportShort(stage + 1);
        fill->SetFillAmount(1.0f);
        return;
    }
    Image* tick = ProgressTics[tickIndex].Get();
    RectTransform* bar = ProgressBar.Get();
    if (!tick || !bar) return;
    const RectF barRect = bar->ScreenBounds();
    // A bar without width would mean a division by zero, so the fill is left as it was.
    if (barRect.width <= 0) return;
    const float tickX = tick->Rect().ScreenBounds().Center().x;
    // Both rectangles are in screen space. For a bar starting at 100 and 400 wide, a tick at 300
    // gives 0.5.
    fill->SetFillAmount((tickX - barRect.x) / barRect.width);
}

void UIWorldTracker::ReportShort(int stages) {
    if (_reportedShort) return;
    _reportedShort = true;
    Log::Errorf("[UIWorldTracker] The world has {} stages: the tracker shows {}", stages,
                WorldNums.size());
}

} // namespace clawline
