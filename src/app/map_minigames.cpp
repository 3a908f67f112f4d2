/*
 * Joins an event's NPC and target into one label, with no trailing space when the target is empty.
 */
#include "app/map_minigames.h"

namespace gw {

std::string MinigameEventText(const RunTrace::Event& event) {
    if (event.kind == "eliminated") return event.npc + " eliminated";
    return event.target.empty() ? event.npc : event.npc + " " + event.target;
}

}  // namespace gw
