#pragma once

#include <string>

#include "interaction/interactable.h"
#include "platform/ref.h"
#include "platform/type_info.h"
#include "platform/ui_button.h"

namespace gw {

// An interactable with a text: reading it makes its entry in the note gallery clickable, so that the
// gallery lists only the notes the player has read.
class Note : public Interactable {
  public:
    static void Describe(TypeBuilder<Note>& t);

    std::string text;

    void OnFirstFrame() override;
    void Interact() override;

    // Its entry in the gallery, which accepts clicks once the note has been read.
    const UIButton* GalleryEntry() const { return uiNote.Get(); }

  protected:
    Ref<UIButton> uiNote;
};

}  // namespace gw
