/*
 * Counts timeGone up to levelLength in a routine that starts afresh whenever the component is
 * enabled. FailedCustomer only adds to the same field, so the routine's loop condition alone
 * decides when the level ends.
 */
#include "minigames/level_timer.h"

#include <fmt/format.h>

#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void LevelTimer::Describe(TypeBuilder<LevelTimer>& t) {
    t.Field("timerOver", &LevelTimer::timerOver);
    t.Field("timerSlider", &LevelTimer::timerSlider);
    t.Field("levelLength", &LevelTimer::levelLength);
    t.Field("timeGone", &LevelTimer::timeGone);
    t.Field("showDebugLogs", &LevelTimer::showDebugLogs);
    t.Op("FailedCustomer", &LevelTimer::FailedCustomer);
}

void LevelTimer::OnEnabled() {
    timeGone = 0;
    if (UISlider* slider = timerSlider.Get()) slider->SetValue(1);
    ShowDebugLog({Name(), " started: ", fmt::format("{:g}", levelLength), " s to go."});
    RunRoutine(currentTimerTime, TimerTime());
}

void LevelTimer::FailedCustomer() {
    // With 100 of 120 s gone, the penalty makes it 130, and the loop in TimerTime ends at its next
    // check.
    timeGone += kFailurePenalty;
    ShowDebugLog({Name(), " lost ", fmt::format("{:g}", kFailurePenalty), " s for a failed customer: ",
                  fmt::format("{:.2f}", timeGone), " of ", fmt::format("{:g}", levelLength), " s gone."});
}

Routine LevelTimer::TimerTime() {
    // A level of no length is over on the first pass.
    while (timeGone < levelLength) {
        if (UISlider* slider = timerSlider.Get()) slider->SetValue(1 - timeGone / levelLength);
        timeGone += GetWorld().GetTime().delta;
        co_await Wait::EndOfFrame();
    }
    // The loop last drew the slider before its final step or a penalty, so some of the bar would
    // otherwise remain.
    if (UISlider* slider = timerSlider.Get()) slider->SetValue(0);
    ShowDebugLog({Name(), " is over."});
    timerOver.Execute();
    // Comes last, so that the block is started while this object is still active.
    GetObject().SetActive(false);
}

void LevelTimer::ShowDebugLog(std::initializer_list<std::string_view> parts, LogType logType) {
    WriteSwitchableLog(GetWorld().GetLog(), showDebugLogs, debugLogTag, parts, logType);
}

}  // namespace gw
