/*
 * Gives a fresh record the default skin, full health and vibration.
 */
#include "game/save/PlayerData.h"

namespace clawline {

PlayerData::PlayerData()
    : UnlockedSkins{SkinType::Default}, CurrentHealth(MAX_HEALTH), Vibrate(true) {}

} // namespace clawline
