#include "platform/action_list.h"

#include "platform/type_registry.h"

namespace gw {

void ActionList::Add(Ref<Object> target, std::string op, std::vector<Value> args) {
    actions.push_back({target, std::move(op), std::move(args)});
}

void ActionList::AddDynamic(Ref<Object> target, std::string op) {
    actions.push_back({target, std::move(op), {}, true});
}

void ActionList::Invoke(std::span<const Value> passed) const {
    // By index: an action may add to the list it belongs to.
    for (size_t i = 0; i < actions.size(); ++i) {
        const Action& action = actions[i];
        if (Object* target = action.target.Get()) {
            const std::vector<Value> args =
                action.dynamic ? std::vector<Value>(passed.begin(), passed.end()) : action.args;
            CallOperation(*target, action.op, args);
        }
    }
}

const FieldType& FieldTraits<ActionList>::Type() {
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
        list.push_back(
            Value::List{RefValue{a.target.Table(), a.target.Id()}, a.op, Value::List(a.args), a.dynamic});
    }
    return list;
}

bool FieldTraits<ActionList>::FromValue(const Value& v, ActionList& out) {
    const Value::List* list = v.As<Value::List>();
    if (list == nullptr) return false;
    ActionList actions;
    for (const Value& item : *list) {
        const Value::List* parts = item.As<Value::List>();
        if (parts == nullptr || parts->size() != 4) return false;
        const RefValue* target = (*parts)[0].As<RefValue>();
        const std::string* op = (*parts)[1].As<std::string>();
        const Value::List* args = (*parts)[2].As<Value::List>();
        const bool* dynamic = (*parts)[3].As<bool>();
        if (target == nullptr || op == nullptr || args == nullptr || dynamic == nullptr) return false;
        actions.actions.push_back({Ref<Object>::FromId(target->table, target->id), *op, *args, *dynamic});
    }
    out = std::move(actions);
    return true;
}

}  // namespace gw
