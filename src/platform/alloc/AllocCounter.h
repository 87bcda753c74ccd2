#pragma once

#include <cstdint>

namespace clawline {

/// Counts heap allocations made through global operator new. Only programs link the library
/// that defines it (tests, benchmarks, the game's executable): it replaces the global
/// allocation operators, which a library must not do to whoever links it.
class AllocCounter final {
public:
    static bool Available();
    /// Every thread's allocations since the start.
    static std::uint64_t Count();
    /// The calling thread's allocations since it started.
    static std::uint64_t ThisThread();
};

/// Allocations made between construction and Elapsed(), by every thread.
class AllocSpan final {
public:
    AllocSpan() : _start(AllocCounter::Count()) {}
    std::uint64_t Elapsed() const { return AllocCounter::Count() - _start; }

private:
    std::uint64_t _start;
};

/// Allocations the constructing thread made between construction and Elapsed().
class ThreadAllocSpan final {
public:
    ThreadAllocSpan() : _start(AllocCounter::ThisThread()) {}
    std::uint64_t Elapsed() const { return AllocCounter::ThisThread() - _start; }

private:
    std::uint64_t _start;
};

} // namespace clawline
