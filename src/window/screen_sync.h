#pragma once

#include <optional>

#include "window/game_window.h"

namespace gw {

class Screen;

// Keeps the world's Screen and the window at one. In the player's own run the Screen is the window's:
// it learns the display's resolutions and the window's size and mode before the first scene loads,
// and again whenever the player changes the window. A run played from a track keeps the Screen a
// headless run has (so that its trace stays the headless one) and the window only follows it. Either
// way the window carries out what the game asks of the Screen.
class ScreenSync {
  public:
    ScreenSync(GameWindow& window, bool screenIsWindows)
        : window_(window), screenIsWindows_(screenIsWindows) {}

    void Start(Screen& screen);
    void Follow(Screen& screen);         // after each frame: the game's requests carried out
    void WindowChanged(Screen& screen);  // the player resized the window or changed its mode

  private:
    static GameWindow::Mode Asked(const Screen& screen);

    GameWindow& window_;
    bool screenIsWindows_;
    std::optional<GameWindow::Mode> applied_;  // what the window last carried out of the Screen
};

}  // namespace gw
