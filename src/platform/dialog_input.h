#pragma once

#include "platform/component.h"
#include "platform/type_info.h"

namespace gw {

// The player's "go on" for dialogue: told that the player clicked, it lets a say that is writing
// finish at once, or one that waits for a click end.
class DialogInput final : public Component {
  public:
    static void Describe(TypeBuilder<DialogInput>& t);

    void Clicked();
    bool ConsumeClick();  // true once per click told
    void ClearClicks() { clicked_ = false; }

  private:
    bool clicked_ = false;
};

}  // namespace gw
