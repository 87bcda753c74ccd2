/*
 * Compares the saved level once, on the first frame; without loaded data the node stays as it is.
 */
#include "enemies/props/LoopDisable.h"

#include "game/save/PersistentData.h"
#include "platform/scene/SceneNode.h"

namespace clawline {

void LoopDisable::OnFirstFrame() {
    if (LevelToDisable <= 0 || !PersistentData::IsLoaded()) return;
    if (PersistentData::PlayerData().TotalLevel >= LevelToDisable) Node().SetActive(false);
}

} // namespace clawline
