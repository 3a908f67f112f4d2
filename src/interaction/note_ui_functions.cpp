/*
 * Shows and hides the note gallery and moves a popup holding one note's text. Key C and both
 * gallery operations meet in SetGalleryVisibility, which also hides the popup and sets the
 * player's pause. SetNoteVisibility places the popup at once, while AnimateNote slides it over
 * several frames through MoveNote. Both cancel a running slide first, so that two movements never
 * compete for the popup.
 */
#include "interaction/note_ui_functions.h"

#include <algorithm>
#include <limits>

#include "interaction/code_note.h"
#include "interaction/note.h"
#include "platform/ad_bridge.h"
#include "platform/world.h"

namespace gw {

void NoteUIFunctions::Describe(TypeBuilder<NoteUIFunctions>& t) {
    t.Field("noteGallery", &NoteUIFunctions::noteGallery);
    t.Field("noteGalleryIcon", &NoteUIFunctions::noteGalleryIcon);
    t.Field("noteDisplayMover", &NoteUIFunctions::noteDisplayMover);
    t.Field("noteReturnButton", &NoteUIFunctions::noteReturnButton);
    t.Field("noteText", &NoteUIFunctions::noteText);
    t.Field("noteShowPosition", &NoteUIFunctions::noteShowPosition);
    t.Field("noteHidePosition", &NoteUIFunctions::noteHidePosition);
    t.Field("noteShowTime", &NoteUIFunctions::noteShowTime).Min(0);
    t.Field("noteHideTime", &NoteUIFunctions::noteHideTime).Min(0);
    t.Field("notesActive", &NoteUIFunctions::notesActive);
    t.Op("SetGalleryVisibility", &NoteUIFunctions::SetGalleryVisibility, {Arg("visible")});
    t.Op("ToggleGalleryVisibility", &NoteUIFunctions::ToggleGalleryVisibility);
    t.Op("SetNoteText", &NoteUIFunctions::SetNoteText, {Arg("textToDisplay")});
    // Both overloads are registered under one name; the cast is needed because the address of an
    // overloaded method is ambiguous by itself.
    t.Op("SetNoteTextFromNote",
         static_cast<void (NoteUIFunctions::*)(Ref<Note>)>(&NoteUIFunctions::SetNoteTextFromNote),
         {Arg("note")});
    t.Op("SetNoteTextFromNote",
         static_cast<void (NoteUIFunctions::*)(Ref<CodeNote>)>(&NoteUIFunctions::SetNoteTextFromNote),
         {Arg("codeNote")});
    t.Op("SetNoteVisibility", &NoteUIFunctions::SetNoteVisibility, {Arg("visible")});
    t.Op("AnimateNote", &NoteUIFunctions::AnimateNote, {Arg("visible")});
}

void NoteUIFunctions::OnFirstFrame() {
    // Looked up before SetGalleryVisibility below, which would otherwise have no controller to
    // unpause.
    playerController = GetWorld().FindFirst<FirstPersonController>();
    if (!playerController)
        GetWorld().GetLog().Warning(
            GetObject().Path() +
            " found no FirstPersonController: the note gallery does not pause the player");
    SetGalleryVisibility(false);
    if (Transform* popup = noteDisplayMover.Get()) popup->SetLocalPosition(noteHidePosition);
}

void NoteUIFunctions::OnFrame() {
    if (!GetWorld().GetInput().GetKeyDown(Key::C)) return;
    if (AdBridge* ads = GetWorld().GetService<AdBridge>()) ads->ShowNative();
    SetGalleryVisibility(!galleryVisible);
    // Interactables read this flag to hold back key E; it is flipped here and not in
    // SetGalleryVisibility.
    notesActive = !notesActive;
}

void NoteUIFunctions::SetGalleryVisibility(bool visible) {
    if (SceneObject* gallery = noteGallery.Get()) gallery->SetActive(visible);
    if (SceneObject* icon = noteGalleryIcon.Get()) icon->SetActive(!visible);
    galleryVisible = visible;
    // Runs on opening as well as on closing, so the gallery never appears with the previous note
    // still up.
    SetNoteVisibility(false);
    if (FirstPersonController* controller = playerController.Get()) {
        // ControllerPause flips the flag back: the controller ends paused exactly while the gallery shows,
        // and it is the one that shows the cursor.
        controller->controllerPauseState = !visible;
        controller->ControllerPause();
    }
}

void NoteUIFunctions::ToggleGalleryVisibility() {
    SetGalleryVisibility(!galleryVisible);
}

void NoteUIFunctions::SetNoteText(std::string textToDisplay) {
    if (TextLabel* label = noteText.Get()) label->SetText(textToDisplay);
}

void NoteUIFunctions::SetNoteTextFromNote(Ref<Note> note) {
    if (AdBridge* ads = GetWorld().GetService<AdBridge>()) ads->ShowNative();
    // An empty reference leaves the previous text in place.
    if (const Note* read = note.Get()) SetNoteText(read->text);
}

void NoteUIFunctions::SetNoteTextFromNote(Ref<CodeNote> codeNote) {
    if (const CodeNote* read = codeNote.Get()) SetNoteText(read->FinalText);
}

void NoteUIFunctions::SetNoteVisibility(bool visible) {
    // Has to come first: cancelling may itself move the popup to the end of the old slide, and the
    // position set below must win.
    CancelNoteMovement();
    if (Transform* popup = noteDisplayMover.Get())
        popup->SetLocalPosition(visible ? noteShowPosition : noteHidePosition);
    if (UIButton* button = noteReturnButton.Get()) button->interactable = visible;
}

void NoteUIFunctions::CancelNoteMovement() {
    // The handle is never cleared: once a movement has run, every cancel snaps to its end.
    if (!currentMoveNote) return;
    StopRoutine(currentMoveNote);
    // A stopped slide would leave the popup halfway, so it goes to the end that MoveNote stored.
    if (Transform* popup = noteDisplayMover.Get()) popup->SetLocalPosition(noteMoveCancelPos);
}

void NoteUIFunctions::AnimateNote(bool visible) {
    CancelNoteMovement();
    // A slide starts from its fixed end position and not from where the popup is: calling this
    // with true during a slide in snaps the popup to shown, then begins again from hidden.
    Routine move = visible ? MoveNote(noteHidePosition, noteShowPosition, noteShowTime)
                           : MoveNote(noteShowPosition, noteHidePosition, noteHideTime);
    // The button follows the requested state at once, without waiting for the slide to arrive.
    if (UIButton* button = noteReturnButton.Get()) button->interactable = visible;
    currentMoveNote = StartRoutine(std::move(move));
}

Routine NoteUIFunctions::MoveNote(Vec3 startPos, Vec3 endPos, float moveTime) {
    // Kept in a member because CancelNoteMovement cannot see this routine's arguments.
    noteMoveCancelPos = endPos;
    float progress = 0;
    // No time at all arrives at the next frame.
    const float speed = moveTime > 0 ? 1 / moveTime : std::numeric_limits<float>::infinity();
    while (progress < 1) {
        if (Transform* popup = noteDisplayMover.Get())
            popup->SetLocalPosition(Lerp(startPos, endPos, std::clamp(progress, 0.0f, 1.0f)));
        // A moveTime of 0.5 gives speed 2, so a frame of 0.1 seconds adds 0.2. Infinite speed ends
        // the loop after one pass, even with a delta of 0: the product is then NaN, and NaN < 1 is
        // false.
        progress += speed * GetWorld().GetTime().delta;
        co_await Wait::NextFrame();
    }
    // The loop leaves without drawing the end: 0.9 plus 0.2 already fails the test, so the exact
    // position is set here.
    if (Transform* popup = noteDisplayMover.Get()) popup->SetLocalPosition(endPos);
}

}  // namespace gw
