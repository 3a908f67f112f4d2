#pragma once

#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/type_info.h"
#include "platform/ui_rect.h"

namespace gw {

// A UI text label. The text may carry <b>…</b> bold markup, which drawing honours and
// PlainText leaves out.
class TextLabel final : public Component {
  public:
    static void Describe(TypeBuilder<TextLabel>& t);

    Color color = Color::White();
    UIRect rect;

    const std::string& Text() const { return text_; }
    void SetText(const std::string& text) { text_ = text; }
    std::string PlainText() const;  // the text without its bold markers

    float FontSize() const { return fontSize_; }
    void SetFontSize(float size);  // a negative or non-finite size is refused with a warning

  private:
    std::string text_;
    float fontSize_ = 36;
};

}  // namespace gw
