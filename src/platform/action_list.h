#pragma once

#include <span>
#include <string>
#include <vector>

#include "platform/field_traits.h"
#include "platform/ref.h"
#include "platform/value.h"

namespace gw {

class World;

// One callback: an operation called by name on a target, with the arguments given, or, when dynamic,
// with the values the event passes (a slider's value, a toggle's state).
struct Action {
    Ref<Object> target;
    std::string op;
    std::vector<Value> args;
    bool dynamic = false;
};

// Callbacks filled from scene data, invoked in order; a target that is gone is skipped.
class ActionList {
  public:
    void Add(Ref<Object> target, std::string op, std::vector<Value> args = {});
    void AddDynamic(Ref<Object> target, std::string op);
    // Dynamic entries get `passed`; the others their own arguments. A list reached again while it runs
    // (a button that clicks itself, two lists that call each other) goes no deeper: one warning naming
    // it, and the outer invocation carries on.
    void Invoke(std::span<const Value> passed = {}) const;
    bool Empty() const { return actions.empty(); }
    // Where the list lives, for its messages: the registry places a list when it fills a field.
    void Place(const Object& owner, std::string field);

    std::vector<Action> actions;

  private:
    std::string Describe() const;
    World* WorldOf() const;  // null when the owner and every target are gone

    Ref<Object> owner_;
    std::string field_;
};

// The callbacks of an event that passes values, as UI sliders (a float) and toggles (a bool) do.
template <class... A>
class ActionListOf : public ActionList {
  public:
    void Invoke(const A&... passed) const {
        const Value values[] = {FieldTraits<A>::ToValue(passed)..., Value()};
        ActionList::Invoke(std::span<const Value>(values, sizeof...(A)));
    }
};

template <>
struct FieldTraits<ActionList> {
    static const FieldType& Type();
    static Value ToValue(const ActionList& v);
    static bool FromValue(const Value& v, ActionList& out);
};

template <class... A>
struct FieldTraits<ActionListOf<A...>> {
    static const FieldType& Type() {
        static const FieldType type = [] {
            FieldType t = FieldTraits<ActionList>::Type();
            (t.eventArgs.push_back(&FieldTraits<A>::Type()), ...);
            std::string passed;
            for (const FieldType* arg : t.eventArgs)
                passed += (passed.empty() ? "" : ", ") + arg->name;
            t.name = "ActionList of " + passed;
            return t;
        }();
        return type;
    }
    static Value ToValue(const ActionListOf<A...>& v) { return FieldTraits<ActionList>::ToValue(v); }
    static bool FromValue(const Value& v, ActionListOf<A...>& out) {
        return FieldTraits<ActionList>::FromValue(v, out);
    }
};

}  // namespace gw
