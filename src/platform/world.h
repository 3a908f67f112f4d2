#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/debug_draw.h"
#include "platform/lighting.h"
#include "platform/log.h"
#include "platform/object_table.h"
#include "platform/random.h"
#include "platform/scene_object.h"
#include "platform/screen.h"
#include "platform/single_instances.h"
#include "platform/time.h"
#include "platform/touch_input.h"
#include "platform/type_registry.h"
#include "platform/world_service.h"

namespace gw {

class FrameProfile;

class ActionList;
class RoutineScheduler;
struct OpInfo;

// Everything of one running game: objects, clocks, log, routines and backends.
// Several worlds can live in one process; nothing is shared between them.
class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // An object belongs to its parent's scene; without a parent, to the scene of the component whose
    // step, routine or operation creates it, or to the active scene when no component does.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    // Deep copy: children, components and their fields. References into the copied
    // hierarchy point at the copies. Without a parent the copy keeps the original's world pose
    // and belongs to a scene as a created object does.
    SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr);
    void Destroy(SceneObject& object);  // at the end of the frame
    void Destroy(Component& component);
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);

    template <class T>
    T* FindFirst() const {
        return dynamic_cast<T*>(FindFirst(TypeOf<T>()));
    }
    Component* FindFirst(const TypeInfo& type) const;  // on active objects, in creation order
    // Every T (a component type or an interface) on objects active in the hierarchy, in hierarchy
    // order: roots in creation order, each object before its children, its components in order.
    template <class T>
    std::vector<T*> FindAll() const {
        std::vector<T*> found;
        for (SceneObject* root : RootObjects()) {
            if (!root->ActiveInHierarchy()) continue;
            const std::vector<T*> under = root->GetAllInChildren<T>();
            found.insert(found.end(), under.begin(), under.end());
        }
        return found;
    }
    SceneObject* FindWithTag(std::string_view tag) const;
    std::vector<SceneObject*> FindAllWithTag(std::string_view tag) const;
    SceneObject* Find(std::string_view name) const;
    std::vector<SceneObject*> RootObjects() const;  // in creation order
    // Every live object, active or not, in creation order; the visitor must not create or destroy.
    void VisitObjects(const std::function<void(SceneObject&)>& visit) const;
    size_t ObjectCount() const;
    // How many components were ever added to objects of this world: a watcher of objects' components
    // knows from it whether to look at them again.
    uint64_t ComponentsAdded() const { return componentsAdded_; }

    // Components added inside a batch get their creation and enable steps when the
    // outermost batch ends, in the order they were added: fields can be set first. Outside a
    // batch, and from inside those steps, a component is created as soon as it is added.
    // An exception from one of those steps leaves the batch's end: the components after it stay
    // uncreated. A batch left by an exception runs no steps at all, so that nothing runs on a
    // half-built scene and no second exception meets the first.
    class CreationBatch {
      public:
        explicit CreationBatch(World& world);
        ~CreationBatch() noexcept(false);
        CreationBatch(const CreationBatch&) = delete;
        CreationBatch& operator=(const CreationBatch&) = delete;

      private:
        World& world_;
        int exceptions_;  // in flight when the batch began
    };

    // One frame of dt real seconds.
    void Frame(float dt);

    const Time& GetTime() const { return time_; }
    // The game asks to end (a menu's Quit); whoever runs the frames stops after the current one.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }
    void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
    Log& GetLog() { return log_; }
    DebugDraw& Debug() { return debug_; }
    Random& GetRandom() { return random_; }
    TouchInput& GetInput() { return input_; }
    Screen& GetScreen() { return screen_; }
    const Screen& GetScreen() const { return screen_; }
    Lighting& GetLighting() { return lighting_; }
    TypeRegistry& Types() { return types_; }
    SingleInstances& Instances() { return instances_; }
    const SingleInstances& Instances() const { return instances_; }
    const ObjectTable& Objects() const { return table_; }

    template <class S>
    S& AddService(std::unique_ptr<S> service) {
        S& added = *service;
        AddServiceImpl(std::move(service));
        return added;
    }
    template <class S>
    S* GetService() const {
        for (const auto& s : services_) {
            if (S* match = dynamic_cast<S*>(s.get())) return match;
        }
        return nullptr;
    }

    // The engine runs every hook, routine step and called operation of a component inside one of
    // these, so that what the component's code creates is filed under its object's scene.
    class Acting {
      public:
        Acting(World& world, const Component& component) : world_(world), previous_(world.acting_) {
            world.acting_ = &component;
        }
        explicit Acting(const Component& component);
        ~Acting() { world_.acting_ = previous_; }
        Acting(const Acting&) = delete;
        Acting& operator=(const Acting&) = delete;

      private:
        World& world_;
        const Component* previous_;
    };

    // The scene handle of the component the engine runs now (by its root: children may have been moved
    // in from elsewhere), else the active scene's: where what it creates is filed, and whose story what
    // it writes is.
    int ActingScene() const;

    // The action lists being invoked, outermost first: a list reached again while it runs goes no deeper.
    // Kept here rather than on the lists, so that an action that copies or destroys its own list leaves
    // no stale mark behind.
    std::vector<const ActionList*>& InvokingActionLists() { return invokingActionLists_; }

    size_t LiveRoutineCount() const;  // started and not ended yet

    // Times each phase of the frames while set (the benchmarks' measure); null: not timed.
    void SetFrameProfile(FrameProfile* profile) { profile_ = profile; }
    void ScheduleCall(Component& target, const OpInfo& op, float seconds);

    // How the physics backend delivers trigger and collision notifications: calls `hook` with `other` on
    // every component of `object` that is enabled and has had its creation step, in component order,
    // while the object stays active and `other` is not destroyed.
    void NotifyComponents(SceneObject& object, void (Component::*hook)(Collider&), Collider& other);

  private:
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    struct Internals;

    RoutineScheduler& Routines() { return *routines_; }  // through the Component that owns them
    void AddServiceImpl(std::unique_ptr<WorldService> service);
    template <class F>
    void ForEachService(F step);
    void Register(Object& object);
    void AttachComponent(Component& component);
    void ActivationChanged(SceneObject& root);
    void BecameLive(Component& component);
    void RunCreation(Component& component);
    void EnabledChanged(Component& component);
    void QueueFirstFrame(Component& component);
    void EndBatch();
    void DestroyTree(SceneObject& object);
    void Release(Component& component);
    void RunFirstFrames();
    void RunPhysics();
    template <int Which>
    void RunHooks();
    void RunDueCalls();
    void RunPendingDestructions();
    void Compact();

    ObjectTable table_;
    Time time_;
    Log log_;
    DebugDraw debug_{time_.now};
    Random random_;
    TouchInput input_;
    Screen screen_{&log_};
    Lighting lighting_;
    TypeRegistry types_;
    SingleInstances instances_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<Internals> internals_;
    std::vector<const ActionList*> invokingActionLists_;
    std::vector<std::unique_ptr<WorldService>> services_;
    const Component* acting_ = nullptr;
    FrameProfile* profile_ = nullptr;
    uint64_t componentsAdded_ = 0;
    bool quitRequested_ = false;
};

}  // namespace gw
