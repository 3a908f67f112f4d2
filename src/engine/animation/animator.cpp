/*
 * Stores an animator's parameters as values lying parallel to the declared name lists: a name is
 * searched for in its list, and the index found selects the value. Setters call Sync first so that
 * the value arrays match the declarations; getters are const and check the range instead. Triggers
 * stay set until ConsumeTriggers clears them, records the firing and invokes the event at the same
 * index. The component belongs to the AnimationSystem only while enabled.
 */
#include "platform/animator.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/animation/animation_system.h"
#include "platform/world.h"

namespace gw {

void Animator::Describe(TypeBuilder<Animator>& t) {
    t.Field("floatParameters", &Animator::floatParameters);
    t.Field("boolParameters", &Animator::boolParameters);
    t.Field("triggerParameters", &Animator::triggerParameters);
    t.Field("triggerEvents", &Animator::triggerEvents);
    t.Op("SetFloat", &Animator::OpSetFloat, {Arg("name"), Arg("value")});
    t.Op("GetFloat", &Animator::OpGetFloat, {Arg("name")});
    t.Op("SetBool", &Animator::OpSetBool, {Arg("name"), Arg("value")});
    t.Op("GetBool", &Animator::OpGetBool, {Arg("name")});
    t.Op("SetTrigger", &Animator::OpSetTrigger, {Arg("name")});
    t.Op("ResetTrigger", &Animator::OpResetTrigger, {Arg("name")});
    t.Op("IsTriggerSet", &Animator::OpIsTriggerSet, {Arg("name")});
}

void Animator::OnEnabled() {
    if (auto* system = GetWorld().GetService<AnimationSystem>()) system->Add(*this);
}

void Animator::OnDisabled() {
    if (auto* system = GetWorld().GetService<AnimationSystem>()) system->Remove(*this);
}

void Animator::OnDestroyed() {
    OnDisabled();
}

void Animator::SetFloat(std::string_view name, float value) {
    const int i = FindFloat(name);
    // An unknown name changes nothing; Find has already logged it.
    if (i < 0) return;
    // Must come before the write: the index is valid for the name list, while the value array may
    // still be shorter.
    Sync();
    floatValues_[size_t(i)] = value;
}

float Animator::GetFloat(std::string_view name) const {
    const int i = FindFloat(name);
    // A declared parameter that no setter has touched may have no slot yet and reads as 0, the
    // same value Sync would give it.
    return i >= 0 && size_t(i) < floatValues_.size() ? floatValues_[size_t(i)] : 0.0f;
}

void Animator::SetBool(std::string_view name, bool value) {
    const int i = FindBool(name);
    if (i < 0) return;
    Sync();
    boolValues_[size_t(i)] = value ? 1 : 0;
}

bool Animator::GetBool(std::string_view name) const {
    const int i = FindBool(name);
    return i >= 0 && size_t(i) < boolValues_.size() && boolValues_[size_t(i)] != 0;
}

// A trigger is a flag, not a counter: setting it three times before the next ConsumeTriggers makes
// it fire once.
void Animator::SetTrigger(std::string_view name) {
    const int i = FindTrigger(name);
    if (i < 0) return;
    Sync();
    triggers_[size_t(i)].set = true;
}

void Animator::ResetTrigger(std::string_view name) {
    const int i = FindTrigger(name);
    if (i < 0) return;
    Sync();
    triggers_[size_t(i)].set = false;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int i = FindTrigger(name);
    return i >= 0 && size_t(i) < triggers_.size() && triggers_[size_t(i)].set;
}

int Animator::TriggerFiredCount(std::string_view name) const {
    const int i = FindTrigger(name);
    return i >= 0 && size_t(i) < triggers_.size() ? triggers_[size_t(i)].firedCount : 0;
}

std::optional<float> Animator::TriggerLastFiredTime(std::string_view name) const {
    const int i = FindTrigger(name);
    if (i < 0 || size_t(i) >= triggers_.size()) return std::nullopt;
    return triggers_[size_t(i)].lastFired;
}

// Collects indices first and invokes second. With triggers 0 and 2 set and only one event
// declared, both are cleared and counted, but only event 0 is invoked.
void Animator::ConsumeTriggers(float now) {
    // Every set trigger is consumed before any event runs: an event may set, reset or disable.
    std::vector<size_t> fired;
    for (size_t i = 0; i < triggers_.size(); ++i) {
        Trigger& trigger = triggers_[i];
        if (!trigger.set) continue;
        trigger.set = false;
        ++trigger.firedCount;
        trigger.lastFired = now;
        if (i < triggerEvents.size()) fired.push_back(i);
    }
    const Ref<Animator> self(*this);  // an event may destroy this animator at once
    // A trigger set by one of these events is not in `fired`, so it waits for the next call.
    for (size_t i : fired) {
        // Checked before each event because the previous one may have destroyed or disabled this
        // animator or shortened the list. `self` is tested first, as the other checks read
        // members.
        if (!self || !IsActiveAndEnabled() || i >= triggerEvents.size()) return;
        triggerEvents[i].Invoke();
    }
}

int Animator::FindFloat(std::string_view name) const {
    return Find(floatParameters, "float", name);
}

int Animator::FindBool(std::string_view name) const {
    return Find(boolParameters, "bool", name);
}

int Animator::FindTrigger(std::string_view name) const {
    return Find(triggerParameters, "trigger", name);
}

// Linear search giving the index of the first match, or -1. The name lists are compared afresh on
// each call, so there is no index to rebuild when the declarations change.
int Animator::Find(const std::vector<std::string>& names, std::string_view kind,
                   std::string_view name) const {
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return int(i);
    }
    // One warning per name and animator, whichever kind was asked for, so a call repeated every
    // frame does not flood the log.
    if (std::find(warned_.begin(), warned_.end(), name) != warned_.end()) return -1;
    warned_.emplace_back(name);
    // Looks the name up in the three lists to explain a mix-up: SetBool on a name declared as a
    // float adds "(it is a float parameter)".
    std::string_view declaredAs;
    if (std::find(floatParameters.begin(), floatParameters.end(), name) != floatParameters.end()) {
        declaredAs = "float";
    } else if (std::find(boolParameters.begin(), boolParameters.end(), name) != boolParameters.end()) {
        declaredAs = "bool";
    } else if (std::find(triggerParameters.begin(), triggerParameters.end(), name) !=
               triggerParameters.end()) {
        declaredAs = "trigger";
    }
    std::string message = fmt::format("Animator on '{}' has no {} parameter '{}'", Name(), kind, name);
    if (!declaredAs.empty()) message += fmt::format(" (it is a {} parameter)", declaredAs);
    GetWorld().GetLog().Warning(message);
    return -1;
}

// Resizing keeps the values at existing indices, and new slots start at 0, false or unset. Values
// follow positions, not names, so reordering the declarations would attach them to other
// parameters.
void Animator::Sync() {
    // Grows only when the declarations do, so steady calls allocate nothing.
    if (floatValues_.size() != floatParameters.size()) floatValues_.resize(floatParameters.size(), 0.0f);
    if (boolValues_.size() != boolParameters.size()) boolValues_.resize(boolParameters.size(), 0);
    if (triggers_.size() != triggerParameters.size()) triggers_.resize(triggerParameters.size());
}

}  // namespace gw
