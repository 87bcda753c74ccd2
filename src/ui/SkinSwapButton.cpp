/*
 * Setup binds the button to one skin, and RefreshButton derives its whole look from the player
 * record. Nothing here watches that record, so RefreshButton has to be called again after a skin
 * is unlocked or worn.
 */
#include "ui/SkinSwapButton.h"

#include "game/save/PersistentData.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Outline.h"
#include "ui/UIViewShop.h"

#include <algorithm>

namespace clawline {

// Meant for one call per button, as each call adds a further click handler.
void SkinSwapButton::Setup(int id, const Sprite& sprite) {
    Id = id;
    if (Image* icon = Icon.Get()) icon->SetSprite(sprite);
    if (clawline::Button* button = Button.Get()) {
        // The handler holds a Ref and looks up button and shop at the press, so it does nothing
        // once either is gone.
        Ref<SkinSwapButton> self(this);
        button->OnClick.Add([self] {
            SkinSwapButton* pressed = self.Get();
            UIViewShop* shop = UIViewShop::Instance();
            if (pressed && shop) shop->SwapSkin(static_cast<SkinType>(pressed->Id), *pressed);
        });
    }
    RefreshButton();
}

void SkinSwapButton::RefreshButton() {
    const PlayerData& data = PersistentData::PlayerData();
    const auto skin = static_cast<SkinType>(Id);
    const bool owned = std::find(data.UnlockedSkins.begin(), data.UnlockedSkins.end(), skin) !=
                       data.UnlockedSkins.end();
    if (SceneNode* locked = LockedIcon.Get()) locked->SetActive(!owned);
    if (Image* icon = Icon.Get()) icon->Node().SetActive(owned);
    // The press handler does not check ownership itself; this flag is what holds back a locked
    // skin.
    if (clawline::Button* button = Button.Get()) button->Interactable = owned;
    if (clawline::Outline* outline = Outline.Get()) outline->SetEnabled(skin == data.CurrentSkin);
}

} // namespace clawline
