#include "platform/graphics/Renderer.h"

#include <algorithm>

namespace clawline {

namespace {

std::vector<Renderer*>& LiveList() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

} // namespace

Renderer::~Renderer() {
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
    if (_materials.empty()) {
        _materials.push_back(std::move(material));
        _owned.push_back(false);
    } else {
        _materials.front() = std::move(material);
        _owned.front() = false;
    }
}

Material& Renderer::GetMaterial() {
    if (_materials.empty()) SetSharedMaterial(nullptr);
    if (!_owned.front()) {
        const std::shared_ptr<Material>& shared = _materials.front();
        auto own = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
        own->SetName((shared ? shared->Name() : std::string("Default")) + " (Instance)");
        _materials.front() = std::move(own);
        _owned.front() = true;
    }
    return *_materials.front();
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    _materials = std::move(materials);
    _owned.assign(_materials.size(), false);
}

void Renderer::MarkMaterialsShared() {
    _owned.assign(_materials.size(), false);
}

std::vector<std::shared_ptr<Material>> Renderer::Materials() {
    for (std::size_t i = 0; i < _materials.size(); ++i) {
        if (_owned[i]) continue;
        const std::shared_ptr<Material>& shared = _materials[i];
        auto own = shared ? std::make_shared<Material>(*shared) : std::make_shared<Material>();
        own->SetName((shared ? shared->Name() : std::string("Default")) + " (Instance)");
        _materials[i] = std::move(own);
        _owned[i] = true;
    }
    return _materials;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
    // What comes back from Materials() is already ours; anything new counts as ours from now on.
    _materials = std::move(materials);
    _owned.assign(_materials.size(), true);
}

} // namespace clawline
