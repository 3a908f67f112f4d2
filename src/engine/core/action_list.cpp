/*
 * Runs a stored list of calls, each made of a target, an operation name and arguments, and
 * converts such lists to and from plain values. Invoke finds the world through the owner or a
 * living target, refuses a list that is already running there, and then calls the operations in
 * order. InvokingMark maintains the world's record of running lists that this check reads.
 */
#include "platform/action_list.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/component.h"
#include "platform/scene_object.h"
#include "platform/type_registry.h"
#include "platform/world.h"

namespace gw {

namespace {

// Marks a list as running in its world for as long as it lives.
class InvokingMark {
  public:
    InvokingMark(World& world, const ActionList* list) : lists_(world.InvokingActionLists()) {
        lists_.push_back(list);
    }
    // Removes the last entry without looking at it, so marks must end in the reverse order of
    // their creation, as local variables do.
    ~InvokingMark() { lists_.pop_back(); }
    // A copy would pop a second time and remove another list's mark.
    InvokingMark(const InvokingMark&) = delete;
    InvokingMark& operator=(const InvokingMark&) = delete;

  private:
    // Refers to the world's own vector, so the world must outlive the mark.
    std::vector<const ActionList*>& lists_;
};

}  // namespace

void ActionList::Add(Ref<Object> target, std::string op, std::vector<Value> args) {
    actions.push_back({target, std::move(op), std::move(args)});
}

void ActionList::AddDynamic(Ref<Object> target, std::string op) {
    // Stored arguments stay empty because Invoke hands a dynamic action the values it was given
    // itself.
    actions.push_back({target, std::move(op), {}, true});
}

void ActionList::Place(const Object& owner, std::string field) {
    // Ref needs a non-const object; here the owner is used only to find the world and to name the
    // list in warnings.
    owner_ = Ref<Object>(const_cast<Object&>(owner));
    field_ = std::move(field);
}

std::string ActionList::Describe() const {
    const Object* owner = owner_.Get();
    if (const auto* component = dynamic_cast<const Component*>(owner)) {
        return fmt::format("{}: {}.{}", component->GetObject().Path(), component->Type().name, field_);
    }
    if (const auto* object = dynamic_cast<const SceneObject*>(owner)) {
        return fmt::format("{}: {}", object->Path(), field_);
    }
    // Reached when the owner is neither a component nor a scene object, or is absent; the list
    // must then hold at least one action.
    const Action& first = actions.front();
    const Object* target = first.target.Get();
    return fmt::format("the list that starts with {}.{}", target != nullptr ? target->Name() : "(gone)",
                       first.op);
}

World* ActionList::WorldOf() const {
    // The owner comes first, so a placed list has a world even when its targets are gone.
    // Otherwise the first living target decides.
    if (const Object* owner = owner_.Get()) return &owner->GetWorld();
    for (const Action& action : actions) {
        if (const Object* target = action.target.Get()) return &target->GetWorld();
    }
    return nullptr;
}

void ActionList::Invoke(std::span<const Value> passed) const {
    World* world = WorldOf();
    if (world == nullptr) return;  // every target is gone: nothing to call
    const std::vector<const ActionList*>& invoking = world->InvokingActionLists();
    // An action that leads back to its own list would otherwise recurse without end. The
    // comparison is by address, so a different list with equal contents may still run inside this
    // one.
    if (std::find(invoking.begin(), invoking.end(), this) != invoking.end()) {
        world->GetLog().Warning(
            fmt::format("action list {} is already being invoked, so it is not invoked again", Describe()));
        return;
    }
    const InvokingMark mark(*world, this);
    // By index: an action may add to the list it belongs to.
    for (size_t i = 0; i < actions.size(); ++i) {
        const Action& action = actions[i];
        // A target that is gone is skipped, and the actions after it still run.
        if (Object* target = action.target.Get()) {
            // A dynamic action takes the passed values whole; any stored arguments are ignored,
            // not combined with them.
            const std::vector<Value> args =
                action.dynamic ? std::vector<Value>(passed.begin(), passed.end()) : action.args;
            CallOperation(*target, action.op, args);
        }
    }
}

const FieldType& FieldTraits<ActionList>::Type() {
    // Built once, on first use, and shared by all later calls.
    static const FieldType type = [] {
        FieldType t{ValueKind::List, "ActionList"};
        t.isActionList = true;
        return t;
    }();
    return type;
}

// An action list travels as a list of [target, operation, [arguments...], dynamic].
Value FieldTraits<ActionList>::ToValue(const ActionList& v) {
    Value::List list;
    for (const Action& a : v.actions) {
        // Element by element: gcc 12 takes a braced list of these variants for a read of uninitialised text.
        Value::List entry;
        entry.reserve(4);
        // The target travels as table and id, from which FromValue makes the ref again.
        entry.emplace_back(RefValue{a.target.Table(), a.target.Id()});
        entry.emplace_back(a.op);
        // The arguments are nested as a single element, so an entry has four parts however many
        // arguments there are. FromValue relies on that count.
        entry.emplace_back(Value::List(a.args));
        entry.emplace_back(a.dynamic);
        list.emplace_back(std::move(entry));
    }
    return list;
}

bool FieldTraits<ActionList>::FromValue(const Value& v, ActionList& out) {
    const Value::List* list = v.As<Value::List>();
    if (list == nullptr) return false;
    // Collected aside, so a malformed item anywhere makes the call fail with out untouched.
    ActionList actions;
    for (const Value& item : *list) {
        const Value::List* parts = item.As<Value::List>();
        if (parts == nullptr || parts->size() != 4) return false;
        const RefValue* target = (*parts)[0].As<RefValue>();
        const std::string* op = (*parts)[1].As<std::string>();
        const Value::List* args = (*parts)[2].As<Value::List>();
        const bool* dynamic = (*parts)[3].As<bool>();
        // One part of the wrong kind refuses the entire list; entries are not skipped singly.
        if (target == nullptr || op == nullptr || args == nullptr || dynamic == nullptr) return false;
        actions.actions.push_back({Ref<Object>::FromId(target->table, target->id), *op, *args, *dynamic});
    }
    out = std::move(actions);
    return true;
}

}  // namespace gw
