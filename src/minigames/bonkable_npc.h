#pragma once

#include "minigames/i_bonkable.h"
#include "platform/action_list.h"
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/ref.h"
#include "platform/subscriber_list.h"
#include "platform/type_info.h"

namespace gw {

// An NPC the bonk hand's hammer can hit. A contract target (getTrashed) goes into the hand as trash and
// counts as eliminated at the trash drop point; any other NPC is eliminated on the spot and plays dead.
class BonkableNPC : public Component, public IBonkable {
  public:
    static void Describe(TypeBuilder<BonkableNPC>& t);

    void GetBonked(Ref<BonkieController> bonkieController) override;
    // No check whether it ran before: a second call notifies again.
    void Eliminate();
    bool eliminated() const { return eliminated_; }

    // Eliminated: its subscribers take no arguments.
    SubscriberList OnEliminated;
    int eliminatedLayer = 10;
    bool cancelPoliceOnBonk = true;
    bool getTrashed = false;  // set by the contract's tracker, cleared when the NPC is created
    ActionList EliminatedEvent;
    bool showDebugLogs = false;

  protected:
    void OnCreate() override;

  private:
    bool eliminated_ = false;
    Ref<Animator> animator;
};

}  // namespace gw
