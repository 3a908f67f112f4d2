#pragma once

namespace gw {

class World;

// What the mouse does in the window.
enum class PointerMode {
    Look,     // a running first-person controller holds the cursor: the mouse turns the player, the left
              // button is "Fire1", the crosshair shows
    Reclaim,  // such a controller runs but the game let the cursor go: the pointer shows, and a click in
              // the view takes it back for looking, reaching nothing else
    Pointer,  // no controller holds the cursor (none, paused, switched off): the mouse points at the UI
};

// The mode the game's state asks for: a running, switched-on first-person controller that locks and
// hides the cursor looks while the cursor is locked, and reclaims it while it is not.
PointerMode PointerModeOf(const World& world);

}  // namespace gw
