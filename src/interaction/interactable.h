#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/action_list.h"
#include "platform/collider.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/scene_object.h"
#include "platform/type_info.h"

namespace gw {

class NoteUIFunctions;

// Something the player acts on: while a body with an accepted tag is inside the trigger volume on its
// object, the prompts show and key E runs OnInteract, then the after-step.
class Interactable : public Component {
  public:
    enum class AfterInteractionMode { DoNothing = 0, DisableSceneObject = 1, DisableScript = 2, Destroy = 3 };
    friend constexpr auto EnumNames(AfterInteractionMode) {
        return std::array<std::string_view, 4>{"DoNothing", "DisableSceneObject", "DisableScript", "Destroy"};
    }

    static void Describe(TypeBuilder<Interactable>& t);

    AfterInteractionMode AfterInteraction = AfterInteractionMode::DoNothing;
    ActionList OnInteract;

    void OnFirstFrame() override;
    void OnFrame() override;
    void OnTriggerEntered(Collider& other) override;
    void OnTriggerExited(Collider& other) override;

  protected:
    virtual void HandleInteractInput();

  public:
    virtual void Interact();
    virtual void DoAfterInteraction();

  protected:
    void TogglePromptObjects(bool enabled);
    // The warning, once, for an interactable whose gallery cannot block it.
    void WarnWithoutNotes();

    std::vector<std::string> interactorTags;
    std::vector<Ref<SceneObject>> interactPromptObjects;
    bool interactorInRange = false;
    Ref<Collider> lastColliderInRange;
    Ref<NoteUIFunctions> notes;
};

}  // namespace gw
