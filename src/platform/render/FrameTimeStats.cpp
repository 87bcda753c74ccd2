/*
 * Sorts a fresh copy of the samples for each median or percentile, so the recorded order stays as
 * it was and every query costs a full sort.
 */
#include "platform/render/FrameTimeStats.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>

namespace clawline {

double FrameTimeStats::Median() const {
    if (_samples.empty()) return 0.0;
    std::vector<double> sorted = _samples;
    std::sort(sorted.begin(), sorted.end());
    std::size_t n = sorted.size();
    // Samples 10, 12, 16 and 40 give (12 + 16) / 2 = 14.
    return n % 2 == 1 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) * 0.5;
}

double FrameTimeStats::Percentile(double p) const {
    if (_samples.empty()) return 0.0;
    std::vector<double> sorted = _samples;
    std::sort(sorted.begin(), sorted.end());
    // Ranks count from 1: p 99 of 150 samples is ceil(148.5) = 149, so index 148. p 0 gives rank
    // 0, which is taken as index 0.
    double rank = std::ceil(std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(sorted.size()));
    std::size_t index = rank < 1.0 ? 0 : static_cast<std::size_t>(rank) - 1;
    return sorted[std::min(index, sorted.size() - 1)];
}

std::string FrameTimeStats::Summary() const {
    return fmt::format("frame time median {:.2f} ms p99 {:.2f} ms over {} frames", Median(),
                       Percentile(99.0), Count());
}

} // namespace clawline
