#pragma once

#include <bit>
#include <cstdint>
#include <string_view>

namespace clawline {

/// 64-bit FNV-1a over the values a state hash is made of. Floats go in by their bit pattern:
/// two runs agree only when they are bit-for-bit the same, which is what a replay promises.
class Fnv1a final {
public:
    static constexpr std::uint64_t OFFSET_BASIS = 0xcbf29ce484222325ULL;
    static constexpr std::uint64_t PRIME = 0x100000001b3ULL;

    void AddBytes(const void* data, std::size_t size) {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            _value ^= bytes[i];
            _value *= PRIME;
        }
    }
    /// Little-endian whatever the machine, so hashes compare across machines.
    void AddU64(std::uint64_t v) {
        unsigned char bytes[8];
        for (int i = 0; i < 8; ++i)
            bytes[i] = static_cast<unsigned char>(v >> (8 * i));
        AddBytes(bytes, sizeof bytes);
    }
    void AddI64(std::int64_t v) { AddU64(static_cast<std::uint64_t>(v)); }
    void AddBool(bool v) { AddU64(v ? 1 : 0); }
    void AddFloat(float v) { AddU64(std::bit_cast<std::uint32_t>(v)); }
    void AddDouble(double v) { AddU64(std::bit_cast<std::uint64_t>(v)); }
    /// Length first, so "ab"+"c" and "a"+"bc" differ.
    void AddString(std::string_view s) {
        AddU64(s.size());
        AddBytes(s.data(), s.size());
    }

    std::uint64_t Value() const { return _value; }

private:
    std::uint64_t _value = OFFSET_BASIS;
};

} // namespace clawline
