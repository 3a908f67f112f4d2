/*
 * Turns the YAML list of actions bound to an event into a list value whose entries name a
 * receiver, an operation and its fixed arguments. Convert walks the list and ConvertAction handles
 * one entry: it checks the keys, finds the receiver, then picks one overload of the operation.
 * ChooseStatic picks by converting the file's arguments for each overload, ChooseDynamic by
 * comparing parameter types with those the event passes. Problems are reported to the shared
 * context_ at the node concerned, and an empty result or null pointer tells the caller to give up.
 */
#include "engine/files/action_list_binder.h"

#include <fmt/format.h>

#include <vector>

#include "engine/files/scene_value_converter.h"
#include "engine/files/yaml_text.h"
#include "platform/type_registry.h"

namespace gw {

namespace {

// How well an argument of type `param` takes what an event passes, as FitCost measures values.
std::optional<int> EventArgCost(const FieldType& param, const FieldType& passed) {
    // Types are compared by address, so two separate descriptors with equal contents do not match
    // here and must pass one of the rules below.
    if (&param == &passed) return 0;
    // The cost of 1 makes an exact match win: for an event passing an int, an int parameter costs
    // 0 and a float one 1. The reverse, a float passed to an int, is refused.
    if (param.kind == ValueKind::Float && passed.kind == ValueKind::Int && !passed.isLayerMask) return 1;
    // For an int parameter, an enum on either side or a passed layer mask fits only through the
    // address test above; plain ints are interchangeable.
    if (param.kind == ValueKind::Int && passed.kind == ValueKind::Int && param.enumNames.empty() &&
        passed.enumNames.empty() && !passed.isLayerMask)
        return 0;
    return std::nullopt;
}

// As CallCost, for the values an event passes: nullopt unless op takes them all, its other arguments
// having defaults.
std::optional<int> EventCallCost(const OpInfo& op, std::span<const FieldType* const> passed) {
    // An operation may not drop a passed value: with one float passed, an operation without
    // parameters is out.
    if (op.args.size() < passed.size()) return std::nullopt;
    int total = 0;
    for (size_t a = 0; a < op.args.size(); ++a) {
        if (a >= passed.size()) {
            // Defaulted extras add no cost, so with a float passed, (float) and (float, int = 3)
            // both come to 0.
            if (!op.args[a].defaultValue) return std::nullopt;
            continue;
        }
        const std::optional<int> one = EventArgCost(*op.args[a].type, *passed[a]);
        if (!one) return std::nullopt;
        total += *one;
    }
    return total;
}

}  // namespace

// An empty sequence is valid and gives an empty list.
std::optional<Value> ActionListBinder::Convert(const YamlNode& node, const FieldType& type,
                                               SceneObject& owner, const std::string& what) {
    if (!node.IsSequence()) {
        context_.Error(node, what + ": expected a list of {target, op, args}");
        return std::nullopt;
    }
    Value::List actions;
    bool ok = true;
    for (size_t i = 0; i < node.size(); ++i) {
        std::optional<Value> action = ConvertAction(node[i], type, owner, fmt::format("{}[{}]", what, i));
        // A failed entry does not end the loop, so one load reports the errors of every entry; the
        // list as a whole is still refused below.
        ok = ok && action.has_value();
        if (action) actions.push_back(std::move(*action));
    }
    if (!ok) return std::nullopt;
    return Value(std::move(actions));
}

// One entry: [receiver, operation, fixed arguments, dynamic]. A dynamic entry is called with the
// value its event passes (a slider's float); the others with the arguments the file gives.
std::optional<Value> ActionListBinder::ConvertAction(const YamlNode& action, const FieldType& type,
                                                     SceneObject& owner, const std::string& at) {
    std::string op;
    if (!action.IsMap() || !action["target"] || !ScalarAs(action["op"], op)) {
        context_.Error(action, at + ": expected {target, op, args}");
        return std::nullopt;
    }
    bool dynamic = false;
    // Unknown keys are refused because a misspelt "args" would otherwise be ignored and the
    // operation bound without its arguments.
    for (const auto& entry : action) {
        const std::string_view key = entry.first.Scalar();
        if (key == "dynamic") {
            if (!ScalarAs(entry.second, dynamic)) {
                context_.Error(entry.second, at + ": dynamic: expected true or false");
                return std::nullopt;
            }
        } else if (key != "target" && key != "op" && key != "args") {
            context_.Error(entry.first,
                           fmt::format("{}: unknown key '{}' (expected target, op, args, dynamic)", at, key));
            return std::nullopt;
        }
    }
    // The operation's owner: the named component, else the first component that has it, else the
    // object itself.
    gw::Object* receiver = nullptr;
    const YamlNode target = action["target"];
    if (target.IsMap()) {
        receiver = paths_.NamedComponent(target, owner, at);
        if (receiver == nullptr) return std::nullopt;
    } else {
        SceneObject* object = paths_.Resolve(target, owner, at);
        if (object == nullptr) return std::nullopt;
        // Component order decides, and only the operation's name is looked at: if the first holder
        // has no fitting overload, the entry fails and later components are not tried.
        for (const auto& c : object->Components()) {
            if (c->Type().FindOp(op) != nullptr) {
                receiver = c.get();
                break;
            }
        }
        if (receiver == nullptr) receiver = object;
    }
    const std::vector<const OpInfo*> overloads = receiver->Type().Overloads(op);
    if (overloads.empty()) {
        // The casts rely on how the receiver was found. Without a map target, a chosen component
        // is known to have the operation, so only the object itself can arrive here.
        const std::string holder =
            target.IsMap() ? fmt::format("{} on '{}'", receiver->Type().name,
                                         static_cast<Component*>(receiver)->GetObject().Path())
                           : fmt::format("object '{}'", static_cast<SceneObject*>(receiver)->Path());
        context_.Error(action["op"], fmt::format("{}: {} has no operation '{}'", at, holder, op));
        return std::nullopt;
    }
    Value::List values;
    const OpInfo* chosen = dynamic ? ChooseDynamic(action, overloads, type, at)
                                   : ChooseStatic(action, overloads, owner, at, values);
    if (chosen == nullptr) return std::nullopt;
    // The receiver is stored as an object table and id, not as a pointer. For a dynamic entry the
    // argument list stays empty.
    return Value(Value::List{RefValue{&world_.Objects(), receiver->Id()}, op, std::move(values), dynamic});
}

// Arguments match by position, and a missing "args" counts as none given. Defaults are checked for
// but not copied in: for (int a, int b = 2), args [5] gives the list [5], so the result can be
// shorter than op.args.
std::optional<Value::List> ActionListBinder::ConvertArgs(const YamlNode& action, const OpInfo& op,
                                                         SceneObject& owner, const std::string& at) {
    const YamlNode args = action["args"];
    if (args && !args.IsSequence()) {
        context_.Error(args, at + ": args: expected a list");
        return std::nullopt;
    }
    const size_t given = args ? args.size() : 0;
    // The loop below runs over the parameters, so surplus arguments would vanish silently without
    // this check.
    if (given > op.args.size()) {
        context_.Error(args,
                       fmt::format("{}: {} takes {} arguments, not {}", at, op.name, op.args.size(), given));
        return std::nullopt;
    }
    Value::List values;
    for (size_t a = 0; a < op.args.size(); ++a) {
        if (a < given) {
            // A whole number stays one, so that of two overloads the one taking an int is chosen for it.
            int whole = 0;
            std::optional<Value> v =
                op.args[a].type->kind == ValueKind::Float && ScalarAs(args[a], whole)
                    ? Value(whole)
                    : values_.Convert(args[a], *op.args[a].type, owner, at + "." + op.args[a].name);
            if (!v) return std::nullopt;
            values.push_back(std::move(*v));
        } else if (!op.args[a].defaultValue) {
            context_.Error(action, fmt::format("{}: {} needs argument '{}'", at, op.name, op.args[a].name));
            return std::nullopt;
        }
    }
    return values;
}

// The overload whose arguments fit best, by the same measure as a call by name, so that the call
// made later reaches the overload chosen here.
const OpInfo* ActionListBinder::ChooseStatic(const YamlNode& action, std::span<const OpInfo* const> overloads,
                                             SceneObject& owner, const std::string& at, Value::List& values) {
    // With a single overload the conversion errors are kept, so the message names the exact
    // argument at fault; with several they give way to one summary.
    if (overloads.size() == 1) {
        std::optional<Value::List> converted = ConvertArgs(action, *overloads[0], owner, at);
        if (!converted) return nullptr;
        values = std::move(*converted);
        return overloads[0];
    }
    std::vector<std::optional<Value::List>> converted;
    std::vector<std::optional<int>> costs;
    for (const OpInfo* op : overloads) {
        // Taken afresh for each overload, so that cutting back removes only the errors of this
        // attempt and keeps those reported earlier.
        const size_t mark = context_.Errors().size();
        converted.push_back(ConvertArgs(action, *op, owner, at));
        context_.Errors().resize(mark);  // one overload's misfit is no error while another may fit
        // converted and costs grow by one entry per overload, failures included, so an index in
        // the choice is valid for both and for overloads.
        costs.push_back(converted.back() ? CallCost(*op, *converted.back()).value_or(0)
                                         : std::optional<int>());
    }
    const OverloadChoice choice = ChooseOverload(costs);
    // Without an "args" key the error is placed at the entry itself.
    const YamlNode args = action["args"] ? action["args"] : action;
    if (!choice.best) {
        context_.Error(args,
                       fmt::format("{}: no overload takes these arguments ({})", at, Signatures(overloads)));
        return nullptr;
    }
    if (choice.tie) {
        context_.Error(
            args, fmt::format("{}: {} and {} take these arguments equally well", at,
                              overloads[*choice.best]->Signature(), overloads[*choice.tie]->Signature()));
        return nullptr;
    }
    // values is written only on success; every failing path leaves the caller's list untouched.
    values = std::move(*converted[*choice.best]);
    return overloads[*choice.best];
}

// Nothing is converted here, since the value exists only once the event fires; the choice rests on
// declared types alone.
const OpInfo* ActionListBinder::ChooseDynamic(const YamlNode& action,
                                              std::span<const OpInfo* const> overloads, const FieldType& type,
                                              const std::string& at) {
    if (action["args"]) {
        context_.Error(action["args"], at + ": a dynamic entry takes the event's value, not args");
        return nullptr;
    }
    const std::vector<const FieldType*>& passed = type.eventArgs;
    // Needed because an operation without parameters would otherwise fit an empty list of passed
    // types at cost 0 and be chosen.
    if (passed.empty()) {
        context_.Error(action["dynamic"],
                       fmt::format("{}: this {} passes no value to a dynamic entry", at, type.name));
        return nullptr;
    }
    // Even a single overload is costed, unlike in ChooseStatic, as no conversion would reveal a
    // misfit.
    std::vector<std::optional<int>> costs;
    for (const OpInfo* op : overloads)
        costs.push_back(EventCallCost(*op, passed));
    const OverloadChoice choice = ChooseOverload(costs);
    std::string values;
    for (const FieldType* p : passed)
        values += (values.empty() ? "" : ", ") + p->name;
    if (!choice.best) {
        context_.Error(action["op"], fmt::format("{}: no overload takes the event's {} ({})", at, values,
                                                 Signatures(overloads)));
        return nullptr;
    }
    // An ambiguous binding is refused rather than settled by declaration order.
    if (choice.tie) {
        context_.Error(action["op"], fmt::format("{}: {} and {} take the event's {} equally well", at,
                                                 overloads[*choice.best]->Signature(),
                                                 overloads[*choice.tie]->Signature(), values));
        return nullptr;
    }
    return overloads[*choice.best];
}

}  // namespace gw
