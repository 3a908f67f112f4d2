#include "platform/type_registry.h"

#include <fmt/format.h>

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

bool Fits(const FieldType& type, const Value& value) {
    switch (type.kind) {
        case ValueKind::Float:
            return value.Kind() == ValueKind::Float || value.Kind() == ValueKind::Int;
        case ValueKind::Int:
            if (const std::string* name = value.As<std::string>()) {
                for (const std::string& known : type.enumNames) {
                    if (known == *name) return true;
                }
                return false;
            }
            return value.Kind() == ValueKind::Int;
        case ValueKind::Ref: {
            if (value.Kind() == ValueKind::None) return true;
            const RefValue* ref = value.As<RefValue>();
            if (ref == nullptr) return false;
            const Object* target = ref->Get();
            return target == nullptr || type.accepts == nullptr || type.accepts(*target);
        }
        case ValueKind::List: {
            const Value::List* list = value.As<Value::List>();
            if (list == nullptr) return false;
            if (type.element == nullptr) return true;
            for (const Value& item : *list) {
                if (!Fits(*type.element, item)) return false;
            }
            return true;
        }
        case ValueKind::Asset: {
            if (value.Kind() == ValueKind::None) return true;
            const AssetValue* asset = value.As<AssetValue>();
            return asset != nullptr && asset->type != nullptr && type.assetType != nullptr &&
                   *asset->type == *type.assetType;
        }
        default:
            return value.Kind() == type.kind;
    }
}

}  // namespace

std::optional<Value> CallOperation(Object& target, std::string_view opName, std::span<const Value> args) {
    const TypeInfo& type = target.Type();
    Log& log = target.GetWorld().GetLog();
    const OpInfo* op = type.FindOp(opName);
    if (op == nullptr) {
        log.Warning(fmt::format("{} on '{}' has no operation '{}'", type.name, target.Name(), opName));
        return std::nullopt;
    }
    if (args.size() > op->args.size()) {
        log.Warning(fmt::format("{}.{} on '{}' takes {} arguments, not {}", type.name, op->name,
                                target.Name(), op->args.size(), args.size()));
        return std::nullopt;
    }
    std::vector<Value> complete;
    complete.reserve(op->args.size());
    for (size_t i = 0; i < op->args.size(); ++i) {
        const ArgInfo& arg = op->args[i];
        if (i < args.size()) {
            if (!Fits(*arg.type, args[i])) {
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
    if (const auto* component = dynamic_cast<const Component*>(&target)) {
        const World::Acting acting(*component);
        return op->call(target, complete);
    }
    return op->call(target, complete);
}

}  // namespace gw
