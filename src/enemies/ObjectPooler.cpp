/*
 * Builds one queue of inactive copies per tag when the component is created, then serves spawns by
 * rotating those queues. The pool list is checked first, but problems are only logged and the
 * building goes on. A copy moves to the back of its queue as it is handed out, so callers have
 * nothing to give back.
 */
#include "enemies/ObjectPooler.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

#include <algorithm>
#include <fmt/format.h>
#include <set>

namespace clawline {

namespace {

bool Spawned(std::string_view tag) {
    return std::ranges::find(ObjectPooler::SPAWNED_TAGS, tag) != ObjectPooler::SPAWNED_TAGS.end();
}

} // namespace

void ObjectPooler::OnCreate() {
    CreatePools();
}

std::vector<DataError> ObjectPooler::Check(const std::vector<Pool>& pools,
                                           const std::string& source) {
    std::vector<DataError> problems;
    std::set<std::string, std::less<>> seen;
    for (std::size_t i = 0; i < pools.size(); ++i) {
        const Pool& pool = pools[i];
        std::string at = fmt::format("/pools/{}", i);
        // The insert fails when the tag is already there, so the first pool of a tag passes and
        // each later one is reported.
        if (!seen.insert(pool.tag).second)
            problems.emplace_back(source, at + "/tag",
                                  fmt::format("a second pool for \"{}\"", pool.tag));
        if (Spawned(pool.tag) && (pool.size < 1 || !pool.prefab))
            problems.emplace_back(
                source, at + "/size",
                fmt::format("the pool \"{}\" makes no copies, but the game spawns \"{}\"", pool.tag,
                            pool.tag));
    }
    for (std::string_view tag : SPAWNED_TAGS)
        if (!seen.contains(tag))
            problems.emplace_back(source, "/pools",
                                  fmt::format("no pool for \"{}\", which the game spawns", tag));
    return problems;
}

void ObjectPooler::CreatePools() {
    poolDictionary.clear();
    // Check gives the bare path "/pools" only to a tag with no pool at all. Those are left out of
    // the log here, while duplicates and empty pools are logged.
    for (const DataError& problem : Check(pools, "ObjectPooler"))
        if (problem.Path != "/pools") Log::Error("[ObjectPooler] " + problem.ToString());
    Scene& scene = GetScene();
    for (Pool& pool : pools) {
        std::deque<Ref<SceneNode>> queue;
        // The loop holds a reference, so the default parent is written back into the pools list.
        if (!pool.parent) pool.parent = &Node();
        for (int i = 0; i < pool.size && pool.prefab; ++i) {
            SceneNode& copy = pool.prefab(scene, nullptr);
            copy.SetActive(false);
            copy.SetParent(pool.parent.Get(), false);
            queue.emplace_back(&copy);
        }
        // An empty pool stays registered, so every spawn from it says which tag came up empty.
        poolDictionary[pool.tag] = std::move(queue);
    }
}

SceneNode* ObjectPooler::SpawnFromPool(const std::string& tag, Vec3 position, Quat rotation) {
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end()) return nullptr;
    std::deque<Ref<SceneNode>>& queue = it->second;
    if (queue.empty()) {
        Log::Error("[ObjectPooler] The pool \"" + tag + "\" holds no objects");
        return nullptr;
    }
    Ref<SceneNode> ref = queue.front();
    queue.pop_front();
    // With copies A, B, C the queue becomes B, C, A, and the fourth spawn gives A again. The
    // rotation comes before the null check, so a destroyed copy keeps its turn and yields null
    // each time.
    queue.push_back(ref);
    SceneNode* copy = ref.Get();
    if (!copy) return nullptr;
    copy->SetActive(true);
    copy->SetPosition(position);
    copy->SetRotation(rotation);
    return copy;
}

} // namespace clawline
