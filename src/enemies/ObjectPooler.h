#pragma once

#include "platform/core/DataError.h"
#include "platform/core/Quat.h"
#include "platform/core/Vec3.h"
#include "platform/scene/Ref.h"
#include "platform/scene/SceneNode.h"
#include "platform/scene/Singleton.h"

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace clawline {

/// Makes the game's short-lived objects in advance and hands them out by tag: a spawn gives the
/// copy used longest ago, whether or not it is still in use, so nothing is made or freed during
/// play. A spawn resets nothing of the copy but its activity and pose; each caller sets what it
/// needs.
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

    /// Every tag the game spawns: each needs a pool of at least one copy.
    static constexpr std::array<std::string_view, 4> SPAWNED_TAGS = {"Healthbar", "Rocket",
                                                                     "Explosion", "Bomb"};

    std::vector<Pool> pools;
    /// The copies of each tag, the next to hand out at the front.
    std::map<std::string, std::deque<Ref<SceneNode>>> poolDictionary;

    /// The copy handed out, active and then placed; null when no pool has the tag, and null with
    /// an error when its pool holds nothing.
    SceneNode* SpawnFromPool(const std::string& tag, Vec3 position, Quat rotation);

    /// What is wrong with a list of pools for the game: a tag the game spawns with no pool or
    /// with no copies to hand out, a tag given twice. Each names `source` and the pool.
    static std::vector<DataError> Check(const std::vector<Pool>& pools, const std::string& source);

protected:
    void OnCreate() override;

private:
    void CreatePools();
};

} // namespace clawline
