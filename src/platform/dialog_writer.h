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
    std::string speaker;      // who says its lines, shown with them; empty: nobody named

    void Write(const std::string& text);
    void Advance(float seconds);
    void Finish();
    bool IsWriting() const { return shown_ < text_.size(); }
    const std::string& Line() const { return text_; }
    std::string Shown() const { return text_.substr(0, shown_); }
    DialogInput* Input() const { return input_.Get(); }
    // Whether the line written waits for the player's "go on"; a new line starts without waiting.
    bool AwaitingClick() const { return awaitingClick_; }
    void SetAwaitingClick(bool awaiting);
    // The game time at which the line was last done with: written whole and not waited on. A window
    // lets a dialogue box linger a while after it.
    float DoneAt() const { return doneAt_; }

    void OnCreate() override;

  private:
    void ShowMore(size_t characters);

    std::string text_;
    size_t shown_ = 0;
    float pending_ = 0;  // fractions of a character carried to the next frame
    bool awaitingClick_ = false;
    float doneAt_ = 0;
    Ref<DialogInput> input_;
};

}  // namespace gw
