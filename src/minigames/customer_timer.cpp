/*
 * Measures a customer's wait in a per-frame routine and turns what is left of it into a score.
 * OnEnabled resets the clock and reads the patience before it starts the routine, which advances
 * timeGone. Either the routine reaches the limit and runs the failure block, or CustomerServed
 * stops it first and scores from timeGone and customerTime.
 */
#include "minigames/customer_timer.h"

#include <fmt/format.h>

#include <cmath>

#include "platform/world.h"

namespace gw {

void CustomerTimer::Describe(TypeBuilder<CustomerTimer>& t) {
    t.Field("customerFlow", &CustomerTimer::customerFlow);
    t.Field("sceneFlow", &CustomerTimer::sceneFlow);
    t.Field("customerFailed", &CustomerTimer::customerFailed);
    t.Field("timerSlider", &CustomerTimer::timerSlider);
    t.Field("sliderImage", &CustomerTimer::sliderImage);
    t.Field("customerMood", &CustomerTimer::customerMood);
    t.Field("customerTime", &CustomerTimer::customerTime);
    t.Field("timeGone", &CustomerTimer::timeGone);
    t.Field("floatScore", &CustomerTimer::floatScore);
    t.Field("intScore", &CustomerTimer::intScore);
    t.Field("showDebugLogs", &CustomerTimer::showDebugLogs);
    t.Op("CustomerServed", &CustomerTimer::CustomerServed);
}

void CustomerTimer::OnEnabled() {
    timeGone = 0;
    if (UISlider* slider = timerSlider.Get()) slider->SetValue(1);
    ShowMood(0);
    const NarrativeFlowchart* flow = sceneFlow.Get();
    // Overwrites whatever customerTime held before. Without a scene flowchart the patience is 0,
    // and the customer fails at once.
    customerTime = flow != nullptr ? flow->GetFloatVariable("patience") : 0;
    ShowDebugLog({Name(), " arrived with a patience of ", fmt::format("{:g}", customerTime), " s."});
    RunRoutine(currentTimerTime, TimerTime(customerTime));
}

Routine CustomerTimer::TimerTime(float customerTime) {
    // A patience of 0 or less is over on the first pass.
    while (timeGone < customerTime) {
        // Both bounds are strict: with a patience of 30 s, mood 1 shows after 10 s and mood 2
        // after 20 s, while at exactly 10 or 20 s the sprite stays as it was.
        if (timeGone > customerTime / 3 && timeGone < customerTime * 2 / 3) {
            ShowMood(1);
        } else if (timeGone > customerTime * 2 / 3) {
            ShowMood(2);
        }
        if (UISlider* slider = timerSlider.Get()) slider->SetValue(1 - timeGone / customerTime);
        timeGone += GetWorld().GetTime().delta;
        co_await Wait::EndOfFrame();
    }
    ShowDebugLog({Name(), " ran out of patience."});
    customerFailed.Execute();
    co_await Wait::NextFrame();
}

void CustomerTimer::CustomerServed() {
    // Stops the clock first, so that the failure block cannot run for a customer who has been
    // served.
    StopAllRoutines();
    // Against no patience at all there is nothing to score.
    floatScore = customerTime > 0 ? (1 - timeGone / customerTime) * 100 : 0;
    // Drops the fraction: 10 s gone of 40 s scores 75, and 66.9 becomes 66.
    intScore = int(std::trunc(floatScore));
    if (NarrativeFlowchart* flow = customerFlow.Get()) flow->SetIntegerVariable("dishScore", intScore);
    ShowDebugLog({Name(), " was served after ", fmt::format("{:.2f}", timeGone), " s: dishScore ",
                  std::to_string(intScore), "."});
}

void CustomerTimer::ShowMood(size_t entry) {
    // Resetting here keeps the first sprite of a new wait from being logged as a worsening, even
    // if no image is set. The timer asks for the same mood frame after frame, and shownMood_
    // limits the log to real changes. An entry beyond the list leaves the last sprite in place.
    if (entry == 0) shownMood_ = 0;
    UIImage* image = sliderImage.Get();
    if (image == nullptr || entry >= customerMood.size()) return;
    if (entry != shownMood_)
        ShowDebugLog({Name(), "'s mood worsens to ",
                      customerMood[entry] ? customerMood[entry]->Name() : "nothing", "."});
    shownMood_ = entry;
    image->sprite = customerMood[entry];
}

void CustomerTimer::ShowDebugLog(std::initializer_list<std::string_view> parts, LogType logType) {
    WriteSwitchableLog(GetWorld().GetLog(), showDebugLogs, debugLogTag, parts, logType);
}

}  // namespace gw
