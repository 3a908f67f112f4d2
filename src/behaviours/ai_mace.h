#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "navigation/ai_navigation.h"
#include "perception/line_of_sight.h"
#include "platform/animator.h"
#include "platform/component.h"
#include "platform/feedback_player.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/switchable_log.h"
#include "platform/type_info.h"

namespace gw {

// The NPC's side of a mace spray: it stops, turns to the player, fires "Mace" and, after a short
// delay, hands the effect to the player's screen (the MaceManager).
class AIMace : public Component {
  public:
    enum class LogType { Message = 0, Warning = 1, Error = 2 };
    friend constexpr auto EnumNames(LogType) { return kLogTypeNames; }

    static void Describe(TypeBuilder<AIMace>& t);

    // On return usingMace already tells whether the spray began.
    void UseMace();
    bool usingMace() const { return usingMace_; }

    bool showMaceLogs = false;
    float maceDelay = 0.5f;
    float maceTime = 1;
    float maceDecayFactor = 1;
    Ref<FeedbackPlayer> maceFeedback;

  protected:
    void OnCreate() override;
    virtual Routine Mace();
    void ShowDebugLog(std::string_view message, LogType logType = LogType::Message);
    void ShowDebugLog(std::initializer_list<std::string_view> parts, LogType logType = LogType::Message);

    std::string debugLogTag = "AI Mace - ";
    RoutineHandle currentUseMace;

  private:
    bool usingMace_ = false;
    Ref<LineOfSight> los;
    Ref<AINavigation> navigator;
    Ref<Animator> animator;
};

}  // namespace gw
