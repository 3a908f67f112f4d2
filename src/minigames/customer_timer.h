#pragma once

#include <initializer_list>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/narrative_block_ref.h"
#include "platform/narrative_flowchart.h"
#include "platform/ref.h"
#include "platform/routine.h"
#include "platform/sprite.h"
#include "platform/switchable_log.h"
#include "platform/type_info.h"
#include "platform/ui_image.h"
#include "platform/ui_slider.h"

namespace gw {

// One customer's patience: from the moment the customer is switched on it drains a slider over the
// flowchart's "patience", worsens the mood sprite at one and two thirds of it, and runs a block when it
// runs out. Served before that, it writes a score from 0 to 100 into "dishScore".
class CustomerTimer : public Component {
  public:
    enum class LogType { Message = 0, Warning = 1, Error = 2 };
    friend constexpr auto EnumNames(LogType) { return kLogTypeNames; }

    static void Describe(TypeBuilder<CustomerTimer>& t);

    void CustomerServed();

    Ref<NarrativeFlowchart> customerFlow;
    Ref<NarrativeFlowchart> sceneFlow;
    NarrativeBlockRef customerFailed;
    Ref<UISlider> timerSlider;
    Ref<UIImage> sliderImage;
    std::vector<std::shared_ptr<const Sprite>> customerMood;
    float customerTime = 0;
    float timeGone = 0;
    float floatScore = 0;
    int intScore = 0;
    bool showDebugLogs = false;

  protected:
    void OnEnabled() override;

  private:
    Routine TimerTime(float customerTime);
    void ShowMood(size_t entry);
    void ShowDebugLog(std::initializer_list<std::string_view> parts, LogType logType = LogType::Message);

    std::string debugLogTag = "Customer Timer - ";
    size_t shownMood_ = 0;
    // Routines outlive a disabled component: switched on again, it restarts this clock, not a second one.
    RoutineHandle currentTimerTime;
};

}  // namespace gw
