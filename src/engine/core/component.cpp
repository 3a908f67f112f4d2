/*
 * Passes a component's requests on to its world: changes of the enabled flag, timed routines and
 * operations called later by name, with the component itself as the owner. Starting a routine or a
 * later call needs an undestroyed component on an object active in its hierarchy; the component's
 * own enabled flag is not asked. The base hooks only record that they were reached, which lets the
 * world stop calling them.
 */
#include "platform/component.h"

#include <fmt/format.h>

#include "engine/core/routine_scheduler.h"
#include "platform/scene_object.h"
#include "platform/world.h"

namespace gw {

void DescribeEveryComponent(TypeInfo& info) {
    TypeBuilder<Component> every(info, nullptr);
    every.Op("SetEnabled", &Component::SetEnabled, {Arg("enabled")});
}

const std::string& Component::Name() const {
    return object_->Name();
}

void Component::SetEnabled(bool enabled) {
    // Setting the value it already has returns early, so the world is told only of real changes,
    // after the flag holds its new value.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    GetWorld().EnabledChanged(*this);
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->ActiveInHierarchy();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    if (destroyed_ || !object_->ActiveInHierarchy()) {
        GetWorld().GetLog().Warning(fmt::format(
            "{} on '{}': a routine cannot start while the object is inactive", Type().name, Name()));
        // The routine is dropped without running a step; its destructor frees the coroutine frame.
        return {};
    }
    return GetWorld().Routines().Start(std::move(routine), *this);
}

void Component::StopRoutine(RoutineHandle handle) {
    GetWorld().Routines().Stop(handle, *this);
}

void Component::StopAllRoutines() {
    GetWorld().Routines().StopAll(*this);
}

bool Component::IsRunning(RoutineHandle handle) const {
    return GetWorld().Routines().IsRunning(handle);
}

void Component::RunRoutine(RoutineHandle& slot, Routine routine) {
    // Stopping first keeps at most one routine per slot; a handle whose routine has ended is
    // passed over.
    StopRoutine(slot);
    slot = StartRoutine(std::move(routine));
}

void Component::Invoke(std::string_view op, float seconds) {
    if (destroyed_ || !object_->ActiveInHierarchy()) {
        GetWorld().GetLog().Warning(fmt::format(
            "{} on '{}': '{}' cannot be called later while the object is inactive", Type().name, Name(), op));
        return;
    }
    // The name is looked up now, so an unknown one is reported at the call and not after the
    // delay.
    const OpInfo* info = Type().FindOp(op);
    if (info == nullptr) {
        GetWorld().GetLog().Warning(fmt::format("{} on '{}' has no operation '{}'", Type().name, Name(), op));
        return;
    }
    GetWorld().ScheduleCall(*this, *info, seconds);
}

// The empty hooks mark themselves unused, so the world calls them at most once.
void Component::OnFrame() {
    unusedHooks_ |= kFrameHook;
}
void Component::OnLateFrame() {
    unusedHooks_ |= kLateHook;
}
void Component::OnPhysicsStep() {
    unusedHooks_ |= kPhysicsHook;
}

}  // namespace gw
