#include "enemies/props/ObjectSwap.h"

#include "platform/core/Random.h"
#include "platform/scene/SceneNode.h"

namespace clawline {

void ObjectSwap::OnFirstFrame() {
    SceneNode* parent = Parent.Get();
    if (!parent || parent->ChildCount() == 0) return;
    // The first child is the one shown before the pick; it stays only if picked again.
    parent->Child(0).SetActive(false);
    int pick = Random::Range(0, static_cast<int>(parent->ChildCount()));
    parent->Child(static_cast<std::size_t>(pick)).SetActive(true);
}

} // namespace clawline
