/*
 * Finds described types, fields and operations by name, and calls an operation on an object with
 * loosely typed values. CallOperation gathers the overloads of a name, has CallCost add up what
 * FitCost charges for each argument, and lets ChooseOverload pick the cheapest. It then fills in
 * default values and makes the call. A call that cannot be made ends in a warning in the world's
 * log and an empty result, not in an exception.
 */
#include "platform/type_registry.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "platform/world.h"

namespace gw {

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const FieldInfo& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

const OpInfo* TypeInfo::FindOp(std::string_view op) const {
    // Last first: a subclass describes itself after its base, so its own version wins.
    for (auto it = ops.rbegin(); it != ops.rend(); ++it) {
        if (it->name == op) return &*it;
    }
    return nullptr;
}

// Gives text such as "Hit(int amount, float force)", which the overload warning prints.
std::string OpInfo::Signature() const {
    std::string text = name + "(";
    for (size_t i = 0; i < args.size(); ++i)
        text += fmt::format("{}{} {}", i == 0 ? "" : ", ", args[i].type->name, args[i].name);
    return text + ")";
}

std::vector<const OpInfo*> TypeInfo::Overloads(std::string_view op) const {
    std::vector<const OpInfo*> found;
    for (const OpInfo& o : ops) {
        if (o.name == op) found.push_back(&o);
    }
    return found;
}

// The lower the number, the closer the type: 0 is the type itself, a base scores its place in the
// list, and an interface scores more than every base. With two bases, the second scores 2 and any
// interface 3.
std::optional<int> TypeInfo::Distance(std::string_view typeName) const {
    if (name == typeName) return 0;
    for (size_t i = 0; i < bases.size(); ++i) {
        if (bases[i]().name == typeName) return int(i) + 1;
    }
    for (const auto& contract : interfaces) {
        if (contract().name == typeName) return int(bases.size()) + 1;
    }
    return std::nullopt;
}

// Only the pointer is kept, so the info must outlive the registry. Adding the same info again does
// nothing; another info under a taken name throws, since lookups by name could not tell the two
// apart.
void TypeRegistry::Add(const TypeInfo& info) {
    auto [it, added] = types_.emplace(info.name, &info);
    if (!added && it->second != &info) {
        throw std::logic_error("two component types are registered as " + info.name);
    }
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
    auto it = types_.find(name);
    return it == types_.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
    std::vector<const TypeInfo*> all;
    for (const auto& [name, info] : types_)
        all.push_back(info);
    return all;
}

namespace {

// A C++ type that reaches the target only through a base its Describe did not name.
constexpr int kUndescribedBase = 100;

// One warning for calls that no single overload takes.
void WarnNoOverload(Object& target, const std::vector<const OpInfo*>& overloads, std::span<const Value> args,
                    const char* why) {
    std::string given;
    for (const Value& arg : args)
        given += (given.empty() ? "" : ", ") + arg.Describe();
    target.GetWorld().GetLog().Warning(fmt::format("{}.{} on '{}': {} ({}) (overloads: {})",
                                                   target.Type().name, overloads[0]->name, target.Name(), why,
                                                   given, Signatures(overloads)));
}

}  // namespace

// 0 is an exact fit, a higher number a looser one, and an empty result means the value cannot be
// passed. CallOperation also uses it as a plain yes or no check.
std::optional<int> FitCost(const FieldType& type, const Value& value) {
    switch (type.kind) {
        case ValueKind::Float:
            if (value.Kind() == ValueKind::Float) return 0;
            // An integer may widen to a float at a cost of 1, so for the argument 3 an overload
            // that takes an int wins. The reverse does not hold: a float never fits an int.
            if (value.Kind() == ValueKind::Int) return 1;
            return std::nullopt;
        case ValueKind::Int:
            // Text fits an integer only as one of its enum's names. A plain integer has no names,
            // so text is refused there.
            if (const std::string* name = value.As<std::string>()) {
                for (const std::string& known : type.enumNames) {
                    if (known == *name) return 0;
                }
                return std::nullopt;
            }
            if (value.Kind() != ValueKind::Int || !type.TakesEnumNumber(*value.As<int>()))
                return std::nullopt;
            // A number given for an enum costs 1, so that a plain integer overload is preferred to
            // it.
            return type.enumNames.empty() ? 0 : 1;
        case ValueKind::Ref: {
            // None fits every reference type equally well, so overloads that differ only in their
            // reference type tie on it.
            if (value.Kind() == ValueKind::None) return 0;
            const RefValue* ref = value.As<RefValue>();
            if (ref == nullptr) return std::nullopt;
            const Object* target = ref->Get();
            // Without a live target, or without a test to put it to, there is nothing to refuse
            // the value by.
            if (target == nullptr || type.accepts == nullptr) return 0;
            if (!type.accepts(*target)) return std::nullopt;
            return target->Type().Distance(type.name).value_or(kUndescribedBase);
        }
        case ValueKind::List: {
            const Value::List* list = value.As<Value::List>();
            if (list == nullptr) return std::nullopt;
            // A list costs as much as its worst item, not the sum, so its length does not count:
            // [1, 2.5] passed as floats costs 1. An empty list costs 0.
            int worst = 0;
            if (type.element == nullptr) return worst;
            for (const Value& item : *list) {
                std::optional<int> cost = FitCost(*type.element, item);
                if (!cost) return std::nullopt;
                worst = std::max(worst, *cost);
            }
            return worst;
        }
        case ValueKind::Asset: {
            if (value.Kind() == ValueKind::None) return 0;
            const AssetValue* asset = value.As<AssetValue>();
            // The types are compared by value, not by pointer, and an asset fits only when both
            // types are known.
            if (asset != nullptr && asset->type != nullptr && type.assetType != nullptr &&
                *asset->type == *type.assetType)
                return 0;
            return std::nullopt;
        }
        default:
            if (value.Kind() == type.kind) return 0;
            return std::nullopt;
    }
}

// Arguments left to their defaults add nothing. One integer given to f(int) and to f(int, int = 0)
// therefore costs 0 for both, which ChooseOverload reports as a tie.
std::optional<int> CallCost(const OpInfo& op, std::span<const Value> args) {
    if (args.size() > op.args.size()) return std::nullopt;
    int total = 0;
    for (size_t i = 0; i < op.args.size(); ++i) {
        if (i >= args.size()) {
            if (!op.args[i].defaultValue) return std::nullopt;
            continue;
        }
        std::optional<int> cost = FitCost(*op.args[i].type, args[i]);
        if (!cost) return std::nullopt;
        total += *cost;
    }
    return total;
}

OverloadChoice ChooseOverload(std::span<const std::optional<int>> costs) {
    OverloadChoice choice;
    for (size_t i = 0; i < costs.size(); ++i) {
        if (!costs[i]) continue;
        if (!choice.best || *costs[i] < *costs[*choice.best]) {
            choice.best = i;
            // A cheaper overload cancels a tie among dearer ones: costs of 1, 1 and 0 give the
            // third with no tie, while 0, 0 and 1 give the first, tied with the second.
            choice.tie.reset();
        } else if (*costs[i] == *costs[*choice.best]) {
            choice.tie = i;
        }
    }
    return choice;
}

std::string Signatures(std::span<const OpInfo* const> overloads) {
    std::string text;
    for (const OpInfo* op : overloads)
        text += (text.empty() ? "" : ", ") + op->Signature();
    return text;
}

std::optional<Value> CallOperation(Object& target, std::string_view opName, std::span<const Value> args) {
    const TypeInfo& type = target.Type();
    Log& log = target.GetWorld().GetLog();
    const std::vector<const OpInfo*> overloads = type.Overloads(opName);
    if (overloads.empty()) {
        log.Warning(fmt::format("{} on '{}' has no operation '{}'", type.name, target.Name(), opName));
        return std::nullopt;
    }
    // A lone overload skips the scoring, so the checks below can name the very argument that is
    // wrong instead of saying that no overload fits.
    const OpInfo* op = overloads[0];
    if (overloads.size() > 1) {
        std::vector<std::optional<int>> costs;
        costs.reserve(overloads.size());
        for (const OpInfo* candidate : overloads)
            costs.push_back(CallCost(*candidate, args));
        const OverloadChoice choice = ChooseOverload(costs);
        if (!choice.best || choice.tie) {
            WarnNoOverload(
                target, overloads, args,
                choice.best ? "two overloads take these arguments equally well" : "no overload takes");
            return std::nullopt;
        }
        op = overloads[*choice.best];
    }
    if (args.size() > op->args.size()) {
        log.Warning(fmt::format("{}.{} on '{}' takes {} arguments, not {}", type.name, op->name,
                                target.Name(), op->args.size(), args.size()));
        return std::nullopt;
    }
    // The operation gets one value for each declared argument, in declared order, whatever the
    // caller left out.
    std::vector<Value> complete;
    complete.reserve(op->args.size());
    for (size_t i = 0; i < op->args.size(); ++i) {
        const ArgInfo& arg = op->args[i];
        if (i < args.size()) {
            if (!FitCost(*arg.type, args[i])) {
                log.Warning(fmt::format("{}.{} on '{}': argument '{}' must be {}, not {}", type.name,
                                        op->name, target.Name(), arg.name, arg.type->name,
                                        args[i].Describe()));
                return std::nullopt;
            }
            complete.push_back(args[i]);
        } else if (arg.defaultValue) {
            complete.push_back(*arg.defaultValue);
        } else {
            log.Warning(fmt::format("{}.{} on '{}': argument '{}' is missing", type.name, op->name,
                                    target.Name(), arg.name));
            return std::nullopt;
        }
    }
    // While a component's operation runs, it is the acting component, so root objects created by
    // it join its scene (see World::ActingScene).
    if (const auto* component = dynamic_cast<const Component*>(&target)) {
        const World::Acting acting(*component);
        return op->call(target, complete);
    }
    return op->call(target, complete);
}

}  // namespace gw
