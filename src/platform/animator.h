#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/action_list.h"
#include "platform/component.h"
#include "platform/type_info.h"

namespace gw {

// An animation controller: named float, bool and trigger parameters declared in scene data.
// A name that is not declared with the kind asked for writes one warning per name for the
// animator's life, and the call does nothing else (getters answer 0 or false).
// A set trigger stays set until the animation phase of a frame consumes it. Without an
// AnimationSystem in the world the parameters are still stored, but triggers are never consumed.
class Animator final : public Component {
  public:
    static void Describe(TypeBuilder<Animator>& t);

    // Values follow the declared names by position; declare them before use.
    std::vector<std::string> floatParameters;
    std::vector<std::string> boolParameters;
    std::vector<std::string> triggerParameters;
    // What a trigger's firing sets going, by position beside triggerParameters (a state the controller
    // enters and its clip's events, in a full animation graph). Run after the trigger is consumed.
    std::vector<ActionList> triggerEvents;

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Firings consumed so far, and the scaled game time of the last one (empty before any).
    int TriggerFiredCount(std::string_view name) const;
    std::optional<float> TriggerLastFiredTime(std::string_view name) const;

    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

  private:
    friend class AnimationSystem;

    // The animation phase: every set trigger fires once and is cleared.
    void ConsumeTriggers(float now);

    struct Trigger {
        bool set = false;
        int firedCount = 0;
        std::optional<float> lastFired;
    };

    // Index of a declared name of that kind; -1 (after the one warning) when there is none.
    int FindFloat(std::string_view name) const;
    int FindBool(std::string_view name) const;
    int FindTrigger(std::string_view name) const;
    int Find(const std::vector<std::string>& names, std::string_view kind, std::string_view name) const;
    void Sync();  // state sized to the declared names

    // Registered operations take owned strings; the C++ calls above take views.
    void OpSetFloat(const std::string& name, float value) { SetFloat(name, value); }
    float OpGetFloat(const std::string& name) const { return GetFloat(name); }
    void OpSetBool(const std::string& name, bool value) { SetBool(name, value); }
    bool OpGetBool(const std::string& name) const { return GetBool(name); }
    void OpSetTrigger(const std::string& name) { SetTrigger(name); }
    void OpResetTrigger(const std::string& name) { ResetTrigger(name); }
    bool OpIsTriggerSet(const std::string& name) const { return IsTriggerSet(name); }

    std::vector<float> floatValues_;
    std::vector<uint8_t> boolValues_;
    std::vector<Trigger> triggers_;
    mutable std::vector<std::string> warned_;  // names already warned about
    uint64_t animationOrder_ = 0;              // the AnimationSystem's creation order; 0 before it knows us
};

}  // namespace gw
