// The engine's core: the world, which owns the scene objects and runs the frame; components and the
// registry of their types, fields and operations; values, timed routines (C++ coroutines), the log,
// maths and random numbers. Built on the standard library alone; every other service joins the world.

#include "platform/world.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <unordered_map>

#include "engine/core/frame_profile.h"
#include "engine/core/routine_scheduler.h"
#include "platform/collider.h"
#include "platform/scenes.h"

namespace gw {

// The lists that the frame works through. Destroyed objects and components stay allocated until
// Compact, so loops under way may still read them. Most lists hold Refs, which go empty on
// destruction; hooks holds plain pointers, so Release must clear a component's entries.
struct World::Internals {
    struct DueCall {
        double due;
        // Keeps calls due at the same time in the order they were made.
        uint64_t sequence;
        Ref<Component> target;
        uint32_t deactivations;  // the target's count when the call was made
        const OpInfo* op;
    };

    std::vector<std::unique_ptr<SceneObject>> objects;  // creation order; destroyed ones until compaction
    std::vector<Component*> hooks[3];                   // per-frame, late, physics-step; null = gone
    // firstFrame collects components that wait for their first frame; firstFrameWork is the batch
    // being run. The two swap, so both keep their memory.
    std::vector<Ref<Component>> firstFrame, firstFrameWork;
    std::vector<Ref<Component>> batchPending;
    // Batches nest, and only the end of the outermost one runs the waiting creations.
    int batchDepth = 0;
    std::vector<Ref<Object>> pendingDestroy;
    std::vector<Ref<SceneObject>> lostComponents;  // objects whose destroyed components await removal
    // Spares Compact a search through all objects when none was destroyed.
    bool objectsLost = false;
    std::vector<DueCall> dueCalls;  // min-heap on (due, sequence)
    uint64_t callSequence = 0;
    // Scaled time not yet simulated; RunPhysics takes whole steps out of it and leaves the rest
    // for later frames.
    double physicsClock = 0;
};

namespace {
// The standard heap functions keep the greatest element in front, so the order is reversed to put
// the earliest there. Of two calls due at 2.0 with sequences 5 and 7, the one with 7 counts as
// greater and runs second.
bool CallLater(const auto& a, const auto& b) {
    return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
}
}  // namespace

World::World()
    : routines_(std::make_unique<RoutineScheduler>(time_)), internals_(std::make_unique<Internals>()) {
    types_.Add<SceneObject>();
    types_.Add<Transform>();
}

World::~World() {
    // Objects go first: their components hand their backend handles back to the services.
    auto& objects = internals_->objects;
    // By index and with the size read anew: a destroy step may create objects, which join the end
    // of the list and are reached as well.
    for (size_t i = 0; i < objects.size(); ++i) {
        if (!objects[i]->destroyed_ && objects[i]->GetTransform().Parent() == nullptr)
            DestroyTree(*objects[i]);
    }
    internals_->pendingDestroy.clear();
    Compact();
    // The routine scheduler goes after the objects, because Release stops each component's
    // routines through it.
    services_.clear();
    routines_.reset();
}

void World::AddServiceImpl(std::unique_ptr<WorldService> service) {
    services_.push_back(std::move(service));
}

// By index: a component created during a service's step (a scene load) may add a service.
template <class F>
void World::ForEachService(F step) {
    for (size_t i = 0; i < services_.size(); ++i)
        step(*services_[i]);
}

// Enters the object in the table through which Refs find it. Release and DestroyTree take it out
// again, and from then on those Refs are empty.
void World::Register(Object& object) {
    object.world_ = this;
    object.table_ = &table_;
    object.id_ = table_.Add(&object);
}

World::Acting::Acting(const Component& component) : Acting(component.GetWorld(), component) {}

// The scene that a new root object joins: that of the acting component's root, so an object made
// by a kept or added scene's component stays with it. With nobody acting it is the active scene,
// or 0 without a scene service.
int World::ActingScene() const {
    if (acting_ != nullptr) return acting_->GetTransform().Root()->GetObject().SceneHandle();
    const Scenes* scenes = GetService<Scenes>();
    return scenes != nullptr ? scenes->ActiveSceneHandle() : 0;
}

// --- objects and components -------------------------------------------------------------

SceneObject& World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<SceneObject>();
    SceneObject& object = *owned;
    Register(object);
    object.name_ = std::move(name);
    // Set before the transform is added, because AttachComponent reads it to decide whether
    // creation steps may run.
    object.activeInHierarchy_ = parent == nullptr || parent->GetObject().ActiveInHierarchy();
    object.sceneHandle_ = parent != nullptr ? parent->GetObject().SceneHandle() : ActingScene();
    // The world owns the object before any component joins it. The list holds pointers, so
    // `object` stays valid when the list grows.
    internals_->objects.push_back(std::move(owned));
    object.transform_ = &object.AddComponent<Transform>();
    for (const auto& component : object.components_)  // the transform, and anything it brought along
        component->transform_ = object.transform_;
    if (parent != nullptr) {
        object.transform_->parent_ = parent;
        parent->children_.push_back(object.transform_);
    }
    return object;
}

