#pragma once

namespace clawline {

/// How rare a skin is; also the index of the skin's group in the shop.
enum class Rarity {
    Common = 0,
    Rare = 1,
    Epic = 2,
};

} // namespace clawline
