#pragma once

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Singleton.h"

#include <string>

namespace clawline {

// Stand-in until the object pool lands: holds no pools, so every spawn gives none.
class ObjectPooler final : public Singleton<ObjectPooler> {
public:
    /// The copy handed out, or null when no pool has the tag.
    SceneNode* SpawnFromPool(const std::string& /*tag*/, Vec3 /*position*/, Quat /*rotation*/) {
        return nullptr;
    }
};

} // namespace clawline
