#pragma once

#include "platform/graphics/Material.h"
#include "platform/scene/Component.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace clawline {

enum class RendererKind { Mesh, Line, Chain };

/// Base of everything drawn with materials. SharedMaterial() is the material as assigned,
/// possibly used by many renderers; GetMaterial() gives this renderer its own copy the first
/// time it is called, so tinting one object leaves the others alone.
class Renderer : public Component {
public:
    ~Renderer() override;

    virtual RendererKind Kind() const = 0;

    /// The first material; null draws in plain white.
    std::shared_ptr<Material> SharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> material);
    /// This renderer's own copy of its first material (made from the shared one on first use).
    Material& GetMaterial();

    const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
    /// Marks every material shared again, as handing the same list to SetSharedMaterials does,
    /// without copying the list: for a change made to the shared materials in place.
    void MarkMaterialsShared();
    /// Every material as this renderer's own copy; edits show at once. Hand the list back with
    /// SetMaterials after replacing entries.
    std::vector<std::shared_ptr<Material>> Materials();
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials);

    /// Every enabled renderer of every live scene, in no particular order (the draw list).
    static const std::vector<Renderer*>& Live();

protected:
    Renderer() = default;
    void OnEnable() final;
    void OnDisable() final;

private:
    /// Materials a renderer can hold; more is a mistake in the code that builds it.
    static constexpr std::size_t MAX_MATERIALS = 64;
    bool Owned(std::size_t i) const { return (_owned >> i) & 1u; }
    void SetOwned(std::size_t i) { _owned |= std::uint64_t{1} << i; }
    /// Every entry ours, or none.
    void SetAllOwned(bool owned);

    std::vector<std::shared_ptr<Material>> _materials;
    /// Which entries are this renderer's own copies, a bit each: no second list to allocate
    /// for every renderer a scene builds.
    std::uint64_t _owned = 0;
};

} // namespace clawline
