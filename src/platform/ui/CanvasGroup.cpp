#include "platform/ui/CanvasGroup.h"

#include "platform/ui/UIChanges.h"

namespace clawline {

// Its fields are plain, so the interface compares them instead of being told of changes.
CanvasGroup::CanvasGroup() {
    UIChanges::Track(*this);
}

CanvasGroup::~CanvasGroup() {
    UIChanges::Untrack(*this);
}

} // namespace clawline
