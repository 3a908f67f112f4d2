#pragma once

#include <vector>

#include "minigames/bonkable_npc.h"
#include "platform/action_list.h"
#include "platform/component.h"
#include "platform/feedback_player.h"
#include "platform/first_person_controller.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/type_info.h"
#include "platform/ui_group.h"

namespace gw {

// The bonk contract: watches every target's elimination and, when the last one is gone, stops the police,
// optionally freezes the player, plays its feedback and fades in the win screen.
class BonkQuestTracker : public Component {
  public:
    static void Describe(TypeBuilder<BonkQuestTracker>& t);

    std::vector<Ref<BonkableNPC>> QuestNPCs;
    Ref<FirstPersonController> player;
    bool disablePlayerMovementOnWin = true;
    Ref<FeedbackPlayer> allTargetsEliminatedFeedback;
    ActionList OnAllTargetsEliminated;
    Ref<UIGroup> winUI;
    float winUIShowDelay = 1;
    float winUIFadeInTime = 3;

  protected:
    void OnCreate() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;

  private:
    void CheckBonkTargets();
    void AllTargetsEliminated();
    Routine FadeInWinUI();
};

}  // namespace gw
