/*
 * Builds the JSON Schema text for scene files out of the type registry, and wraps the schemas that
 * InputTrack and GameConfig supply for their own files. SceneSchema drives the scene part: for
 * each type that can be created, ComponentJson describes the fields, asking TypeJson what a field
 * may hold and ValueJson how its default is written. The results are gathered under $defs, where
 * objects, actions and components are referred to by name, so an object can hold children of its
 * own kind. FileSchema adds the header and turns the finished tree into text for all three kinds
 * of file.
 */
#include "app/schema.h"

#include <fmt/format.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/files/game_config.h"
#include "engine/files/input_track.h"
#include "engine/files/level_sections.h"
#include "engine/files/schema_json.h"
#include "platform/scene_object.h"

namespace gw {

namespace {

// A registered value as JSON. References have no meaning outside a loaded scene: null.
SchemaJson ValueJson(const Value& v, const FieldType* type) {
    // The type may be null and only refines the result: without it an enum stays a number, and a
    // record or an action list is written as a plain array.
    switch (v.Kind()) {
        case ValueKind::None:
        case ValueKind::Ref:
        case ValueKind::Asset:
            return {};
        case ValueKind::Bool:
            return SchemaJson::Bool(*v.As<bool>());
        case ValueKind::Int: {
            const int i = *v.As<int>();
            // An enum value is held as its index. With the names Idle and Walk, 1 is written as
            // "Walk", while 2 or -1 has no name and stays a number.
            if (type != nullptr && i >= 0 && size_t(i) < type->enumNames.size())
                return SchemaJson::String(type->enumNames[size_t(i)]);
            return SchemaJson::Int(i);
        }
        case ValueKind::Float:
            return SchemaJson::Number(*v.As<float>());
        case ValueKind::String:
            return SchemaJson::String(*v.As<std::string>());
        case ValueKind::Vec2: {
            const Vec2 p = *v.As<Vec2>();
            return SchemaJson::Array({SchemaJson::Number(p.x), SchemaJson::Number(p.y)});
        }
        case ValueKind::Vec3: {
            const Vec3 p = *v.As<Vec3>();
            return SchemaJson::Array(
                {SchemaJson::Number(p.x), SchemaJson::Number(p.y), SchemaJson::Number(p.z)});
        }
        case ValueKind::Color: {
            const Color c = *v.As<Color>();
            return SchemaJson::Array({SchemaJson::Number(c.r), SchemaJson::Number(c.g),
                                      SchemaJson::Number(c.b), SchemaJson::Number(c.a)});
        }
        case ValueKind::List: {
            const Value::List& list = *v.As<Value::List>();
            // A record's values are held by position, so item i belongs to member i, and the loop
            // stops at the shorter of the two lists. An item of kind None is left out altogether,
            // while a reference keeps its key with null as the value.
            if (type != nullptr && type->isRecord) {
                SchemaJson object = SchemaJson::Object();
                for (size_t i = 0; i < type->members.size() && i < list.size(); ++i) {
                    if (list[i].Kind() != ValueKind::None)
                        object.Set(type->members[i].name, ValueJson(list[i], type->members[i].type));
                }
                return object;
            }
            SchemaJson array = SchemaJson::Array();
            for (const Value& item : list) {
                // An action travels as [target, op, [args...], dynamic]; scene files write
                // {target, op, args} or {target, op, dynamic: true}.
                const Value::List* parts = item.As<Value::List>();
                // Only a list of exactly four parts under an action list type is taken for an
                // action; anything else is written as an ordinary item.
                if (type != nullptr && type->isActionList && parts != nullptr && parts->size() == 4) {
                    // The target is a reference, so its key is written with null rather than a
                    // path.
                    SchemaJson action = SchemaJson::Object()
                                            .Set("target", SchemaJson())
                                            .Set("op", ValueJson((*parts)[1], nullptr));
                    // A dynamic action gets its value from the event, so its stored arguments are
                    // not written.
                    if ((*parts)[3] == Value(true)) {
                        action.Set("dynamic", SchemaJson::Bool(true));
                    } else {
                        // No type is passed for the arguments, so an enum among them appears as
                        // its number.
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
SchemaJson WithLimits(SchemaJson schema, const Limits& limits) {
    // Each bound is written only if it is set. With a minimum of 0, aboveMinimum makes 0 itself
    // invalid and 0.001 valid; without it 0 is accepted. The maximum is inclusive in both cases.
    if (limits.minimum)
        schema.Set(limits.aboveMinimum ? "exclusiveMinimum" : "minimum", SchemaJson::Number(*limits.minimum));
    if (limits.maximum) schema.Set("maximum", SchemaJson::Number(*limits.maximum));
    return schema;
}

// A field's own description comes first; what its kind says of how it is written follows it.
void Describe(SchemaJson& schema, const std::string& description) {
    // The keys and values lists run in step, so index i finds the text that belongs to the key.
    // "Door to open" put on a schema described as "path of an object" gives "Door to open — path
    // of an object".
    for (size_t i = 0; i < schema.keys.size(); ++i) {
        if (schema.keys[i] == "description") {
            schema.values[i].text = description + " — " + schema.values[i].text;
            return;
        }
    }
    schema.Set("description", SchemaJson::String(description));
}

// The registered component types a reference of this type accepts: the type, its subclasses and
// the implementers of an interface.
std::vector<std::string> Accepted(const FieldType& type, const TypeRegistry& types) {
    std::vector<std::string> names;
    for (const TypeInfo* info : types.All()) {
        // This leaves out the same types as the loop in SceneSchema, so each name offered here
        // also has a definition under $defs. Change the two tests together.
        if (info->create != nullptr && info != &TypeOf<SceneObject>() &&
            (type.anyComponent || info->Distance(type.name)))
            names.push_back(info->name);
    }
    return names;
}

SchemaJson TypeJson(const FieldType& type, const TypeRegistry& types);

// A reference: an object's path, or {object: PATH, type: TYPE} naming one of its components.
SchemaJson RefJson(const FieldType& type, const TypeRegistry& types) {
    // A field that wants the object itself needs no component type, so only the path form and null
    // are offered.
    if (type.wantsObject) {
        return SchemaJson::Object()
            .Set("type", SchemaJson::Strings({"string", "null"}))
            .Set("description", SchemaJson::String("path of an object"));
    }
    const std::vector<std::string> accepted = Accepted(type, types);
    std::string description =
        type.anyComponent ? std::string("a component named by its object's path and its type")
                          : "path of an object with a " + type.name + ", or {object, type} naming one";
    // The names are listed only where they add something. If Door is the only type accepted for a
    // Door field, nothing is added; if SlidingDoor is accepted too, " (Door, SlidingDoor)"
    // follows. A single name that differs from the field's type, such as the one implementer of an
    // interface, is listed as well.
    if (accepted.size() > 1 || (accepted.size() == 1 && accepted[0] != type.name)) {
        std::string names;
        for (const std::string& name : accepted)
            names += (names.empty() ? "" : ", ") + name;
        description += " (" + names + ")";
    }
    SchemaJson named = SchemaJson::Object().Set("type", SchemaJson::String("string"));
    // With no accepted types there is nothing to enumerate, so the type key stays an unrestricted
    // string.
    if (!accepted.empty()) named = SchemaJson::Object().Set("enum", SchemaJson::Strings(accepted));
    // The required, properties and additionalProperties keywords apply only to JSON objects, so
    // one flat schema serves every form: a path string or null passes without them. For
    // anyComponent the string form is dropped, since a path alone does not say which component is
    // meant.
    return SchemaJson::Object()
        .Set("type", type.anyComponent ? SchemaJson::Strings({"object", "null"})
                                       : SchemaJson::Strings({"string", "object", "null"}))
        .Set("required", SchemaJson::Strings({"object", "type"}))
        .Set("properties", SchemaJson::Object()
                               .Set("object", SchemaJson::Object().Set("type", SchemaJson::String("string")))
                               .Set("type", std::move(named)))
        .Set("additionalProperties", SchemaJson::Bool(false))
        .Set("description", SchemaJson::String(description));
}

// What a scene file may write for a field of this type, as the scene loader reads it.
SchemaJson TypeJson(const FieldType& type, const TypeRegistry& types) {
    // The flags are tested before the kind. ValueJson reads both action lists and records from
    // values of kind List, which the switch below would describe as a plain array.
    if (type.isActionList) {
        SchemaJson list = SchemaJson::ArrayOf(SchemaJson::Ref("action"));
        if (!type.eventArgs.empty()) {
            std::string passed;
            // Joins the type names of the event's arguments: two named A and B give "A, B".
            for (const FieldType* arg : type.eventArgs)
                passed += (passed.empty() ? "" : ", ") + arg->name;
            list.Set("description",
                     SchemaJson::String("callbacks; dynamic entries get the event's " + passed));
        }
        return list;
    }
    if (type.isRecord) {
        SchemaJson properties = SchemaJson::Object();
        std::vector<std::string> required;
        for (const RecordMember& member : type.members) {
            // A record is written out in place, not by reference, so nested records recurse here.
            // The members of a record must therefore not lead back to the record itself, or this
            // would not end.
            SchemaJson schema = WithLimits(TypeJson(*member.type, types), member.limits);
            // The default is set after the limits and is not checked against them here.
            if (member.defaultValue) schema.Set("default", ValueJson(*member.defaultValue, member.type));
            properties.Set(member.name, std::move(schema));
            if (member.required) required.push_back(member.name);
        }
        SchemaJson record = SchemaJson::Object().Set("type", SchemaJson::String("object"));
        if (!required.empty()) record.Set("required", SchemaJson::Strings(required));
        return std::move(record)
            .Set("properties", std::move(properties))
            .Set("additionalProperties", SchemaJson::Bool(false))
            .Set("description", SchemaJson::String(type.name));
    }
    if (type.isLayerMask) {
        // The items keyword affects only the array form, so the entries of a list must be names
        // while a single integer or string is unaffected.
        return SchemaJson::Object()
            .Set("type", SchemaJson::Strings({"integer", "string", "array"}))
            .Set("items", SchemaJson::Object().Set("type", SchemaJson::String("string")))
            .Set("description", SchemaJson::String("a layer name, a list of layer names or the mask's bits"));
    }
    switch (type.kind) {
        case ValueKind::Bool:
            return SchemaJson::Object().Set("type", SchemaJson::String("boolean"));
        case ValueKind::Int:
            if (!type.enumNames.empty()) {
                // An enum may be written by name or by index. oneOf demands exactly one match,
                // which holds because a name is a string and an index is an integer. Three names
                // allow the indices 0 to 2; the list is known not to be empty here, so the maximum
                // can't fall to -1.
                return SchemaJson::Object().Set(
                    "oneOf",
                    SchemaJson::Array(
                        {SchemaJson::Object().Set("enum", SchemaJson::Strings(type.enumNames)),
                         SchemaJson::Object()
                             .Set("type", SchemaJson::String("integer"))
                             .Set("minimum", SchemaJson::Int(0))
                             .Set("maximum",
                                  SchemaJson::Int(static_cast<long long>(type.enumNames.size()) - 1))}));
            }
            return SchemaJson::Object().Set("type", SchemaJson::String("integer"));
        case ValueKind::Float:
            return SchemaJson::Object().Set("type", SchemaJson::String("number"));
        case ValueKind::String:
            return SchemaJson::Object().Set("type", SchemaJson::String("string"));
        case ValueKind::Vec2:
            return SchemaJson::Numbers(2, 2);
        case ValueKind::Vec3:
            return SchemaJson::Numbers(3, 3);
        case ValueKind::Color:
            // Three or four numbers, so alpha may be left out, although ValueJson writes a color
            // default with all four.
            return SchemaJson::Numbers(3, 4);
        case ValueKind::Ref:
            return RefJson(type, types);
        case ValueKind::List:
            // A list whose element type is unknown gets an empty schema for its items, which
            // accepts any value.
            return SchemaJson::ArrayOf(type.element != nullptr ? TypeJson(*type.element, types)
                                                               : SchemaJson::Object());
        case ValueKind::Asset:
            return SchemaJson::Object()
                .Set("type", SchemaJson::Strings({"string", "null"}))
                .Set("description", SchemaJson::String("name of a " + type.name + " in the scene's assets"));
        case ValueKind::None:
            break;
    }
    // Reached for kind None: an empty schema puts no restriction on the value.
    return SchemaJson::Object();
}

// Annotations for editors and readers: the operations scene data can call, each overload with its
// arguments, and the interfaces the type implements. Validators ignore them.
SchemaJson OperationsJson(const TypeInfo& info) {
    // An array rather than an object keyed by name, because overloads share a name and each needs
    // its own entry.
    SchemaJson ops = SchemaJson::Array();
    for (const OpInfo& op : info.ops) {
        SchemaJson args = SchemaJson::Array();
        for (const ArgInfo& arg : op.args) {
            // The type is given as its registered name, not as a schema, since this is text for a
            // reader and nothing is validated with it.
            SchemaJson a = SchemaJson::Object()
                               .Set("name", SchemaJson::String(arg.name))
                               .Set("type", SchemaJson::String(arg.type->name));
            if (arg.defaultValue) a.Set("default", ValueJson(*arg.defaultValue, arg.type));
            args.items.push_back(std::move(a));
        }
        ops.items.push_back(
            SchemaJson::Object().Set("name", SchemaJson::String(op.name)).Set("args", std::move(args)));
    }
    return ops;
}

// Builds the definition of one component type. The const on the type key ties it to that single
// name, and additionalProperties is false, so a misspelt or unregistered field is an error. This
// also means that type and enabled must be listed here by hand beside the registered fields.
SchemaJson ComponentJson(const TypeInfo& info, const TypeRegistry& types) {
    SchemaJson properties = SchemaJson::Object()
                                .Set("type", SchemaJson::Object().Set("const", SchemaJson::String(info.name)))
                                .Set("enabled", SchemaJson::Object()
                                                    .Set("type", SchemaJson::String("boolean"))
                                                    .Set("default", SchemaJson::Bool(true)));
    std::set<std::string> seen;
    for (const FieldInfo& field : info.fields) {
        // The loader fills the first field of a name, so a redescribed one is listed once.
        if (field.type == nullptr || !seen.insert(field.name).second) continue;
        SchemaJson schema = WithLimits(TypeJson(*field.type, types), field.limits);
        if (field.defaultValue) schema.Set("default", ValueJson(*field.defaultValue, field.type));
        // This must follow TypeJson, whose description it extends. The test for empty text keeps a
        // bare dash from being put in front of that description.
        if (!field.description.empty()) Describe(schema, field.description);
        if (!field.group.empty()) schema.Set("x-group", SchemaJson::String(field.group));
        properties.Set(field.name, std::move(schema));
    }
    SchemaJson component = SchemaJson::Object()
                               .Set("type", SchemaJson::String("object"))
                               .Set("required", SchemaJson::Strings({"type"}))
                               .Set("properties", std::move(properties))
                               .Set("additionalProperties", SchemaJson::Bool(false));
    if (!info.interfaces.empty()) {
        std::vector<std::string> names;
        for (const auto& contract : info.interfaces)
            names.push_back(contract().name);
        // The x- keys are no part of the standard vocabulary, which is why they can be added
        // without changing what is accepted.
        component.Set("x-implements", SchemaJson::Strings(names));
    }
    if (!info.ops.empty()) component.Set("x-operations", OperationsJson(info));
    return component;
}

// Describes one object of the scene. Components and children refer to definitions by name, so the
// hierarchy may go to any depth while the schema stays the same size.
SchemaJson ObjectJson() {
    // Describes a three-number vector whose default repeats one value: a fill of 1 gives [1, 1,
    // 1], as scale needs, and 0 gives [0, 0, 0]. An empty description is left out.
    auto vector = [](int fill, const std::string& description) {
        SchemaJson v = SchemaJson::Numbers(3, 3);
        if (!description.empty()) v.Set("description", SchemaJson::String(description));
        const SchemaJson n = SchemaJson::Int(fill);
        return std::move(v).Set("default", SchemaJson::Array({n, n, n}));
    };
    // The pattern asks for at least one character and no slash: "Door" passes, while "Door/Handle"
    // and an empty name do not.
    return SchemaJson::Mapping(
        SchemaJson::Object()
            .Set("name", SchemaJson::Typed("string", "what paths name it by")
                             .Set("pattern", SchemaJson::String("^[^/]+$")))
            .Set("tag", SchemaJson::Typed("string"))
            .Set("layer", SceneFileContext::LayerSchema())
            .Set("active", SchemaJson::Typed("boolean").Set("default", SchemaJson::Bool(true)))
            .Set("position", vector(0, "local, in metres"))
            .Set("rotation", vector(0, "local Euler degrees"))
            .Set("scale", vector(1, ""))
            .Set("components", SchemaJson::ArrayOf(SchemaJson::Ref("component")))
            .Set("children", SchemaJson::ArrayOf(SchemaJson::Ref("object"))),
        {"name"});
}

// Describes one entry of an action list, which TypeJson refers to as action. Within target, the
// required keys bind only the object form, so a plain path string passes. Neither args nor dynamic
// is required, and the schema does not forbid writing both, although ValueJson writes one or the
// other.
SchemaJson ActionJson() {
    return SchemaJson::Object()
        .Set("type", SchemaJson::String("object"))
        .Set("required", SchemaJson::Strings({"target", "op"}))
        .Set(
            "properties",
            SchemaJson::Object()
                .Set(
                    "target",
                    SchemaJson::Object()
                        .Set("type", SchemaJson::Strings({"string", "object"}))
                        .Set("required", SchemaJson::Strings({"object", "type"}))
                        .Set(
                            "properties",
                            SchemaJson::Object()
                                .Set("object", SchemaJson::Object().Set("type", SchemaJson::String("string")))
                                .Set("type", SchemaJson::Object().Set("type", SchemaJson::String("string"))))
                        .Set("additionalProperties", SchemaJson::Bool(false))
                        .Set("description",
                             SchemaJson::String("path of an object (the first of its components with the "
                                                "operation, else the object), or {object, type} naming one")))
                .Set("op",
                     SchemaJson::Object()
                         .Set("type", SchemaJson::String("string"))
                         .Set("description",
                              SchemaJson::String("of several overloads, the one the arguments fit best")))
                .Set("args", SchemaJson::Object().Set("type", SchemaJson::String("array")))
                .Set("dynamic",
                     SchemaJson::Object()
                         .Set("type", SchemaJson::String("boolean"))
                         .Set("default", SchemaJson::Bool(false))
                         .Set("description",
                              SchemaJson::String("called with the value the event passes, not args"))))
        .Set("additionalProperties", SchemaJson::Bool(false));
}

// A whole file's schema: the draft it is written in and its title first, for editors.
std::string FileSchema(const std::string& title, SchemaJson body) {
    SchemaJson root = SchemaJson::Object()
                          .Set("$schema", SchemaJson::String("https://json-schema.org/draft/2020-12/schema"))
                          .Set("title", SchemaJson::String(title));
    // The body was taken by value, so its keys and values can be moved out. They follow the two
    // header keys in the order they already had.
    for (size_t i = 0; i < body.keys.size(); ++i)
        root.Set(std::move(body.keys[i]), std::move(body.values[i]));
    return root.Text();
}

}  // namespace

std::string SceneSchema(const TypeRegistry& types) {
    // A component is told by its type: editors complete the type names, and a wrong field is
    // reported against the one type it names rather than against every type.
    std::vector<std::string> names;
    SchemaJson byType = SchemaJson::Array();
    SchemaJson defs = SchemaJson::Object().Set("object", ObjectJson()).Set("action", ActionJson());
    // Held back until the loop is over, so that object, action and component come first in $defs
    // and the single types after them.
    std::vector<std::pair<std::string, SchemaJson>> componentDefs;
    for (const TypeInfo* info : types.All()) {
        if (info->create == nullptr || info == &TypeOf<SceneObject>()) continue;
        names.push_back(info->name);
        // One rule per type: a component whose type is Door meets only Door's condition and is
        // checked only against Door's definition. The condition must require the type key, because
        // properties says nothing about a key that is absent: a component without a type would
        // otherwise meet every condition and be reported against every type.
        byType.items.push_back(
            SchemaJson::Object()
                .Set("if", SchemaJson::Object()
                               .Set("required", SchemaJson::Strings({"type"}))
                               .Set("properties", SchemaJson::Object().Set(
                                                      "type", SchemaJson::Object().Set(
                                                                  "const", SchemaJson::String(info->name)))))
                .Set("then", SchemaJson::Ref(info->name)));
        componentDefs.emplace_back(info->name, ComponentJson(*info, types));
    }
    // The enum catches a type name that no rule covers. Extra keys are not refused at this level,
    // as each type's own definition does that for its fields.
    SchemaJson component =
        SchemaJson::Typed("object")
            .Set("required", SchemaJson::Strings({"type"}))
            .Set("properties", SchemaJson::Object().Set(
                                   "type", SchemaJson::Object().Set("enum", SchemaJson::Strings(names))));
    // An empty enum or allOf is no valid schema: a registry without component types allows none.
    defs.Set("component",
             names.empty() ? SchemaJson::Bool(false) : std::move(component).Set("allOf", std::move(byType)));
    // The key must be the same name that the rule's reference uses. Type names share $defs with
    // object, action and component, so a component type can't take one of those three.
    for (auto& [name, def] : componentDefs)
        defs.Set(name, std::move(def));

    // The level sections come from a shared list, so a section added there appears here without a
    // change to this function.
    SchemaJson sections = SchemaJson::Object();
    for (const LevelSection& section : LevelSections())
        sections.Set(std::string(section.name), section.schema());
    // Added after the level sections. Both lists use the same object definition, so a template is
    // written just as an object is, and any top-level key outside these and the sections is
    // refused.
    sections.Set("objects", SchemaJson::ArrayOf(SchemaJson::Ref("object")))
        .Set("templates", SchemaJson::ArrayOf(SchemaJson::Ref("object"))
                              .Set("description", SchemaJson::String("objects kept inactive for copying; "
                                                                     "references name them as @NAME")));
    // An empty file is an empty scene.
    return FileSchema("Grimwalk scene file", SchemaJson::Object()
                                                 .Set("type", SchemaJson::Strings({"object", "null"}))
                                                 .Set("properties", std::move(sections))
                                                 .Set("additionalProperties", SchemaJson::Bool(false))
                                                 .Set("$defs", std::move(defs)));
}

// InputTrack describes its own format, so a change to what a track may hold belongs there; only
// the header is added here.
std::string InputTrackSchema() {
    return FileSchema("Grimwalk input track", InputTrack::Schema());
}

std::string GameFileSchema() {
    return FileSchema("Grimwalk game file", GameConfig::Schema());
}

}  // namespace gw
