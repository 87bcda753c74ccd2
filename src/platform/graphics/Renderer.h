#pragma once

#include "platform/graphics/Material.h"
#include "platform/scene/Component.h"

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
    std::vector<std::shared_ptr<Material>> _materials;
    std::vector<bool> _owned; ///< which entries are this renderer's own copies
};

} // namespace clawline
