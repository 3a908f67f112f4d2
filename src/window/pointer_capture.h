#pragma once

#include "window/pointer_mode.h"

namespace gw {

// Who has the mouse in the window, and whether the window holds it. The pause menu has it while it is
// open. While a track plays the mouse is nobody's, and the view only shows whether the game looks.
// Otherwise the game has it while the window has the desktop's keyboard, and it only points while the
// window has not. The window holds and hides the pointer only while the player looks with it.
class PointerCapture {
  public:
    explicit PointerCapture(bool playerPlays) : playerPlays_(playerPlays) {}

    void KeyboardLost() { hasKeyboard_ = false; }
    void KeyboardGained() { hasKeyboard_ = true; }
    // Again whenever the game's wish, the menu or the keyboard's focus may have changed.
    void Decide(PointerMode game, bool menuOpen);

    PointerMode Mode() const { return mode_; }
    bool Holds() const { return playerPlays_ && mode_ == PointerMode::Look; }

  private:
    bool playerPlays_;         // the keyboard and mouse play, rather than a track
    bool hasKeyboard_ = true;  // the window has the desktop's input focus
    PointerMode mode_ = PointerMode::Pointer;
};

}  // namespace gw
