#pragma once

#include <string>
#include <vector>

#include "platform/field_traits.h"
#include "platform/ref.h"
#include "platform/value.h"

namespace gw {

struct Action {
    Ref<Object> target;
    std::string op;
    std::vector<Value> args;
};

// Callbacks filled from scene data, invoked in order; a target that is gone is skipped.
class ActionList {
  public:
    void Add(Ref<Object> target, std::string op, std::vector<Value> args = {});
    // A list reached again while it runs (a button that clicks itself, two lists that call each
    // other) goes no deeper: one warning naming it, and the outer invocation carries on.
    void Invoke() const;
    bool Empty() const { return actions.empty(); }
    // Where the list lives, for its messages: the registry places a list when it fills a field.
    void Place(const Object& owner, std::string field);

    std::vector<Action> actions;

  private:
    std::string Describe() const;

    Ref<Object> owner_;
    std::string field_;
};

template <>
struct FieldTraits<ActionList> {
    static const FieldType& Type();
    static Value ToValue(const ActionList& v);
    static bool FromValue(const Value& v, ActionList& out);
};

}  // namespace gw
