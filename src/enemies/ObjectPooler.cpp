#include "enemies/ObjectPooler.h"

#include "platform/core/Log.h"
#include "platform/scene/Scene.h"

namespace clawline {

void ObjectPooler::OnCreate() {
    CreatePools();
}

void ObjectPooler::CreatePools() {
    poolDictionary.clear();
    Scene& scene = GetScene();
    for (Pool& pool : pools) {
        std::deque<Ref<SceneNode>> queue;
        if (!pool.parent) pool.parent = &Node();
        for (int i = 0; i < pool.size && pool.prefab; ++i) {
            SceneNode& copy = pool.prefab(scene, nullptr);
            copy.SetActive(false);
            copy.SetParent(pool.parent.Get(), false);
            queue.emplace_back(&copy);
        }
        poolDictionary[pool.tag] = std::move(queue);
    }
}

SceneNode* ObjectPooler::SpawnFromPool(const std::string& tag, Vec3 position, Quat rotation) {
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end()) return nullptr;
    std::deque<Ref<SceneNode>>& queue = it->second;
    // A pool of no copies has nothing to hand out; the game never spawns from one.
    if (queue.empty()) {
        Log::Error("[ObjectPooler] The pool \"" + tag + "\" holds no objects");
        return nullptr;
    }
    Ref<SceneNode> ref = queue.front();
    queue.pop_front();
    queue.push_back(ref);
    SceneNode* copy = ref.Get();
    if (!copy) return nullptr;
    copy->SetActive(true);
    copy->SetPosition(position);
    copy->SetRotation(rotation);
    return copy;
}

} // namespace clawline
