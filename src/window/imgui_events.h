#pragma once

#include <SDL2/SDL.h>

#include <deque>

namespace gw {

// Hands the window's events to ImGui, whose keyboard is a state read once a frame: a key pressed and let
// go between two frames would never be seen down. A key's second change in one frame waits for the
// next, with everything after it, so that ImGui meets every press.
class ImGuiEvents {
  public:
    void Push(const SDL_Event& event) { pending_.push_back(event); }
    void Deliver();  // once a frame, before ImGui's

  private:
    std::deque<SDL_Event> pending_;
};

}  // namespace gw
