#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/narrative_block_ref.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/switchable_log.h"
#include "platform/type_info.h"
#include "platform/ui_slider.h"

namespace gw {

// The clock of a whole serving level: drains a slider over levelLength, loses 30 s for each failed
// customer, and when the time is up runs a block and switches its own object off.
class LevelTimer : public Component {
  public:
    enum class LogType { Message = 0, Warning = 1, Error = 2 };
    friend constexpr auto EnumNames(LogType) { return kLogTypeNames; }

    static void Describe(TypeBuilder<LevelTimer>& t);

    // No upper bound: the clock notices the overrun on its next pass.
    void FailedCustomer();

    NarrativeBlockRef timerOver;
    Ref<UISlider> timerSlider;
    float levelLength = 0;
    float timeGone = 0;
    bool showDebugLogs = false;

  protected:
    void OnEnabled() override;

  private:
    static constexpr float kFailurePenalty = 30;

    Routine TimerTime();
    void ShowDebugLog(std::initializer_list<std::string_view> parts, LogType logType = LogType::Message);

    std::string debugLogTag = "Level Timer - ";
    // Routines outlive a disabled component: switched on again, it restarts this clock, not a second one.
    RoutineHandle currentTimerTime;
};

}  // namespace gw
