/*
 * Picks the mouse's mode: an open menu wins, then a track turns Reclaim into Pointer, then lost
 * focus forces Pointer.
 */
#include "window/pointer_capture.h"

namespace gw {

void PointerCapture::Decide(PointerMode game, bool menuOpen) {
    if (menuOpen) {
        mode_ = PointerMode::Pointer;
    } else if (!playerPlays_) {
        mode_ = game == PointerMode::Look ? PointerMode::Look : PointerMode::Pointer;
    } else {
        mode_ = hasKeyboard_ ? game : PointerMode::Pointer;
    }
}

}  // namespace gw
