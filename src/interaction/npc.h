#pragma once

#include "platform/component.h"
#include "platform/first_person_controller.h"
#include "platform/narrative_block_ref.h"
#include "platform/ref.h"
#include "platform/type_info.h"

namespace gw {

// A talking character: runs its dialogue block, and freezes and frees the player around the talk.
class NPC : public Component {
  public:
    static void Describe(TypeBuilder<NPC>& t);

    void TalkyTime();
    void DeactivatePlayer();
    void ActivatePlayer();

    void OnCreate() override;

  protected:
    NarrativeBlockRef dialoge;
    Ref<FirstPersonController> playerController;
};

}  // namespace gw
