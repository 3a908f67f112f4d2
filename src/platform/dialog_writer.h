#pragma once

#include <cstddef>
#include <string>

#include "platform/component.h"
#include "platform/dialog_input.h"
#include "platform/ref.h"
#include "platform/text_label.h"
#include "platform/type_info.h"

namespace gw {

// Writes a flowchart's lines into a text label a few characters at a time. Markup tags (<b>) appear
// whole, never cut.
class DialogWriter final : public Component {
  public:
    static void Describe(TypeBuilder<DialogWriter>& t);

    float writingSpeed = 60;  // characters per second of scaled time; 0 or less writes a line at once
    Ref<TextLabel> label;     // empty: the label on the writer's own object, if any

    void Write(const std::string& text);
    void Advance(float seconds);
    void Finish();
    bool IsWriting() const { return shown_ < text_.size(); }
    const std::string& Line() const { return text_; }
    std::string Shown() const { return text_.substr(0, shown_); }
    DialogInput* Input() const { return input_.Get(); }

    void OnCreate() override;

  private:
    void ShowMore(size_t characters);

    std::string text_;
    size_t shown_ = 0;
    float pending_ = 0;  // fractions of a character carried to the next frame
    Ref<DialogInput> input_;
};

}  // namespace gw
