#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/object.h"
#include "platform/routine.h"

namespace gw {

class Collider;
class SceneObject;
class Transform;

// Base of every component, game or engine. Owned by its scene object; hooks are
// empty by default and run at the moments the world's frame defines.
class Component : public Object {
  public:
    SceneObject& GetObject() const { return *object_; }
    Transform& GetTransform() const { return *transform_; }
    const std::string& Name() const override;  // the object's name
    const TypeInfo& Type() const override { return *type_; }

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    template <class T>
    T* Get() const;  // first T on this component's object
    template <class T>
    T* GetInChildren(bool includeInactive = false) const;

    // Runs the routine's first step before returning. Refused (empty handle, one
    // warning) while the object is inactive.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();
    bool IsRunning(RoutineHandle handle) const;
    // Stop what the slot holds, start the routine, store its handle in the slot.
    void RunRoutine(RoutineHandle& slot, Routine routine);

    // Calls the named operation of this component after `seconds` of scaled time. Like a routine,
    // the call is refused (one warning) while the object is inactive and is dropped when the object
    // is deactivated or the component destroyed before it is due; disabling the component alone
    // keeps it.
    void Invoke(std::string_view op, float seconds);

    virtual void OnCreate() {}
    virtual void OnEnabled() {}
    virtual void OnDisabled() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame();
    virtual void OnLateFrame();
    virtual void OnPhysicsStep();
    virtual void OnTriggerEntered(Collider& /*other*/) {}
    virtual void OnTriggerExited(Collider& /*other*/) {}
    virtual void OnCollisionStarted(Collider& /*other*/) {}
    virtual void OnDestroyed() {}

  protected:
    Component() = default;

  private:
    friend class World;
    friend class SceneObject;
    friend class RoutineScheduler;

    enum Hook : uint8_t { kFrameHook = 1, kLateHook = 2, kPhysicsHook = 4 };

    SceneObject* object_ = nullptr;
    // The object's, kept here because nearly every component asks for it every frame: it is made with
    // the object, before any other component, and goes only with it.
    Transform* transform_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool destroyed_ = false;
    uint8_t unusedHooks_ = 0;            // set by the empty base hooks so the world stops calling them
    uint32_t hookIndex_[3] = {0, 0, 0};  // place + 1 in the world's hook lists, 0 when absent
    uint32_t firstRoutine_ = 0;          // the scheduler's list of this component's routines
    uint32_t deactivations_ = 0;         // delayed calls made before the last deactivation are dropped
};

}  // namespace gw
