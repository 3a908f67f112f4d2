/*
 * Derives the mouse's mode afresh from the world's first-person controllers on each call, keeping
 * no state between calls.
 */
#include "window/pointer_mode.h"

#include "platform/first_person_controller.h"
#include "platform/world.h"

namespace gw {

PointerMode PointerModeOf(const World& world) {
    for (const FirstPersonController* controller : world.FindAll<FirstPersonController>()) {
        if (!controller->IsActiveAndEnabled() || controller->controllerPauseState ||
            !controller->lockAndHideCursor)
            continue;
        // The first controller that qualifies decides; later ones are not looked at.
        const Screen& screen = world.GetScreen();
        return screen.CursorLockState() == CursorLock::Locked ? PointerMode::Look : PointerMode::Reclaim;
    }
    return PointerMode::Pointer;
}

}  // namespace gw
