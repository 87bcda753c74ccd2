#pragma once

#include <cstdint>
#include <map>
#include <vector>

namespace clawline {

/// Frame times of a run for its percentiles, kept as a count per tenth of a microsecond — the
/// precision the report prints them at, so the figures are those of the exact times rounded
/// (rounding keeps the order). The memory follows how spread the times are, not how many
/// frames there were: a long run does not grow it.
class FrameTimes final {
public:
    void Add(float microseconds, std::uint32_t times = 1);
    void Add(const std::vector<float>& microseconds);
    void Add(const FrameTimes& other);

    std::uint64_t Count() const { return _count; }
    /// The nearest-rank percentile: the least time at least `share` of the frames stayed
    /// within; 0 with no frames.
    double Percentile(double share) const;
    double Max() const;

private:
    std::map<std::uint32_t, std::uint64_t> _tenths;
    std::uint64_t _count = 0;
};

} // namespace clawline
