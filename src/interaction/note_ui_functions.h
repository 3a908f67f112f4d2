#pragma once

#include "platform/component.h"
#include "platform/first_person_controller.h"
#include "platform/math.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/text_label.h"
#include "platform/transform.h"
#include "platform/type_info.h"
#include "platform/ui_button.h"

namespace gw {

class CodeNote;
class Note;

// The scene's note popup (slid between a hidden and a shown local position) and its note gallery. Key C
// opens and closes the gallery; while it was opened that way, no interaction is possible. The controller
// is paused exactly while the gallery shows.
class NoteUIFunctions : public Component {
  public:
    static void Describe(TypeBuilder<NoteUIFunctions>& t);

    bool notesActive = false;

    void SetGalleryVisibility(bool visible);
    void ToggleGalleryVisibility();
    void SetNoteText(std::string textToDisplay);
    void SetNoteTextFromNote(Ref<Note> note);
    void SetNoteTextFromNote(Ref<CodeNote> codeNote);
    void SetNoteVisibility(bool visible);
    void AnimateNote(bool visible);

    bool GalleryVisible() const { return galleryVisible; }

    void OnFirstFrame() override;
    void OnFrame() override;

  protected:
    Ref<SceneObject> noteGallery;
    Ref<SceneObject> noteGalleryIcon;
    bool galleryVisible = false;
    Ref<Transform> noteDisplayMover;
    Ref<UIButton> noteReturnButton;
    Ref<TextLabel> noteText;
    Vec3 noteShowPosition{0};
    Vec3 noteHidePosition{0};
    float noteShowTime = 0.3f;
    float noteHideTime = 0.1f;
    Vec3 noteMoveCancelPos{0};
    RoutineHandle currentMoveNote;
    Ref<FirstPersonController> playerController;

  private:
    void CancelNoteMovement();
    Routine MoveNote(Vec3 startPos, Vec3 endPos, float moveTime);
};

}  // namespace gw
