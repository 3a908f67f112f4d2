/*
 * Registers a label's text, size, colour and rectangle with the type system, strips bold tags on
 * request and checks new font sizes.
 */
#include "platform/text_label.h"

#include <fmt/format.h>

#include <cmath>
#include <string_view>

#include "platform/world.h"

namespace gw {

void TextLabel::Describe(TypeBuilder<TextLabel>& t) {
    t.Traced();  // countdowns and messages show in run traces
    t.Property("text", &TextLabel::Text, &TextLabel::SetText);
    t.Property("fontSize", &TextLabel::FontSize, &TextLabel::SetFontSize);
    t.Field("color", &TextLabel::color);
    t.Field("rect", &TextLabel::rect);
    t.Op("SetText", &TextLabel::SetText, {Arg("text")});
}

// Copies byte by byte, so UTF-8 passes through unchanged. Only the exact lowercase bold tags go,
// paired or not; other markup stays in the result.
std::string TextLabel::PlainText() const {
    std::string plain;
    plain.reserve(text_.size());
    std::string_view rest = text_;
    while (!rest.empty()) {
        if (rest.starts_with("<b>")) {
            rest.remove_prefix(3);
        } else if (rest.starts_with("</b>")) {
            rest.remove_prefix(4);
        } else {
            plain += rest.front();
            rest.remove_prefix(1);
        }
    }
    return plain;
}

void TextLabel::SetFontSize(float size) {
    // Zero passes. The finite test is needed because NaN and positive infinity both fail size < 0
    // and would get in.
    if (!std::isfinite(size) || size < 0) {
        GetWorld().GetLog().Warning(
            fmt::format("TextLabel on '{}' refuses font size {}; it stays {}", Name(), size, fontSize_));
        return;
    }
    fontSize_ = size;
}

}  // namespace gw
