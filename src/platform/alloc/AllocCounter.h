#pragma once

#include <cstdint>

namespace clawline {

/// Counts heap allocations made through global operator new. Only test and benchmark programs
/// link the library that defines it (it replaces the global allocation operators).
class AllocCounter final {
public:
    static bool Available();
    static std::uint64_t Count();
};

/// Allocations made between construction and Elapsed().
class AllocSpan final {
public:
    AllocSpan() : _start(AllocCounter::Count()) {}
    std::uint64_t Elapsed() const { return AllocCounter::Count() - _start; }

private:
    std::uint64_t _start;
};

} // namespace clawline
