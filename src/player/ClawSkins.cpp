/*
 * Puts the saved skin and colour onto the claw and its chain. SwapSkin changes the record and runs
 * SetSkin, which picks the model, fills the Wearer's skin and ends in SwapColor, so a colour
 * change alone can go straight to SwapColor. Wearer is passed as const, but its members are
 * references, so writes land in the holder's own fields.
 */
#include "player/ClawSkins.h"

#include "game/save/PersistentData.h"
#include "platform/core/Log.h"
#include "platform/graphics/LineRenderer.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"
#include "platform/scene/SceneNode.h"
#include "player/ClawAnimator.h"
#include "player/ClawSkin.h"

#include <cstddef>

namespace clawline {

ClawSkin* ClawSkins::GetSkin(const SceneNode& skinParent, SkinType type) {
    auto index = static_cast<std::size_t>(type);
    if (static_cast<int>(type) < 0 || index >= skinParent.ChildCount()) return nullptr;
    return skinParent.Child(index).GetComponent<ClawSkin>();
}

ColorRGBA ClawSkins::NaturalChainColor(SkinType type) {
    return type == SkinType::Magnet ? MAGNET_CHAIN : ColorRGBA::White();
}

SkinType ClawSkins::WornType(const Wearer& wearer, const ClawSkin& skin) {
    // The saved skin, unless SetSkin fell back to the default claw for a missing one.
    SkinType saved = wearer.Record.CurrentSkin;
    // Compares addresses: if the saved type's model is not the skin in hand, the fallback is being
    // worn.
    if (SceneNode* skinParent = wearer.SkinParent.Get())
        if (GetSkin(*skinParent, saved) != &skin) return SkinType::Default;
    return saved;
}

bool ClawSkins::HasGlowingChain(SkinType type) {
    return type == SkinType::Default || type == SkinType::Hand || type == SkinType::Magnet;
}

void ClawSkins::SetSkin(const Wearer& wearer) {
    SceneNode* skinParent = wearer.SkinParent.Get();
    if (!skinParent || skinParent->ChildCount() == 0) return;
    SkinType worn = wearer.Record.CurrentSkin;
    ClawSkin* skin = GetSkin(*skinParent, worn);
    if (!skin) {
        Log::Warning("[ClawSkins] Saved skin missing, wearing the default claw");
        // Changes the local value only; the record keeps the player's choice.
        worn = SkinType::Default;
        skin = GetSkin(*skinParent, worn);
    }
    if (worn != SkinType::Default) skinParent->Child(0).SetActive(false);
    // Stored before the null check, so a missing default claw leaves no worn skin and SwapColor
    // does nothing.
    wearer.Skin = skin;
    if (!skin) return;
    if (LineRenderer* line = wearer.ChainLine.Get()) {
        if (skin->ChainMaterial) line->SetSharedMaterial(skin->ChainMaterial);
        line->StartWidth = skin->ChainSize;
        line->EndWidth = skin->ChainSize;
    }
    skin->Node().SetActive(true);
    if (ClawAnimator* animator = skin->Animator.Get()) wearer.Animator = animator;
    SwapColor(wearer);
}

void ClawSkins::SwapSkin(const Wearer& wearer, SkinType newSkinType) {
    // The old model is found through the record, so it must be hidden before CurrentSkin is
    // overwritten.
    if (SceneNode* skinParent = wearer.SkinParent.Get())
        if (ClawSkin* current = GetSkin(*skinParent, wearer.Record.CurrentSkin))
            current->Node().SetActive(false);
    wearer.Record.CurrentSkin = newSkinType;
    PersistentData::Save();
    SetSkin(wearer);
}

void ClawSkins::SwapColor(const Wearer& wearer) {
    ClawSkin* skin = wearer.Skin.Get();
    if (!skin || wearer.Colors.empty()) return;
    int index = wearer.Record.CurrentColor;
    // The shop wraps the index; a record from a build with a longer table starts over.
    if (index < 0 || static_cast<std::size_t>(index) >= wearer.Colors.size()) index = 0;
    ColorRGBA color = wearer.Colors[static_cast<std::size_t>(index)];
    SkinType worn = WornType(wearer, *skin);
    // Set ahead of the switch, so the default skin's alpha reaches claw and chain alike.
    if (worn == SkinType::Default) color.a = DEFAULT_SKIN_ALPHA;
    switch (skin->ColorType) {
    case ColorType::Both:
        SwapClawColor(*skin, color);
        SwapChainColor(*skin, worn, index, color);
        break;
    case ColorType::ClawOnly:
        SwapClawColor(*skin, color);
        break;
    case ColorType::ChainOnly:
        SwapChainColor(*skin, worn, index, color);
        break;
    case ColorType::None:
        break;
    }
}

void ClawSkins::SwapClawColor(ClawSkin& skin, ColorRGBA color) {
    if (Renderer* renderer = skin.Renderer.Get()) renderer->GetMaterial().SetColor(color);
}

void ClawSkins::SwapChainColor(ClawSkin& skin, SkinType worn, int colorIndex, ColorRGBA color) {
    // With ColorDefault false, a magnet at colour 0 gets MAGNET_CHAIN, while colour 1 gives the
    // table's red.
    if (!skin.ColorDefault && colorIndex == 0) color = NaturalChainColor(worn);
    Material* material = skin.ChainMaterial.get();
    if (!material) return;
    // A glowing chain needs the tint in its emission too, or it would keep glowing in the previous
    // colour.
    if (HasGlowingChain(worn)) material->SetColor("_EmissionColor", color);
    material->SetColor(color);
}

} // namespace clawline
