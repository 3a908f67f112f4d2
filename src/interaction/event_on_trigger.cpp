/*
 * Keeps one list element per accepted entry and runs the callbacks as the list changes. Entry
 * filters by tag, while exit goes by the list alone. The list is updated before the callbacks run,
 * so they read the new OccupantCount.
 */
#include "interaction/event_on_trigger.h"

#include <algorithm>

#include "platform/scene_object.h"

namespace gw {

void EventOnTrigger::Describe(TypeBuilder<EventOnTrigger>& t) {
    t.Field("triggerTags", &EventOnTrigger::triggerTags);
    t.Field("TriggerEntered", &EventOnTrigger::TriggerEntered);
    t.Field("TriggerExited", &EventOnTrigger::TriggerExited);
    t.Field("TriggerEmpty", &EventOnTrigger::TriggerEmpty);
}

void EventOnTrigger::OnTriggerEntered(Collider& other) {
    const std::string& tag = other.GetObject().Tag();
    // The match is exact, and an empty triggerTags accepts nobody.
    if (std::find(triggerTags.begin(), triggerTags.end(), tag) == triggerTags.end()) return;
    currentOccupants.emplace_back(other.GetTransform());
    TriggerEntered.Invoke();
}

void EventOnTrigger::OnTriggerExited(Collider& other) {
    // The tag is not asked again: whoever was counted on entry is let out.
    const Ref<Transform> leaving(other.GetTransform());
    const auto counted = std::find(currentOccupants.begin(), currentOccupants.end(), leaving);
    if (counted == currentOccupants.end()) return;
    // One element goes per exit: after two entries of the same transform, TriggerEmpty waits for
    // the second exit.
    currentOccupants.erase(counted);
    TriggerExited.Invoke();
    if (currentOccupants.empty()) TriggerEmpty.Invoke();
}

}  // namespace gw
