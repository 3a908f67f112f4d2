/*
 * Locks the note's gallery button at the start and unlocks it on interaction, after the OnInteract
 * callbacks.
 */
#include "interaction/note.h"

namespace gw {

void Note::Describe(TypeBuilder<Note>& t) {
    t.Inherit<Interactable>();
    t.Field("uiNote", &Note::uiNote);
    t.Field("text", &Note::text);
}

// The base version is not called, so its two steps are repeated here.
void Note::OnFirstFrame() {
    WarnWithoutNotes();
    TogglePromptObjects(false);
    if (UIButton* button = uiNote.Get()) button->interactable = false;
}

void Note::Interact() {
    OnInteract.Invoke();
    if (UIButton* button = uiNote.Get()) button->interactable = true;
}

}  // namespace gw
