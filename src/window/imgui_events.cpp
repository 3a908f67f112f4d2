/*
 * Passes queued window events to ImGui in arrival order, stopping early at a second change of one
 * key.
 */
#include "window/imgui_events.h"

#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <vector>

namespace gw {

void ImGuiEvents::Deliver() {
    std::vector<SDL_Scancode> changed;
    while (!pending_.empty()) {
        const SDL_Event& event = pending_.front();
        if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
            const SDL_Scancode key = event.key.keysym.scancode;
            // Returning before the pop keeps this event at the front for the next call.
            if (std::find(changed.begin(), changed.end(), key) != changed.end()) return;
            changed.push_back(key);
        }
        ImGui_ImplSDL2_ProcessEvent(&event);
        pending_.pop_front();
    }
}

}  // namespace gw
