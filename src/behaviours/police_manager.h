#pragma once

#include <vector>

#include "platform/action_list.h"
#include "platform/component.h"
#include "platform/feedback_player.h"
#include "platform/first_person_controller.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/scene_object.h"
#include "platform/text_label.h"
#include "platform/type_info.h"
#include "platform/ui_group.h"

namespace gw {

class World;

// Takes the NPCs' calls to the police: the first call starts a countdown shown with two decimals,
// callers may take their call back, and when the countdown runs out the police arrive: the player is
// frozen, the arrival feedback and callbacks run, and a game-over overlay fades in. One per world.
class PoliceManager : public Component {
  public:
    static void Describe(TypeBuilder<PoliceManager>& t);

    static Ref<PoliceManager> Instance(const World& world);

    void CallThePolice(Ref<SceneObject> caller, bool overwriteOldTimer = false);
    void CancelPoliceCall(Ref<SceneObject> caller, bool absolute = false);
    void ThePoliceAppear();
    bool PoliceArrived() const { return policeArrived; }

  protected:
    void OnCreate() override;
    void OnFirstFrame() override;
    void OnFrame() override;

    Ref<SceneObject> timerObject;
    Ref<TextLabel> timerText;
    float policeArrivalTime = 30;
    Ref<FirstPersonController> player;
    bool disablePlayerMovementOnPoliceCalled = true;
    Ref<FeedbackPlayer> policeArrivedFeedback;

  public:
    ActionList OnPoliceArrival;

  protected:
    Ref<UIGroup> policeUI;
    float policeUIShowDelay = 1;
    float policeUIFadeInTime = 3;
    std::vector<Ref<SceneObject>> Callers;
    bool policeCalled = false;
    float currentETA = 0;
    bool policeArrived = false;

  private:
    void UpdateTimer();
    Routine FadeInPoliceUI();
    void ShowTimer(bool shown);
};

}  // namespace gw
