#pragma once

#include <cstdint>

namespace clawline {

/// A set of the 32 node layers, for queries and the collision matrix.
struct LayerMask {
    std::uint32_t Bits = ~0u;

    static constexpr LayerMask All() { return {~0u}; }
    static constexpr LayerMask None() { return {0u}; }
    static constexpr LayerMask Of(int layer) { return {1u << layer}; }
    static constexpr LayerMask AllBut(int layer) { return {~(1u << layer)}; }

    constexpr bool Contains(int layer) const { return (Bits >> layer) & 1u; }
    constexpr LayerMask With(int layer) const { return {Bits | (1u << layer)}; }
    constexpr LayerMask Without(int layer) const { return {Bits & ~(1u << layer)}; }
    constexpr LayerMask operator|(LayerMask other) const { return {Bits | other.Bits}; }
    constexpr LayerMask operator&(LayerMask other) const { return {Bits & other.Bits}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

/// Whether a query sees trigger shapes.
enum class QueryTriggers { Collide, Ignore };

} // namespace clawline
