#pragma once

namespace clawline {

/// Which parts of a skin a colour from the table tints.
enum class ColorType {
    /// Nothing; the shop hides its colour button.
    None = 0,
    ChainOnly = 1,
    ClawOnly = 2,
    Both = 3,
};

} // namespace clawline
