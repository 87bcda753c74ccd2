#include "ads/CrossPromoUI.h"

namespace clawline {

void CrossPromoUI::Show() {
    Calls().Record("Show");
}

void CrossPromoUI::Hide() {
    Calls().Record("Hide");
}

CallRecorder& CrossPromoUI::Calls() {
    static CallRecorder calls;
    return calls;
}

} // namespace clawline
