#include "autoplay/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace clawline {

void FrameTimes::Add(float microseconds, std::uint32_t times) {
    auto tenths = static_cast<std::uint32_t>(
        std::lround(std::max(0.0, static_cast<double>(microseconds)) * 10.0));
    _tenths[tenths] += times;
    _count += times;
}

void FrameTimes::Add(const std::vector<float>& microseconds) {
    for (float us : microseconds)
        Add(us);
}

void FrameTimes::Add(const FrameTimes& other) {
    for (const auto& [tenths, times] : other._tenths)
        _tenths[tenths] += times;
    _count += other._count;
}

double FrameTimes::Percentile(double share) const {
    if (_count == 0) return 0.0;
    auto rank = static_cast<std::uint64_t>(std::ceil(share * static_cast<double>(_count)));
    rank = std::clamp<std::uint64_t>(rank, 1, _count);
    std::uint64_t seen = 0;
    for (const auto& [tenths, times] : _tenths) {
        seen += times;
        if (seen >= rank) return static_cast<double>(tenths) / 10.0;
    }
    return Max();
}

double FrameTimes::Max() const {
    return _tenths.empty() ? 0.0 : static_cast<double>(_tenths.rbegin()->first) / 10.0;
}

} // namespace clawline
