/*
 * Remembers a click until ConsumeClick takes it; several clicks before that count as one.
 */
#include "platform/dialog_input.h"

namespace gw {

void DialogInput::Describe(TypeBuilder<DialogInput>& t) {
    t.Op("Clicked", &DialogInput::Clicked);
}

void DialogInput::Clicked() {
    clicked_ = true;
}

bool DialogInput::ConsumeClick() {
    const bool was = clicked_;
    clicked_ = false;
    return was;
}

}  // namespace gw
