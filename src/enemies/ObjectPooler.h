#pragma once

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Singleton.h"

#include <string>
#include <vector>

namespace clawline {

// Stand-in until the object pool lands: holds no pools, so every spawn gives none, but it keeps
// each request so what the game asked for can be read back.
class ObjectPooler final : public Singleton<ObjectPooler> {
public:
    struct SpawnRequest {
        std::string Tag;
        Vec3 Position;
        Quat Rotation;
    };
    /// Every spawn asked of this pool since the scene loaded, in order.
    std::vector<SpawnRequest> Requests;

    /// The copy handed out, or null when no pool has the tag.
    SceneNode* SpawnFromPool(const std::string& tag, Vec3 position, Quat rotation) {
        Requests.push_back(SpawnRequest{tag, position, rotation});
        return nullptr;
    }
};

} // namespace clawline