void World::AttachComponent(Component& component) {
    ++componentsAdded_;
    Register(component);
    // Every component enters all three lists at first; RunHooks drops it from those whose hook
    // turns out to be unused.
    for (int which = 0; which < 3; ++which) {
        internals_->hooks[which].push_back(&component);
        // The place plus one, so that 0 can mean "not in the list". The third entry gets 3, and
        // Release clears slot 2.
        component.hookIndex_[which] = uint32_t(internals_->hooks[which].size());
    }
    // On an inactive object the creation steps wait until ActivationChanged finds it active.
    if (component.object_->ActiveInHierarchy()) BecameLive(component);
}

void World::BecameLive(Component& component) {
    if (internals_->batchDepth > 0) {
        internals_->batchPending.emplace_back(&component);
    } else {
        RunCreation(component);
    }
}

// OnCreate runs once in a component's life, the first time its object is active, and OnEnabled
// follows if the component is enabled.
void World::RunCreation(Component& component) {
    // Checked again here, since a component that waited in a batch may have been destroyed or
    // deactivated meanwhile.
    if (component.destroyed_ || !component.object_->ActiveInHierarchy()) return;
    const Acting acting(component);
    if (!component.created_) {
        component.created_ = true;
        component.OnCreate();
    }
    // OnCreate may have disabled or destroyed the component, or deactivated its object, so all
    // three are read again.
    if (component.enabled_ && !component.destroyed_ && component.object_->ActiveInHierarchy()) {
        component.OnEnabled();
        QueueFirstFrame(component);
    }
}

void World::EnabledChanged(Component& component) {
    // Before creation a change of the flag needs no hook: RunCreation reads the flag when its time
    // comes.
    if (!component.created_ || component.destroyed_ || !component.object_->ActiveInHierarchy()) return;
    const Acting acting(component);
    if (component.enabled_) {
        component.OnEnabled();
        QueueFirstFrame(component);
    } else {
        component.OnDisabled();
    }
}

void World::QueueFirstFrame(Component& component) {
    // started_ limits the first frame to once in a component's life, and startQueued_ keeps one
    // that is switched off and on from being queued twice.
    if (component.started_ || component.startQueued_) return;
    component.startQueued_ = true;
    internals_->firstFrame.emplace_back(&component);
}

// The count of exceptions in flight is noted so that the end can tell whether a new one is
// unwinding this batch. A batch begun during another unwinding, at a count of 1, still ends
// normally at 1.
World::CreationBatch::CreationBatch(World& world) : world_(world), exceptions_(std::uncaught_exceptions()) {
    ++world_.internals_->batchDepth;
}

// May throw, because EndBatch runs creation hooks.
World::CreationBatch::~CreationBatch() noexcept(false) {
    if (--world_.internals_->batchDepth != 0) return;
    if (std::uncaught_exceptions() > exceptions_) {
        // The batch is being abandoned, so its half-built components get no creation steps. A hook
        // that threw during unwinding would also end the program.
        world_.internals_->batchPending.clear();
    } else {
        world_.EndBatch();
    }
}

