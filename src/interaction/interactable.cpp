/*
 * Lets a body in range trigger an interaction with key E. The trigger callbacks maintain
 * interactorInRange and the prompts; OnFrame reads that flag, checks the note gallery and calls
 * HandleInteractInput, which runs Interact and then DoAfterInteraction. The operations registered
 * in Describe enter at HandleInteractInput or later, past the key, range and gallery checks.
 */
#include "interaction/interactable.h"

#include <algorithm>

#include "interaction/note_ui_functions.h"
#include "platform/world.h"

namespace gw {

void Interactable::Describe(TypeBuilder<Interactable>& t) {
    t.Field("interactorTags", &Interactable::interactorTags);
    t.Field("interactPromptObjects", &Interactable::interactPromptObjects);
    t.Field("AfterInteraction", &Interactable::AfterInteraction);
    t.Field("OnInteract", &Interactable::OnInteract);
    t.Field("notes", &Interactable::notes);
    t.Op("HandleInteractInput", &Interactable::HandleInteractInput);
    t.Op("Force Interaction", &Interactable::HandleInteractInput);
    t.Op("Interact", &Interactable::Interact);
    t.Op("DoAfterInteraction", &Interactable::DoAfterInteraction);
}

void Interactable::OnFirstFrame() {
    WarnWithoutNotes();
    TogglePromptObjects(false);
}

void Interactable::WarnWithoutNotes() {
    if (!notes)
        GetWorld().GetLog().Warning(
            GetObject().Path() + " has no note UI (notes): the note gallery does not block its interaction");
}

void Interactable::OnFrame() {
    if (!GetWorld().GetInput().GetKeyDown(Key::E)) return;
    if (!interactorInRange) return;
    const NoteUIFunctions* ui = notes.Get();
    // Without a note UI the gallery counts as closed and the interaction goes ahead.
    if (ui != nullptr && ui->notesActive) return;
    HandleInteractInput();
}

void Interactable::OnTriggerEntered(Collider& other) {
    const std::string& tag = other.GetObject().Tag();
    // An empty interactorTags accepts nobody, so the prompts then never show through this path.
    if (std::find(interactorTags.begin(), interactorTags.end(), tag) == interactorTags.end()) return;
    interactorInRange = true;
    lastColliderInRange = other;
    TogglePromptObjects(true);
}

void Interactable::OnTriggerExited(Collider& other) {
    // The last collider to enter decides: if A enters and then B, the exit of A is ignored and the
    // exit of B ends the range.
    if (lastColliderInRange.Get() != &other) return;
    interactorInRange = false;
    TogglePromptObjects(false);
}

void Interactable::HandleInteractInput() {
    Interact();
    // The after-step comes last because it may disable or destroy the object whose OnInteract
    // callbacks have to run first.
    DoAfterInteraction();
}

void Interactable::Interact() {
    OnInteract.Invoke();
}

void Interactable::DoAfterInteraction() {
    switch (AfterInteraction) {
        case AfterInteractionMode::DoNothing:
            break;
        case AfterInteractionMode::DisableSceneObject:
            GetObject().SetActive(false);
            break;
        case AfterInteractionMode::DisableScript:
            SetEnabled(false);
            break;
        case AfterInteractionMode::Destroy:
            GetWorld().Destroy(GetObject());
            break;
    }
}

void Interactable::TogglePromptObjects(bool enabled) {
    for (const Ref<SceneObject>& prompt : interactPromptObjects)
        if (SceneObject* object = prompt.Get()) object->SetActive(enabled);
}

}  // namespace gw
