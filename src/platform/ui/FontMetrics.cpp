/*
 * Holds the shared font metrics, with a built-in fallback while none are installed.
 */
#include "platform/ui/FontMetrics.h"

#include "platform/ui/FixedAdvanceFontMetrics.h"

namespace clawline {

namespace {
std::shared_ptr<const FontMetrics>& Installed() {
    static std::shared_ptr<const FontMetrics> metrics;
    return metrics;
}
} // namespace

const FontMetrics& FontMetrics::Current() {
    static const FixedAdvanceFontMetrics fallback;
    const auto& installed = Installed();
    return installed ? *installed : fallback;
}

// Do not keep a reference from Current across this call: the replaced metrics may be destroyed.
void FontMetrics::Install(std::shared_ptr<const FontMetrics> metrics) {
    Installed() = std::move(metrics);
}

} // namespace clawline
