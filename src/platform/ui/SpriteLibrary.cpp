/*
 * Looks names up in one shared map and paints a missing picture on demand, keeping the result. Get
 * and Has use the same lookup, so Has may paint too, and a picture registered before its first use
 * takes the place of the painted one.
 */
#include "platform/ui/SpriteLibrary.h"

#include "platform/core/Log.h"
#include "platform/ui/ProceduralSprites.h"

#include <map>

namespace clawline {

namespace {
std::map<std::string, Sprite, std::less<>>& Cache() {
    static std::map<std::string, Sprite, std::less<>> cache;
    return cache;
}

const Sprite* Find(std::string_view name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) return &it->second;
    std::shared_ptr<UITexture> texture = ProceduralSprites::Make(name);
    // A failure is not remembered, so each request for an unknown name asks the painter again.
    if (!texture) return nullptr;
    Sprite sprite = Sprite::FromTexture(std::string(name), std::move(texture),
                                        ProceduralSprites::BorderOf(name));
    return &cache.emplace(std::string(name), std::move(sprite)).first->second;
}
} // namespace

Sprite SpriteLibrary::Get(std::string_view name) {
    if (const Sprite* sprite = Find(name)) return *sprite;
    Log::Warningf("Unknown sprite '{}': drawing it plain white", name);
    return *Find(WHITE);
}

bool SpriteLibrary::Has(std::string_view name) {
    return Find(name) != nullptr;
}

void SpriteLibrary::Register(Sprite sprite) {
    // Copied out first, because the sprite is moved from in the same call that needs its name.
    std::string name = sprite.Name;
    Cache().insert_or_assign(std::move(name), std::move(sprite));
}

Sprite SpriteLibrary::InlineSprite(int index) {
    if (index == 0) return Get(COIN);
    return {};
}

void SpriteLibrary::Clear() {
    Cache().clear();
}

} // namespace clawline
