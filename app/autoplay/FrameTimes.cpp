/*
 * Counts frame times into buckets laid out once at construction, so a percentile walks the counts
 * up to a rank instead of sorting every frame. Each time lands either in a bucket or in the list
 * of long frames, and the total covers both, so a rank beyond the buckets always finds its place
 * in that list.
 */
#include "autoplay/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace clawline {

namespace {

/// Below a millisecond, buckets a tenth of a microsecond wide; then ten microseconds wide up
/// to a tenth of a second.
constexpr std::size_t FINE = 10'000;
constexpr double FINE_END = 1'000.0;
constexpr double COARSE_WIDTH = 10.0;
constexpr double COARSE_END = 100'000.0;
constexpr auto COARSE = static_cast<std::size_t>((COARSE_END - FINE_END) / COARSE_WIDTH);

double Tenths(double microseconds) {
    return std::round(microseconds * 10.0) / 10.0;
}

} // namespace

FrameTimes::FrameTimes() : _buckets(FINE + COARSE, 0) {}

void FrameTimes::Add(float microseconds) {
    // Zero stands first so that a NaN, which compares false, counts as zero just as a negative
    // time does.
    const double us = std::max(0.0, static_cast<double>(microseconds));
    const double rounded = Tenths(us);
    // The rounded value chooses: 999.97 becomes 1000.0, one past the last fine bucket, so it goes
    // to the first coarse one.
    if (rounded < FINE_END)
        ++_buckets[static_cast<std::size_t>(std::lround(rounded * 10.0))];
    else if (us < COARSE_END)
        ++_buckets[FINE + static_cast<std::size_t>(std::max(0.0, us - FINE_END) / COARSE_WIDTH)];
    else
        _long.push_back(static_cast<float>(us));
    ++_count;
    _max = std::max(_max, rounded);
}

void FrameTimes::Add(const std::vector<float>& microseconds) {
    for (float us : microseconds)
        Add(us);
}

void FrameTimes::Add(const FrameTimes& other) {
    for (std::size_t i = 0; i < _buckets.size(); ++i)
        _buckets[i] += other._buckets[i];
    _long.insert(_long.end(), other._long.begin(), other._long.end());
    _count += other._count;
    _max = std::max(_max, other._max);
}

double FrameTimes::Percentile(double share) const {
    if (_count == 0) return 0.0;
    auto rank = static_cast<std::uint64_t>(std::ceil(share * static_cast<double>(_count)));
    // A share of 0 still asks for the shortest frame.
    rank = std::clamp<std::uint64_t>(rank, 1, _count);
    std::uint64_t seen = 0;
    for (std::size_t i = 0; i < _buckets.size(); ++i) {
        seen += _buckets[i];
        if (seen < rank) continue;
        if (i < FINE) return static_cast<double>(i) / 10.0;
        // A coarse bucket answers with its upper edge: at least that share stayed within it.
        return std::min(_max, FINE_END + static_cast<double>(i - FINE + 1) * COARSE_WIDTH);
    }
    // Here seen is the count of all buckets: with 98 bucketed frames and 2 long ones, rank 99
    // takes index 0.
    std::vector<float> sorted = _long;
    std::sort(sorted.begin(), sorted.end());
    return Tenths(sorted[static_cast<std::size_t>(rank - seen - 1)]);
}

} // namespace clawline
