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
    void Invoke() const;
    bool Empty() const { return actions.empty(); }

    std::vector<Action> actions;
};

template <>
struct FieldTraits<ActionList> {
    static const FieldType& Type();
    static Value ToValue(const ActionList& v);
    static bool FromValue(const Value& v, ActionList& out);
};

}  // namespace gw
