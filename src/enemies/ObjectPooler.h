#pragma once

#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Singleton.h"

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace clawline {

/// Makes the game's short-lived objects in advance and hands them out by tag: a spawn gives the
/// copy used longest ago, whether or not it is still in use, so nothing is made or freed during
/// play.
class ObjectPooler final : public Singleton<ObjectPooler> {
public:
    /// One kind of pooled object.
    struct Pool {
        /// The name it is spawned by; unique among the pools.
        std::string tag;
        /// What each copy is made from.
        std::function<SceneNode&(Scene&, SceneNode* parent)> prefab;
        int size = 0;
        /// Where the copies hang; none means the pooler's own node.
        Ref<SceneNode> parent;
    };

    std::vector<Pool> pools;
    /// The copies of each tag, the next to hand out at the front.
    std::map<std::string, std::deque<Ref<SceneNode>>> poolDictionary;

    /// The copy handed out, active and placed; null when no pool has the tag or it is empty.
    SceneNode* SpawnFromPool(const std::string& tag, Vec3 position, Quat rotation);

protected:
    void OnCreate() override;

private:
    void CreatePools();
};

} // namespace clawline
