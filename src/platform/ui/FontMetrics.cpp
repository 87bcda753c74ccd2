/*
 * Holds the one process-wide set of font metrics, falling back to fixed-advance metrics while none
 * is installed, and counts installs so that kept layouts can be recognised as stale.
 */
#include "platform/ui/FontMetrics.h"

#include "platform/ui/FixedAdvanceFontMetrics.h"

namespace clawline {

namespace {
std::shared_ptr<const FontMetrics>& Installed() {
    static std::shared_ptr<const FontMetrics> metrics;
    return metrics;
}
std::uint64_t& InstallCount() {
    static std::uint64_t count = 1;
    return count;
}
} // namespace

const FontMetrics& FontMetrics::Current() {
    static const FixedAdvanceFontMetrics fallback;
    const auto& installed = Installed();
    return installed ? *installed : fallback;
}

void FontMetrics::Install(std::shared_ptr<const FontMetrics> metrics) {
    Installed() = std::move(metrics);
    // Counted even when null restores the default, since that changes measurements too.
    ++InstallCount();
}

std::uint64_t FontMetrics::Generation() {
    return InstallCount();
}

} // namespace clawline
