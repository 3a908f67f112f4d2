/*
 * Reveals dialog text gradually in a label. Write starts a text, Advance adds characters as time
 * passes and Finish shows the rest; all three go through ShowMore, which moves shown_ forward and
 * updates the label.
 */
#include "platform/dialog_writer.h"

#include <algorithm>
#include <cmath>

#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void DialogWriter::Describe(TypeBuilder<DialogWriter>& t) {
    t.Requires<DialogInput>();
    t.Field("writingSpeed", &DialogWriter::writingSpeed);
    t.Field("label", &DialogWriter::label);
    t.Field("speaker", &DialogWriter::speaker);
}

void DialogWriter::OnCreate() {
    if (!label) label = Get<TextLabel>();
    input_ = Get<DialogInput>();
}

void DialogWriter::Write(const std::string& text) {
    text_ = text;
    shown_ = 0;
    pending_ = 0;
    awaitingClick_ = false;
    // Written as a negation so that NaN, like zero or less, shows the text at once.
    if (!(writingSpeed > 0)) {
        Finish();
        return;
    }
    // Replaces the previous text in the label straight away, before any time has passed.
    ShowMore(0);
}

void DialogWriter::Advance(float seconds) {
    if (!IsWriting()) return;
    pending_ += std::max(0.0f, seconds) * writingSpeed;
    const float whole = std::floor(pending_);
    // The fraction is kept for the next call: at 30 characters a second, steps of 0.05 seconds
    // show 1, then 2.
    pending_ -= whole;
    ShowMore(size_t(whole));
}

void DialogWriter::Finish() {
    ShowMore(text_.size());
}

void DialogWriter::ShowMore(size_t characters) {
    for (size_t n = 0; shown_ < text_.size();) {
        if (text_[shown_] == '<') {  // a tag costs nothing and is shown whole
            const size_t close = text_.find('>', shown_);
            if (close != std::string::npos) {
                shown_ = close + 1;
                continue;
            }
        }
        // Checked after the tag test, so tags following the last character come along: for
        // "<b>Hi</b>", 1 gives "<b>H" and 2 gives the whole text.
        if (n == characters) break;
        ++shown_;
        ++n;
    }
    if (TextLabel* target = label.Get()) target->SetText(Shown());
    if (!IsWriting()) doneAt_ = GetWorld().GetTime().now;
}

void DialogWriter::SetAwaitingClick(bool awaiting) {
    awaitingClick_ = awaiting;
    if (!awaiting) doneAt_ = GetWorld().GetTime().now;
}

}  // namespace gw
