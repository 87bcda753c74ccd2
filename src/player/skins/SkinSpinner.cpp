/*
 * Turns a skin part about its own axis by a small step per frame, scaled by the elapsed time.
 */
#include "player/skins/SkinSpinner.h"

#include "platform/core/Quat.h"
#include "platform/scene/SceneNode.h"
#include "platform/time/Time.h"

namespace clawline {

void SkinSpinner::OnFrame() {
    SceneNode& node = Node();
    node.SetLocalRotation(node.LocalRotation() *
                          Quat::AngleAxis(DegreesPerSecond * Time::DeltaTime(), Axis));
}

} // namespace clawline
