#pragma once

#include "platform/core/ColorRGBA.h"
#include "platform/ui/UITexture.h"

#include <memory>
#include <string>
#include <vector>

namespace clawline {

/// An ad for one of the publisher's other small games. The simulated ad network has no
/// advertisers to ask, so it shows these; each poster is painted in code, once per run.
struct HouseAd {
    std::string Title;
    std::string Tagline;
    /// The call-to-action button's colour, picked to stand out on the poster.
    ColorRGBA Accent;
    /// Behind the poster, filling the rest of the screen.
    ColorRGBA Backdrop;

    /// Every house ad, in a fixed order (the network draws one by index).
    static const std::vector<HouseAd>& Catalogue();
    /// The poster: POSTER_WIDTH x POSTER_HEIGHT pixels, painted on first use and kept.
    std::shared_ptr<const UITexture> Poster() const;

    static constexpr int POSTER_WIDTH = 240;
    static constexpr int POSTER_HEIGHT = 400;
};

} // namespace clawline
