#pragma once

namespace clawline {

// Stand-in until the store review prompt lands: a request is dropped.
class InAppReview final {
public:
    static void Request() {}
};

} // namespace clawline