void World::EndBatch() {
    // A component that a creation step adds is created at once, inside that step, as anywhere
    // outside a batch: the step can use it as soon as it is added.
    std::vector<Ref<Component>> pending;
    // Taken out of the shared list first: a creation step may open a batch of its own, which would
    // fill and empty that list during this loop.
    pending.swap(internals_->batchPending);
    for (const Ref<Component>& ref : pending) {
        if (Component* c = ref.Get()) RunCreation(*c);
    }
}

void World::ActivationChanged(SceneObject& root) {
    if (root.destroyed_) return;
    const Transform* parent = root.GetTransform().Parent();
    // The parent's flag already takes in all its ancestors, so looking one level up is enough.
    const bool active = root.activeSelf_ && (parent == nullptr || parent->GetObject().activeInHierarchy_);
    if (active == root.activeInHierarchy_) return;

    // Every changed flag is set before any hook runs, so hooks see the final state.
    std::vector<SceneObject*> changed;
    auto collect = [&](auto& self, SceneObject& object) -> void {
        const bool now = object.activeSelf_ && active;
        // An unchanged object ends the descent. If A is activated and its child B is switched off
        // itself, B stays inactive, and nothing below B is visited.
        if (now == object.activeInHierarchy_) return;
        object.activeInHierarchy_ = now;
        changed.push_back(&object);
        for (Transform* child : object.GetTransform().Children())
            self(self, child->GetObject());
    };
    collect(collect, root);

    for (SceneObject* object : changed) {
        // By index, because a hook may add components to this object while the loop runs.
        for (size_t i = 0; i < object->components_.size(); ++i) {
            Component& c = *object->components_[i];
            if (c.destroyed_) continue;
            if (active) {
                BecameLive(c);
            } else {
                // Counted for disabled components too: RunDueCalls compares the count to drop
                // calls made before the deactivation.
                ++c.deactivations_;
                if (c.created_ && c.enabled_) {
                    const Acting acting(c);
                    c.OnDisabled();
                }
                // Deactivating the object ends the component's routines; merely disabling the
                // component, in EnabledChanged, leaves them and its delayed calls alone.
                routines_->StopAll(c);
            }
        }
    }
}

void World::Destroy(SceneObject& object) {
    // Only noted here; RunPendingDestructions does it at the end of the frame. Asking twice is
    // harmless, since the second Ref is empty by then.
    if (!object.destroyed_) internals_->pendingDestroy.emplace_back(&object);
}

void World::Destroy(Component& component) {
    // Every object needs its transform: the tree links and the searches for roots go through it.
    if (&component == component.object_->transform_) {
        log_.Warning(fmt::format("'{}': a transform goes only with its object", component.Name()));
        return;
    }
    if (!component.destroyed_) internals_->pendingDestroy.emplace_back(&component);
}

// The hooks run before this returns and Refs go empty, but the memory stays until Compact.
void World::DestroyNow(SceneObject& object) {
    DestroyTree(object);
}

void World::DestroyNow(Component& component) {
    if (component.destroyed_) return;
    if (&component == component.object_->transform_) {
        log_.Warning(fmt::format("'{}': a transform goes only with its object", component.Name()));
        return;
    }
    // A component whose OnCreate never ran gets no OnDestroyed either, so the two come in pairs.
    if (component.created_) {
        const Acting acting(component);
        if (component.enabled_ && component.object_->ActiveInHierarchy()) component.OnDisabled();
        component.OnDestroyed();
    }
    Release(component);
    // The component stays in its object's list until Compact, because erasing it now would shift
    // the entries under a loop that walks them by index.
    internals_->lostComponents.emplace_back(component.object_);
}

