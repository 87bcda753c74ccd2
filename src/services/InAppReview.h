#pragma once

namespace clawline {

// Stand-in until the store review prompt lands: a request runs the store's two steps and logs
// nothing of their outcome.
class InAppReview final {
public:
    /// Asks the store for its rating prompt; returns at once.
    static void Request();
};

} // namespace clawline
