/*
 * Ownership is looked up in the player record on every call and never cached here, so an unlock
 * counts at the next question.
 */
#include "ui/SkinContent.h"

#include "game/save/PersistentData.h"
#include "platform/core/Assert.h"
#include "platform/core/Random.h"

#include <algorithm>

namespace clawline {

namespace {

bool Owned(SkinType skin) {
    const std::vector<SkinType>& owned = PersistentData::PlayerData().UnlockedSkins;
    return std::find(owned.begin(), owned.end(), skin) != owned.end();
}

} // namespace

// False for an empty group as well as for one that is fully owned.
bool SkinContent::Available() const {
    return std::any_of(AllSkins.begin(), AllSkins.end(), [](SkinType s) { return !Owned(s); });
}

SkinType SkinContent::GetRandomSkin() const {
    std::vector<SkinType> unowned;
    for (SkinType skin : AllSkins)
        if (!Owned(skin)) unowned.push_back(skin);
    CLAW_ASSERT(!unowned.empty(), "a random skin is drawn only while the group has one to give");
    // Where the assertion does not stop the program, this keeps the empty list from being indexed.
    if (unowned.empty()) return SkinType::Default;
    // With three unowned skins the draw is Range(0, 3); the index relies on the upper bound being
    // excluded.
    return unowned[static_cast<std::size_t>(Random::Range(0, static_cast<int>(unowned.size())))];
}

void SkinContent::AddSkin(SkinType newSkin) {
    AllSkins.push_back(newSkin);
}

} // namespace clawline
