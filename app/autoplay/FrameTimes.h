#pragma once

#include <cstdint>
#include <vector>

namespace clawline {

/// Frame times of a run for its percentiles, kept as counts in fixed buckets: a tenth of a
/// microsecond wide below a millisecond (the precision the report prints), ten microseconds
/// wide up to a tenth of a second, and the rare longer frame kept as it is. The room is taken
/// once: however long the run, and however spread its times (a sanitizer build's frames range
/// over milliseconds), it does not grow but for those rare long frames.
class FrameTimes final {
public:
    FrameTimes();

    void Add(float microseconds);
    void Add(const std::vector<float>& microseconds);
    void Add(const FrameTimes& other);

    std::uint64_t Count() const { return _count; }
    /// The nearest-rank percentile: the least time at least `share` of the frames stayed
    /// within, to the width of its bucket; 0 with no frames.
    double Percentile(double share) const;
    /// The longest frame, to a tenth of a microsecond.
    double Max() const { return _max; }

private:
    std::vector<std::uint32_t> _buckets;
    std::vector<float> _long;
    std::uint64_t _count = 0;
    double _max = 0;
};

} // namespace clawline
