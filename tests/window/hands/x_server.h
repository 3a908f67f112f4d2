#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math.h"

namespace gw {

// An X server of a test's own (Xvfb, 1280 x 720), and a connection to it that sends real input events
// through the XTEST extension, as a person's keyboard and mouse would, and looks at its screen.
class XServer {
  public:
    static constexpr int kWidth = 1280, kHeight = 720;

    // Null, with the reason, when Xvfb or its XTEST extension is missing.
    static std::unique_ptr<XServer> Start(std::string& error);
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    const std::string& Display() const { return display_; }  // ":N", for the programs started on it

    // Waits for a window of that name and gives it the keyboard; false when none comes in time.
    bool FocusWindow(const std::string& name, std::chrono::milliseconds patience);
    void FocusAway();  // the keyboard to the bare desktop, as when the player turns to another program

    void Key(const std::string& keysym);  // pressed and let go, as a tap: "Escape", "Return", "e"
    void KeyDown(const std::string& keysym);
    void KeyUp(const std::string& keysym);
    void MoveTo(int x, int y);  // the pointer to a point of the screen
    void MoveBy(int dx, int dy);
    void Click(int x, int y);  // the left button, pressed and let go there

    // Whether a program holds the pointer (as a window does that looks with the mouse).
    bool PointerHeld();

    // The screen's pixels, rows from the top, red, green and blue a byte each.
    struct Picture {
        int width = 0, height = 0;
        std::vector<uint8_t> rgb;
        Color At(int x, int y) const;
    };
    Picture Grab();

  private:
    XServer(int pid, std::string display, void* connection);
    unsigned Keycode(const std::string& keysym);
    void Sync();

    int pid_;
    std::string display_;
    void* connection_;  // the Xlib Display, kept out of the tests' sight
};

}  // namespace gw