void World::DestroyTree(SceneObject& root) {
    if (root.destroyed_) return;
    std::vector<SceneObject*> tree;
    auto collect = [&](auto& self, SceneObject& object) -> void {
        if (object.destroyed_) return;
        // Marked before any hook runs, so a hook that destroys part of this tree again returns at
        // once.
        object.destroyed_ = true;
        tree.push_back(&object);
        for (Transform* child : object.GetTransform().Children())
            self(self, child->GetObject());
    };
    collect(collect, root);

    // Every disable step, then every destroy step, then the references go empty.
    for (SceneObject* object : tree) {
        for (size_t i = 0; i < object->components_.size(); ++i) {
            Component& c = *object->components_[i];
            if (!c.destroyed_ && c.created_ && c.enabled_ && object->activeInHierarchy_) {
                const Acting acting(c);
                c.OnDisabled();
            }
        }
    }
    // Cleared between the two passes, so every object of the tree reads as inactive in the destroy
    // steps.
    for (SceneObject* object : tree)
        object->activeInHierarchy_ = false;
    for (SceneObject* object : tree) {
        for (size_t i = 0; i < object->components_.size(); ++i) {
            Component& c = *object->components_[i];
            if (!c.destroyed_ && c.created_) {
                const Acting acting(c);
                c.OnDestroyed();
            }
        }
    }
    for (SceneObject* object : tree) {
        for (auto& c : object->components_) {
            if (!c->destroyed_) Release(*c);
        }
        table_.Remove(object->Id());
    }
    // Only the root is unlinked from outside. The links within the tree stay, as its objects are
    // all freed in the same Compact.
    if (Transform* parent = root.GetTransform().Parent()) std::erase(parent->children_, root.transform_);
    root.transform_->parent_ = nullptr;
    internals_->objectsLost = true;
}

// Ends a component's part in the world without calling hooks; callers run those first.
void World::Release(Component& component) {
    component.destroyed_ = true;
    routines_->StopAll(component);
    for (int which = 0; which < 3; ++which) {
        // The slot is emptied, not erased: RunHooks may be walking this list, and the other
        // components' hookIndex_ values depend on their places. 0 means that RunHooks has already
        // dropped it.
        if (component.hookIndex_[which] != 0)
            internals_->hooks[which][component.hookIndex_[which] - 1] = nullptr;
        component.hookIndex_[which] = 0;
    }
    table_.Remove(component.Id());
}

SceneObject& World::Instantiate(const SceneObject& original, Transform* parent) {
    // Holds back the creation steps until the function returns, so OnCreate finds the whole copied
    // tree with its fields and position set. Inside an outer batch they wait for the end of that
    // one.
    CreationBatch batch(*this);
    // The tree as it is before any copy joins it (the parent may lie inside it), depth first.
    struct Item {
        const SceneObject* from;
        size_t parent;  // in `tree`; the root's is unused
    };
    std::vector<Item> tree;
    auto collect = [&](auto& self, const SceneObject& from, size_t parentItem) -> void {
        const size_t at = tree.size();
        tree.push_back({&from, parentItem});
        for (Transform* child : from.GetTransform().Children())
            self(self, child->GetObject(), at);
    };
    collect(collect, original, 0);

    std::unordered_map<uint32_t, RefValue> copies;  // original's slot index -> copy
    std::vector<std::pair<const Component*, Component*>> pairs;
    std::vector<SceneObject*> made;
    for (const Item& item : tree) {
        const SceneObject& from = *item.from;
        // made runs parallel to tree, and depth first puts a parent before its children, so the
        // parent's copy exists by now. For a root, child and grandchild the items are 0, 1 and 2,
        // and the grandchild's parent is 1.
        SceneObject& to = CreateObject(from.Name(), made.empty() ? parent : made[item.parent]->transform_);
        made.push_back(&to);
        to.SetActive(from.ActiveSelf());
        to.tag_ = from.tag_;
        to.layer_ = from.layer_;
        // The key is the slot index alone, so remap looks up only references that still reach an
        // object.
        copies[from.Id().index] = RefValue{&table_, to.Id()};
        for (const auto& c : from.components_) {
            if (c->destroyed_) continue;
            // CreateObject has already made the copy's transform, so its local values are carried
            // over instead of adding another.
            if (c.get() == from.transform_) {
                to.transform_->localPosition_ = from.transform_->localPosition_;
                to.transform_->localRotation_ = from.transform_->localRotation_;
                to.transform_->localScale_ = from.transform_->localScale_;
                copies[c->Id().index] = RefValue{&table_, to.transform_->Id()};
                continue;
            }
            Component& copy = to.AddComponent(c->Type());
            copy.SetEnabled(c->Enabled());
            copies[c->Id().index] = RefValue{&table_, copy.Id()};
            // Fields wait until every object is copied, because one may refer to something further
            // on in the tree.
            pairs.emplace_back(c.get(), &copy);
        }
    }
    SceneObject& root = *made.front();

    // References into the original tree become references to the copies, and others stay as they
    // are. A turret's field for its own barrel leads to the new barrel, while its field for the
    // player still leads to the same player. Lists are searched item by item, to any depth.
    auto remap = [&](auto& self, Value value) -> Value {
        if (RefValue* ref = value.As<RefValue>()) {
            if (ref->table == &table_ && ref->Get() != nullptr) {
                if (auto it = copies.find(ref->id.index); it != copies.end()) return it->second;
            }
        } else if (Value::List* list = value.As<Value::List>()) {
            for (Value& item : *list)
                item = self(self, std::move(item));
        }
        return value;
    };
    // Only described fields are carried over; any other member keeps what the new component's
    // construction gave it.
    for (auto [from, to] : pairs) {
        for (const FieldInfo& field : from->Type().fields)
            field.set(*to, remap(remap, field.get(*from)));
    }
    // Without a parent, the copied local values would count as world values. An original at local
    // x 1 under an unrotated, unscaled parent at x 10 would have its copy at 1 instead of 11. With
    // a parent given, the local values apply to that parent.
    if (parent == nullptr) {
        root.transform_->SetPositionAndRotation(original.GetTransform().Position(),
                                                original.GetTransform().Rotation());
    }
    return root;
}

