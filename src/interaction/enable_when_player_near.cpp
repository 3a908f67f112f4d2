/*
 * One loop over objectsToEnable serves creation, entry and exit; only colliders on objects tagged
 * "Player" switch the list afterwards, and empty references are skipped.
 */
#include "interaction/enable_when_player_near.h"

namespace gw {

void EnableWhenPlayerNear::Describe(TypeBuilder<EnableWhenPlayerNear>& t) {
    t.Field("objectsToEnable", &EnableWhenPlayerNear::objectsToEnable);
}

void EnableWhenPlayerNear::OnCreate() {
    SetObjectsActive(false);
}

void EnableWhenPlayerNear::OnTriggerEntered(Collider& other) {
    if (other.GetObject().CompareTag("Player")) SetObjectsActive(true);
}

void EnableWhenPlayerNear::OnTriggerExited(Collider& other) {
    // Entries are not counted, so the first tagged exit switches the objects off.
    if (other.GetObject().CompareTag("Player")) SetObjectsActive(false);
}

void EnableWhenPlayerNear::SetObjectsActive(bool active) {
    for (const Ref<SceneObject>& object : objectsToEnable)
        if (SceneObject* target = object.Get()) target->SetActive(active);
}

}  // namespace gw
