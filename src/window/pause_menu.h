#pragma once

#include "window/window_preferences.h"

struct ImFont;

namespace gw {

// The window's own menu, over a world whose time stands still while it is open: Resume, the window's
// settings (mouse sensitivity, invert look, volume, full screen), Back to title and Quit. Mouse and
// keyboard both work it (arrows or Tab, Return or Space); Escape resumes.
class PauseMenu {
  public:
    enum class Choice { Stay, Resume, BackToTitle, Quit };

    bool IsOpen() const { return open_; }
    void Open();
    void Close();

    // Inside an ImGui frame: draws the menu, changes `preferences` and `fullScreen` as the player sets
    // them, and says what was chosen.
    Choice Draw(WindowPreferences& preferences, bool& fullScreen, ImFont* font);

  private:
    bool open_ = false;
    bool justOpened_ = false;  // its first button takes the keyboard's focus
};

}  // namespace gw
