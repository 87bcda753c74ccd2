/*
 * Keeps the list of enabled renderers and copies a shared material only when a caller asks for one
 * of its own. A set bit in _owned marks the same-numbered entry of _materials as private.
 * Assigning shared materials clears bits, so the next GetMaterial() or Materials() copies again;
 * SetMaterials() sets them, so its entries are handed out uncopied.
 */
#include "platform/graphics/Renderer.h"

#include "platform/core/Assert.h"

#include <algorithm>

namespace clawline {

namespace {

std::vector<Renderer*>& LiveList() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

} // namespace

Renderer::~Renderer() {
    // Does nothing if OnDisable() has already taken the pointer out.
    std::erase(LiveList(), this);
}

const std::vector<Renderer*>& Renderer::Live() {
    return LiveList();
}

void Renderer::OnEnable() {
    LiveList().push_back(this);
}

void Renderer::OnDisable() {
    std::erase(LiveList(), this);
}

std::shared_ptr<Material> Renderer::SharedMaterial() const {
    return _materials.empty() ? nullptr : _materials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (_materials.empty())
        _materials.push_back(std::move(material));
    else
        _materials.front() = std::move(material);
    // Only bit 0 changes: with _owned at binary 101 it becomes 100, and entry 2 stays private.
    _owned &= ~std::uint64_t{1};
}

Material& Renderer::GetMaterial() {
    // Adds a null entry and clears bit 0, which SetMaterials() with an empty list leaves set; the
    // copy below then replaces the null.
    if (_materials.empty()) SetSharedMaterial(nullptr);
    if (!Owned(0)) {
        const std::shared_ptr<Material>& shared = _materials.front();
        auto own = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
        // shared refers to the slot itself, so the name is read before the slot is overwritten.
        own->SetName((shared ? shared->Name() : std::string("Default")) + " (Instance)");
        _materials.front() = std::move(own);
        SetOwned(0);
    }
    return *_materials.front();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    SetAllOwned(false);
}

void Renderer::MarkMaterialsShared() {
    SetAllOwned(false);
}

void Renderer::SetAllOwned(bool owned) {
    CLAW_ASSERT(_materials.size() <= MAX_MATERIALS, "a renderer holds at most 64 materials");
    _owned = owned ? ~std::uint64_t{0} : 0;
}

std::vector<std::shared_ptr<Material>> Renderer::Materials() {
    for (std::size_t i = 0; i < _materials.size(); ++i) {
        // Keeps earlier copies, and the edits made to them, across repeated calls.
        if (Owned(i)) continue;
        const std::shared_ptr<Material>& shared = _materials[i];
        auto own = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
        own->SetName((shared ? shared->Name() : std::string("Default")) + " (Instance)");
        _materials[i] = std::move(own);
        SetOwned(i);
    }
    return _materials;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    // What comes back from Materials() is already ours; anything new counts as ours from now on.
    _materials = std::move(materials);
    SetAllOwned(true);
}

} // namespace clawline