// --- finding ------------------------------------------------------------------------------

Component* World::FindFirst(const TypeInfo& type) const {
    // Objects are held in creation order, so the oldest active match wins. Like the searches by
    // tag and name, this passes over inactive objects.
    for (const auto& object : internals_->objects) {
        if (object->destroyed_ || !object->activeInHierarchy_) continue;
        if (Component* c = object->Get(type)) return c;
    }
    return nullptr;
}

SceneObject* World::FindWithTag(std::string_view tag) const {
    for (const auto& object : internals_->objects) {
        if (!object->destroyed_ && object->activeInHierarchy_ && object->tag_ == tag) return object.get();
    }
    return nullptr;
}

std::vector<SceneObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> found;
    for (const auto& object : internals_->objects) {
        if (!object->destroyed_ && object->activeInHierarchy_ && object->tag_ == tag) {
            found.push_back(object.get());
        }
    }
    return found;
}

SceneObject* World::Find(std::string_view name) const {
    for (const auto& object : internals_->objects) {
        if (!object->destroyed_ && object->activeInHierarchy_ && object->name_ == name) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<SceneObject*> World::RootObjects() const {
    // Inactive roots count too. The result is a separate list, so a caller may create or destroy
    // objects while walking it.
    std::vector<SceneObject*> roots;
    for (const auto& object : internals_->objects) {
        if (!object->destroyed_ && object->GetTransform().Parent() == nullptr) roots.push_back(object.get());
    }
    return roots;
}

void World::VisitObjects(const std::function<void(SceneObject&)>& visit) const {
    // This walks the world's own list, so `visit` must not create objects: growth could move the
    // list under the loop. Destroying is possible, since entries stay until Compact.
    for (const auto& object : internals_->objects) {
        if (!object->destroyed_) visit(*object);
    }
}

size_t World::ObjectCount() const {
    // Counted one by one, because the list may still hold destroyed objects.
    return size_t(std::count_if(internals_->objects.begin(), internals_->objects.end(),
                                [](const auto& o) { return !o->destroyed_; }));
}

// --- delayed calls ------------------------------------------------------------------------

size_t World::LiveRoutineCount() const {
    return routines_->LiveCount();
}

void World::ScheduleCall(Component& target, const OpInfo& op, float seconds) {
    // The delay runs in scaled time, so it stands still while the time scale is 0. Only a pointer
    // to the operation is kept, which must stay valid until the call is due.
    auto& calls = internals_->dueCalls;
    calls.push_back({time_.nowPrecise + seconds, internals_->callSequence++, Ref<Component>(target),
                     target.deactivations_, &op});
    std::push_heap(calls.begin(), calls.end(), CallLater<Internals::DueCall, Internals::DueCall>);
}

void World::RunDueCalls() {
    auto& calls = internals_->dueCalls;
    // The tolerance lets a call run in this frame when rounding put its time a hair past the
    // clock.
    while (!calls.empty() && calls.front().due <= time_.nowPrecise + kClockTolerance) {
        std::pop_heap(calls.begin(), calls.end(), CallLater<Internals::DueCall, Internals::DueCall>);
        // Copied out and removed before the call, since the operation may schedule more and so
        // change the heap. One that it schedules with 0 seconds still runs in this loop.
        const Internals::DueCall call = calls.back();
        calls.pop_back();
        Component* target = call.target.Get();
        // Made when the count was 2, a call is dropped once the object has been deactivated, even
        // if it is active again by now: the count stays at 3.
        if (target != nullptr && target->deactivations_ == call.deactivations)
            CallOperation(*target, call.op->name);
    }
}

// --- physics notifications ---------------------------------------------------------------

void World::NotifyComponents(SceneObject& object, void (Component::*hook)(Collider&), Collider& other) {
    // By index, and only the components there now: a hook may add more.
    const Component& otherComponent = other;
    for (size_t i = 0, n = object.components_.size(); i < n; ++i) {
        // Asked before every component, because the previous hook may have destroyed or
        // deactivated this object, or destroyed the other collider.
        if (object.destroyed_ || !object.activeInHierarchy_ || otherComponent.destroyed_) return;
        Component& c = *object.components_[i];
        if (!c.destroyed_ && c.created_ && c.enabled_) {
            const Acting acting(c);
            (c.*hook)(other);
        }
    }
}

// --- the frame ----------------------------------------------------------------------------

void World::Frame(float dt) {
    if (profile_ != nullptr) profile_->StartFrame();
    const auto ended = [this](FramePhase phase) {
        if (profile_ != nullptr) profile_->EndPhase(phase);
    };
    // Clocks and this frame's input first: everything after reads them.
    ++time_.frameCount;
    time_.realDelta = dt;
    // The sums are kept in double and only then rounded to float. At 100000 seconds a float moves
    // in steps of about 0.0078, so adding a frame of 0.0167 directly would advance the clock by
    // 0.0156.
    time_.realPrecise += dt;
    time_.realNow = float(time_.realPrecise);
    time_.delta = time_.frameDelta = dt * time_.timeScale;
    time_.nowPrecise += time_.delta;
    time_.now = float(time_.nowPrecise);
    debug_.Expire();
    input_.BeginFrame();
    ForEachService([](WorldService& s) { s.BeginFrame(); });
    ended(FramePhase::Clocks);

    // Comes before physics and the per-frame hooks, because RunHooks passes over components that
    // have not started.
    RunFirstFrames();
    ended(FramePhase::FirstFrames);
    RunPhysics();
    ended(FramePhase::Physics);
    RunHooks<0>();  // per-frame hooks
    ended(FramePhase::Hooks);
    routines_->ResumeDue();
    RunDueCalls();
    ended(FramePhase::Routines);
    ForEachService([this](WorldService& s) { s.MoveAgents(time_.delta); });
    ended(FramePhase::Agents);
    ForEachService([this](WorldService& s) { s.Animate(time_.delta); });  // animation, then sound mixing
    ended(FramePhase::Animation);
    // Agents and animation have moved by now, so late hooks see where this frame left them.
    RunHooks<1>();  // late hooks
    ended(FramePhase::LateHooks);
    ForEachService([](WorldService& s) { s.Record(); });  // the trace, and drawing
    ended(FramePhase::Record);
    routines_->ResumeEndOfFrame();
    // After the end-of-frame routines, so that what they destroy still goes in this frame, and
    // before the services change scenes.
    RunPendingDestructions();
    ForEachService([](WorldService& s) { s.EndFrame(); });  // scene loads and unloads
    // Once more, for what the hooks run by a scene load or unload asked to destroy.
    RunPendingDestructions();
    // Last, because it moves list entries and frees memory that the passes above may still be
    // using.
    Compact();
    ended(FramePhase::EndOfFrame);
}

void World::RunFirstFrames() {
    auto& work = internals_->firstFrameWork;
    // Components queued by a first-frame hook land in the other list and wait for the next frame.
    work.swap(internals_->firstFrame);
    for (const Ref<Component>& ref : work) {
        Component* c = ref.Get();
        if (c == nullptr || c->started_) continue;
        // Cleared before the test below, so that a component disabled now can join the queue again
        // later.
        c->startQueued_ = false;
        if (!c->IsActiveAndEnabled()) continue;  // queued again when it is enabled
        c->started_ = true;
        const Acting acting(*c);
        c->OnFirstFrame();
    }
    work.clear();
}

void World::RunPhysics() {
    internals_->physicsClock += time_.frameDelta;
    // A step is due once its whole length of scaled time has passed (with a hair of rounding).
    while (internals_->physicsClock >= double(time_.physicsStep) - kClockTolerance) {
        // With a step of 0.02, a frame of 0.05 runs two steps and leaves 0.01; the next frame of
        // 0.05 makes 0.06 and runs three.
        internals_->physicsClock -= time_.physicsStep;
        // During a step, hooks read the step's length as the time delta; the frame's own is put
        // back after the loop.
        time_.delta = time_.physicsStep;
        RunHooks<2>();
        ForEachService([this](WorldService& s) { s.PhysicsStep(time_.physicsStep); });
    }
    time_.delta = time_.frameDelta;
}

// Which picks the list: 0 for per-frame, 1 for late and 2 for physics-step hooks.
template <int Which>
void World::RunHooks() {
    auto& list = internals_->hooks[Which];
    constexpr uint8_t bit = uint8_t(1u << Which);
    // The length is fixed at the start, so components added by a hook are not visited in this
    // pass.
    for (size_t i = 0, n = list.size(); i < n; ++i) {
        Component* c = list[i];
        if (c == nullptr || !c->started_ || !c->enabled_ || !c->object_->activeInHierarchy_) continue;
        {
            const Acting acting(*this, *c);
            if constexpr (Which == 0) {
                c->OnFrame();
            } else if constexpr (Which == 1) {
                c->OnLateFrame();
            } else {
                c->OnPhysicsStep();
            }
        }
        // A component that marks this hook as unused loses its slot, which saves the call in later
        // passes. The slot is compared again because the hook may have destroyed the component,
        // and Release has then emptied it.
        if ((c->unusedHooks_ & bit) != 0 && list[i] == c) {
            list[i] = nullptr;
            c->hookIndex_[Which] = 0;
        }
    }
}

void World::RunPendingDestructions() {
    auto& pending = internals_->pendingDestroy;
    for (size_t i = 0; i < pending.size(); ++i) {  // destroy steps may destroy more
        // Empty for anything destroyed since it was noted, for instance along with its parent;
        // both casts then give null and the entry is skipped.
        Object* target = pending[i].Get();
        if (auto* object = dynamic_cast<SceneObject*>(target)) {
            DestroyTree(*object);
        } else if (auto* component = dynamic_cast<Component*>(target)) {
            DestroyNow(*component);
        }
    }
    pending.clear();
}

// Closes the gaps that destruction left and frees the memory. Nothing may be walking these lists
// by index when it runs.
void World::Compact() {
    for (int which = 0; which < 3; ++which) {
        auto& list = internals_->hooks[which];
        size_t kept = 0;
        for (Component* c : list) {
            if (c == nullptr) continue;
            list[kept++] = c;
            // The remembered place moves with the entry: in A, null, B the last had 3 and now gets
            // 2.
            c->hookIndex_[which] = uint32_t(kept);
        }
        list.resize(kept);
    }
    for (const Ref<SceneObject>& ref : internals_->lostComponents) {
        // An object that was itself destroyed gives null here; its components go with it below.
        if (SceneObject* object = ref.Get()) {
            std::erase_if(object->components_, [](const auto& c) { return c->destroyed_; });
        }
    }
    internals_->lostComponents.clear();
    if (internals_->objectsLost) {
        auto& objects = internals_->objects;
        std::erase_if(objects, [](const auto& o) { return o->destroyed_; });
        internals_->objectsLost = false;
    }
}

}  // namespace gw
