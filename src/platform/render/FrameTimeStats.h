#pragma once

#include <string>
#include <vector>

namespace clawline {

/// Frame times of a windowed run, summarised as the renderer benchmark reports them.
class FrameTimeStats final {
public:
    void Add(double milliseconds) { _samples.push_back(milliseconds); }
    int Count() const { return static_cast<int>(_samples.size()); }
    /// Middle value (the mean of the two middle ones for an even count); 0 when empty.
    double Median() const;
    /// Nearest-rank percentile, p in 0..100; 0 when empty.
    double Percentile(double p) const;
    /// "frame time median X ms p99 Y ms over N frames".
    std::string Summary() const;

private:
    std::vector<double> _samples;
};

} // namespace clawline
