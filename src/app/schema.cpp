#include "app/schema.h"

#include <fmt/format.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/files/json_text.h"
#include "platform/scene_object.h"

namespace gw {

namespace {

// A JSON value whose members keep their insertion order, so that the output is stable.
struct Json {
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    std::string text;  // a number's digits, a string's characters, "true" or "false"
    std::vector<Json> items;
    std::vector<std::string> keys;  // an object's members: keys[i] names values[i]
    std::vector<Json> values;

    static Json Bool(bool b) { return {Kind::Bool, b ? "true" : "false"}; }
    static Json Int(long long i) { return {Kind::Number, std::to_string(i)}; }
    static Json Number(double d) {
        if (!std::isfinite(d)) return {};  // JSON has no infinities
        return {Kind::Number, fmt::format("{}", d)};
    }
    static Json Number(float f) {
        if (!std::isfinite(f)) return {};
        return {Kind::Number, fmt::format("{}", f)};  // shortest text that reads back as the same float
    }
    static Json String(std::string s) { return {Kind::String, std::move(s)}; }
    static Json Array(std::vector<Json> items = {}) {
        Json a{Kind::Array};
        a.items = std::move(items);
        return a;
    }
    static Json Object() { return {Kind::Object}; }

    Json& Set(std::string key, Json value) & {
        keys.push_back(std::move(key));
        values.push_back(std::move(value));
        return *this;
    }
    Json&& Set(std::string key, Json value) && {  // chains on a temporary move instead of copying
        keys.push_back(std::move(key));
        values.push_back(std::move(value));
        return std::move(*this);
    }
};

Json Strings(const std::vector<std::string>& strings) {
    Json array = Json::Array();
    for (const std::string& s : strings)
        array.items.push_back(Json::String(s));
    return array;
}

Json DefRef(const std::string& def) {
    return Json::Object().Set("$ref", Json::String("#/$defs/" + def));
}

Json ArrayOf(Json items) {
    return Json::Object().Set("type", Json::String("array")).Set("items", std::move(items));
}

Json Numbers(int minItems, int maxItems) {
    return ArrayOf(Json::Object().Set("type", Json::String("number")))
        .Set("minItems", Json::Int(minItems))
        .Set("maxItems", Json::Int(maxItems));
}

bool Scalar(const Json& j) {
    return j.kind != Json::Kind::Array && j.kind != Json::Kind::Object;
}

// Two spaces per level; arrays of scalars stay on one line, so vectors read as [0, 0, 0].
void Write(std::string& out, const Json& j, int depth) {
    const std::string indent(size_t(depth + 1) * 2, ' ');
    const std::string closing(size_t(depth) * 2, ' ');
    switch (j.kind) {
        case Json::Kind::Null:
            out += "null";
            return;
        case Json::Kind::Bool:
        case Json::Kind::Number:
            out += j.text;
            return;
        case Json::Kind::String:
            AppendJsonString(out, j.text);
            return;
        case Json::Kind::Array: {
            bool flat = true;
            for (const Json& item : j.items)
                flat = flat && Scalar(item);
            out += '[';
            for (size_t i = 0; i < j.items.size(); ++i) {
                out += i == 0 ? "" : ",";
                out += flat ? (i == 0 ? "" : " ") : "\n" + indent;
                Write(out, j.items[i], depth + 1);
            }
            out += flat || j.items.empty() ? "]" : "\n" + closing + "]";
            return;
        }
        case Json::Kind::Object: {
            out += '{';
            for (size_t i = 0; i < j.keys.size(); ++i) {
                out += (i == 0 ? "\n" : ",\n") + indent;
                AppendJsonString(out, j.keys[i]);
                out += ": ";
                Write(out, j.values[i], depth + 1);
            }
            out += j.keys.empty() ? "}" : "\n" + closing + "}";
            return;
        }
    }
}

// A registered value as JSON. References have no meaning outside a loaded scene: null.
Json ValueJson(const Value& v, const FieldType* type) {
    switch (v.Kind()) {
        case ValueKind::None:
        case ValueKind::Ref:
        case ValueKind::Asset:
            return {};
        case ValueKind::Bool:
            return Json::Bool(*v.As<bool>());
        case ValueKind::Int: {
            const int i = *v.As<int>();
            if (type != nullptr && i >= 0 && size_t(i) < type->enumNames.size())
                return Json::String(type->enumNames[size_t(i)]);
            return Json::Int(i);
        }
        case ValueKind::Float:
            return Json::Number(*v.As<float>());
        case ValueKind::String:
            return Json::String(*v.As<std::string>());
        case ValueKind::Vec2: {
            const Vec2 p = *v.As<Vec2>();
            return Json::Array({Json::Number(p.x), Json::Number(p.y)});
        }
        case ValueKind::Vec3: {
            const Vec3 p = *v.As<Vec3>();
            return Json::Array({Json::Number(p.x), Json::Number(p.y), Json::Number(p.z)});
        }
        case ValueKind::Color: {
            const Color c = *v.As<Color>();
            return Json::Array({Json::Number(c.r), Json::Number(c.g), Json::Number(c.b), Json::Number(c.a)});
        }
        case ValueKind::List: {
            const Value::List& list = *v.As<Value::List>();
            if (type != nullptr && type->isRecord) {
                Json object = Json::Object();
                for (size_t i = 0; i < type->members.size() && i < list.size(); ++i) {
                    if (list[i].Kind() != ValueKind::None)
                        object.Set(type->members[i].name, ValueJson(list[i], type->members[i].type));
                }
                return object;
            }
            Json array = Json::Array();
            for (const Value& item : list) {
                // An action travels as [target, op, [args...], dynamic]; scene files write
                // {target, op, args} or {target, op, dynamic: true}.
                const Value::List* parts = item.As<Value::List>();
                if (type != nullptr && type->isActionList && parts != nullptr && parts->size() == 4) {
                    Json action =
                        Json::Object().Set("target", Json()).Set("op", ValueJson((*parts)[1], nullptr));
                    if ((*parts)[3] == Value(true)) {
                        action.Set("dynamic", Json::Bool(true));
                    } else {
                        action.Set("args", ValueJson((*parts)[2], nullptr));
                    }
                    array.items.push_back(std::move(action));
                } else {
                    array.items.push_back(ValueJson(item, type != nullptr ? type->element : nullptr));
                }
            }
            return array;
        }
    }
    return {};
}

// The bounds a field or record member keeps.
Json WithLimits(Json schema, const Limits& limits) {
    if (limits.minimum) schema.Set("minimum", Json::Number(*limits.minimum));
    if (limits.maximum) schema.Set("maximum", Json::Number(*limits.maximum));
    return schema;
}

// The registered component types a reference of this type accepts: the type, its subclasses and
// the implementers of an interface.
std::vector<std::string> Accepted(const FieldType& type, const TypeRegistry& types) {
    std::vector<std::string> names;
    for (const TypeInfo* info : types.All()) {
        if (info->create != nullptr && info != &TypeOf<SceneObject>() &&
            (type.anyComponent || info->Distance(type.name)))
            names.push_back(info->name);
    }
    return names;
}

Json TypeJson(const FieldType& type, const TypeRegistry& types);

// A reference: an object's path, or {object: PATH, type: TYPE} naming one of its components.
Json RefJson(const FieldType& type, const TypeRegistry& types) {
    if (type.wantsObject) {
        return Json::Object()
            .Set("type", Strings({"string", "null"}))
            .Set("description", Json::String("path of an object"));
    }
    const std::vector<std::string> accepted = Accepted(type, types);
    std::string description =
        type.anyComponent ? std::string("a component named by its object's path and its type")
                          : "path of an object with a " + type.name + ", or {object, type} naming one";
    if (accepted.size() > 1 || (accepted.size() == 1 && accepted[0] != type.name)) {
        std::string names;
        for (const std::string& name : accepted)
            names += (names.empty() ? "" : ", ") + name;
        description += " (" + names + ")";
    }
    Json named = Json::Object().Set("type", Json::String("string"));
    if (!accepted.empty()) named = Json::Object().Set("enum", Strings(accepted));
    return Json::Object()
        .Set("type", type.anyComponent ? Strings({"object", "null"}) : Strings({"string", "object", "null"}))
        .Set("required", Strings({"object", "type"}))
        .Set("properties", Json::Object()
                               .Set("object", Json::Object().Set("type", Json::String("string")))
                               .Set("type", std::move(named)))
        .Set("additionalProperties", Json::Bool(false))
        .Set("description", Json::String(description));
}

// What a scene file may write for a field of this type, as the scene loader reads it.
Json TypeJson(const FieldType& type, const TypeRegistry& types) {
    if (type.isActionList) {
        Json list = ArrayOf(DefRef("action"));
        if (!type.eventArgs.empty()) {
            std::string passed;
            for (const FieldType* arg : type.eventArgs)
                passed += (passed.empty() ? "" : ", ") + arg->name;
            list.Set("description", Json::String("callbacks; dynamic entries get the event's " + passed));
        }
        return list;
    }
    if (type.isRecord) {
        Json properties = Json::Object();
        std::vector<std::string> required;
        for (const RecordMember& member : type.members) {
            Json schema = WithLimits(TypeJson(*member.type, types), member.limits);
            if (member.defaultValue) schema.Set("default", ValueJson(*member.defaultValue, member.type));
            properties.Set(member.name, std::move(schema));
            if (member.required) required.push_back(member.name);
        }
        Json record = Json::Object().Set("type", Json::String("object"));
        if (!required.empty()) record.Set("required", Strings(required));
        return std::move(record)
            .Set("properties", std::move(properties))
            .Set("additionalProperties", Json::Bool(false))
            .Set("description", Json::String(type.name));
    }
    if (type.isLayerMask) {
        return Json::Object()
            .Set("type", Strings({"integer", "string", "array"}))
            .Set("items", Json::Object().Set("type", Json::String("string")))
            .Set("description", Json::String("a layer name, a list of layer names or the mask's bits"));
    }
    switch (type.kind) {
        case ValueKind::Bool:
            return Json::Object().Set("type", Json::String("boolean"));
        case ValueKind::Int:
            if (!type.enumNames.empty()) {
                return Json::Object().Set(
                    "oneOf",
                    Json::Array(
                        {Json::Object().Set("enum", Strings(type.enumNames)),
                         Json::Object()
                             .Set("type", Json::String("integer"))
                             .Set("minimum", Json::Int(0))
                             .Set("maximum", Json::Int(static_cast<long long>(type.enumNames.size()) - 1))}));
            }
            return Json::Object().Set("type", Json::String("integer"));
        case ValueKind::Float:
            return Json::Object().Set("type", Json::String("number"));
        case ValueKind::String:
            return Json::Object().Set("type", Json::String("string"));
        case ValueKind::Vec2:
            return Numbers(2, 2);
        case ValueKind::Vec3:
            return Numbers(3, 3);
        case ValueKind::Color:
            return Numbers(3, 4);
        case ValueKind::Ref:
            return RefJson(type, types);
        case ValueKind::List:
            return ArrayOf(type.element != nullptr ? TypeJson(*type.element, types) : Json::Object());
        case ValueKind::Asset:
            return Json::Object()
                .Set("type", Strings({"string", "null"}))
                .Set("description", Json::String("name of a " + type.name + " in the scene's assets"));
        case ValueKind::None:
            break;
    }
    return Json::Object();
}

// Annotations for editors and readers: the operations scene data can call, each overload with its
// arguments, and the interfaces the type implements. Validators ignore them.
Json OperationsJson(const TypeInfo& info) {
    Json ops = Json::Array();
    for (const OpInfo& op : info.ops) {
        Json args = Json::Array();
        for (const ArgInfo& arg : op.args) {
            Json a =
                Json::Object().Set("name", Json::String(arg.name)).Set("type", Json::String(arg.type->name));
            if (arg.defaultValue) a.Set("default", ValueJson(*arg.defaultValue, arg.type));
            args.items.push_back(std::move(a));
        }
        ops.items.push_back(Json::Object().Set("name", Json::String(op.name)).Set("args", std::move(args)));
    }
    return ops;
}

Json ComponentJson(const TypeInfo& info, const TypeRegistry& types) {
    Json properties =
        Json::Object()
            .Set("type", Json::Object().Set("const", Json::String(info.name)))
            .Set("enabled",
                 Json::Object().Set("type", Json::String("boolean")).Set("default", Json::Bool(true)));
    std::set<std::string> seen;
    for (const FieldInfo& field : info.fields) {
        // The loader fills the first field of a name, so a redescribed one is listed once.
        if (field.type == nullptr || !seen.insert(field.name).second) continue;
        Json schema = WithLimits(TypeJson(*field.type, types), field.limits);
        if (field.defaultValue) schema.Set("default", ValueJson(*field.defaultValue, field.type));
        properties.Set(field.name, std::move(schema));
    }
    Json component = Json::Object()
                         .Set("type", Json::String("object"))
                         .Set("required", Strings({"type"}))
                         .Set("properties", std::move(properties))
                         .Set("additionalProperties", Json::Bool(false));
    if (!info.interfaces.empty()) {
        std::vector<std::string> names;
        for (const auto& contract : info.interfaces)
            names.push_back(contract().name);
        component.Set("x-implements", Strings(names));
    }
    if (!info.ops.empty()) component.Set("x-operations", OperationsJson(info));
    return component;
}

Json ObjectJson() {
    Json vector = Numbers(3, 3);
    return Json::Object()
        .Set("type", Json::String("object"))
        .Set("required", Strings({"name"}))
        .Set(
            "properties",
            Json::Object()
                .Set("name", Json::Object()
                                 .Set("type", Json::String("string"))
                                 .Set("pattern", Json::String("^[^/]+$")))
                .Set("tag", Json::Object().Set("type", Json::String("string")))
                .Set("layer", Json::Object()
                                  .Set("type", Strings({"string", "integer"}))
                                  .Set("minimum", Json::Int(0))
                                  .Set("maximum", Json::Int(31))
                                  .Set("default", Json::Int(0)))
                .Set("active",
                     Json::Object().Set("type", Json::String("boolean")).Set("default", Json::Bool(true)))
                .Set("position",
                     Json(vector).Set("default", Json::Array({Json::Int(0), Json::Int(0), Json::Int(0)})))
                .Set("rotation", Json(vector)
                                     .Set("description", Json::String("Euler degrees"))
                                     .Set("default", Json::Array({Json::Int(0), Json::Int(0), Json::Int(0)})))
                .Set("scale",
                     Json(vector).Set("default", Json::Array({Json::Int(1), Json::Int(1), Json::Int(1)})))
                .Set("components", ArrayOf(DefRef("component")))
                .Set("children", ArrayOf(DefRef("object"))))
        .Set("additionalProperties", Json::Bool(false));
}

Json ActionJson() {
    return Json::Object()
        .Set("type", Json::String("object"))
        .Set("required", Strings({"target", "op"}))
        .Set("properties",
             Json::Object()
                 .Set("target",
                      Json::Object()
                          .Set("type", Strings({"string", "object"}))
                          .Set("required", Strings({"object", "type"}))
                          .Set("properties",
                               Json::Object()
                                   .Set("object", Json::Object().Set("type", Json::String("string")))
                                   .Set("type", Json::Object().Set("type", Json::String("string"))))
                          .Set("additionalProperties", Json::Bool(false))
                          .Set("description",
                               Json::String("path of an object (the first of its components with the "
                                            "operation, else the object), or {object, type} naming one")))
                 .Set("op", Json::Object()
                                .Set("type", Json::String("string"))
                                .Set("description",
                                     Json::String("of several overloads, the one the arguments fit best")))
                 .Set("args", Json::Object().Set("type", Json::String("array")))
                 .Set("dynamic", Json::Object()
                                     .Set("type", Json::String("boolean"))
                                     .Set("default", Json::Bool(false))
                                     .Set("description",
                                          Json::String("called with the value the event passes, not args"))))
        .Set("additionalProperties", Json::Bool(false));
}

}  // namespace

std::string SceneSchema(const TypeRegistry& types) {
    Json oneOf = Json::Array();
    Json defs = Json::Object().Set("object", ObjectJson()).Set("action", ActionJson());
    std::vector<std::pair<std::string, Json>> componentDefs;
    for (const TypeInfo* info : types.All()) {
        if (info->create == nullptr || info == &TypeOf<SceneObject>()) continue;
        oneOf.items.push_back(DefRef(info->name));
        componentDefs.emplace_back(info->name, ComponentJson(*info, types));
    }
    // oneOf may not be empty; a registry without component types allows none.
    defs.Set("component",
             oneOf.items.empty() ? Json::Bool(false) : Json::Object().Set("oneOf", std::move(oneOf)));
    for (auto& [name, def] : componentDefs)
        defs.Set(name, std::move(def));

    const Json root = Json::Object()
                          .Set("$schema", Json::String("https://json-schema.org/draft/2020-12/schema"))
                          .Set("title", Json::String("Grimwalk scene file"))
                          .Set("type", Json::String("object"))
                          .Set("properties", Json::Object()
                                                 .Set("objects", ArrayOf(DefRef("object")))
                                                 .Set("templates", ArrayOf(DefRef("object"))))
                          .Set("additionalProperties", Json::Bool(false))
                          .Set("$defs", std::move(defs));
    std::string out;
    Write(out, root, 0);
    out += '\n';
    return out;
}

}  // namespace gw
