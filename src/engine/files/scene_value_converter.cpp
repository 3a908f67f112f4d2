/*
 * Converts YAML nodes into the values that component fields take, guided by each field's type.
 * Convert looks at the type's special flags first and then at its kind, and it calls itself for
 * list elements, while records go through ConvertRecord, which comes back through ConvertLimited
 * for each member. References are looked up by the path resolver, so the scene's objects must
 * exist already. A missing result tells the caller that the value is unusable and that the error
 * has been reported; the text in `what` grows on the way down, so that a message names the exact
 * element or member.
 */
#include "engine/files/scene_value_converter.h"

#include <fmt/format.h>

#include <map>
#include <memory>
#include <typeinfo>

#include "engine/files/yaml_text.h"

namespace gw {

namespace {

// An asset field names an asset of its kind in the scene's assets section.
template <class A, class Fail>
std::optional<Value> NamedAsset(const std::map<std::string, std::shared_ptr<const A>, std::less<>>& assets,
                                const char* kind, const std::string& name, Fail fail) {
    // The value carries the asset together with its type and its name in the file.
    if (auto it = assets.find(name); it != assets.end())
        return Value(AssetValue{it->second, &typeid(A), name});
    // Nothing matched, so the message lists the names that would have, in the map's sorted order.
    std::string known;
    for (const auto& entry : assets)
        known += (known.empty() ? "" : ", ") + entry.first;
    return fail(fmt::format("the name of a {} in the scene's assets (known: {})", kind,
                            known.empty() ? "none" : known));
}

}  // namespace

std::optional<Value> SceneValueConverter::Convert(const YamlNode& node, const FieldType& type,
                                                  SceneObject& owner, const std::string& what) {
    // Binds the node and `what`, so that each case below only says what it expected. The declared
    // return type lets a call stand in a conditional beside a real value.
    auto fail = [&](const std::string& expected) -> std::optional<Value> {
        context_.Error(node, fmt::format("{}: expected {}", what, expected));
        return std::nullopt;
    };
    // These flags decide before the kind does: a type that has one of them never reaches the
    // switch.
    if (type.isActionList) return actions_.Convert(node, type, owner, what);
    if (type.isRecord) return ConvertRecord(node, type, owner, what);
    if (type.isLayerMask) {
        int bits = 0;
        // A bare number is the whole mask, while a number in a list is one layer: 5 gives layers 0
        // and 2, but [5] gives layer 5, which is the mask 32.
        if (ScalarAs(node, bits)) return Value(bits);
        if (!node.IsSequence() && !node.IsScalar())
            return fail("a layer name, a list of layer names or a number");
        uint32_t mask = 0;
        const size_t count = node.IsSequence() ? node.size() : 1;  // one name, or a list of them
        for (size_t i = 0; i < count; ++i) {
            std::optional<int> layer = context_.LayerOf(node.IsSequence() ? node[i] : node);
            if (!layer) return std::nullopt;
            // The shift is unsigned because layer 31 uses the top bit; as an int that mask is
            // negative. An empty list never gets here and gives the mask 0.
            mask |= 1u << *layer;
        }
        return Value(int(mask));
    }
    switch (type.kind) {
        case ValueKind::Bool: {
            bool b;
            return ScalarAs(node, b) ? std::optional<Value>(b) : fail("true or false");
        }
        case ValueKind::Int: {
            int i;
            const bool number = ScalarAs(node, i);
            // The order of the tests matters: i holds a value only when ScalarAs succeeded.
            if (number && type.TakesEnumNumber(i)) return Value(i);
            if (!type.enumNames.empty()) {
                for (const std::string& name : type.enumNames) {
                    // An enum name is passed on as text, not turned into its number here.
                    if (node.IsScalar() && node.Scalar() == name) return Value(name);
                }
                std::string names;
                for (const std::string& name : type.enumNames)
                    names += (names.empty() ? "" : ", ") + name;
                // A number that was refused gets the range as well: with three names it reads
                // "from 0 to 2".
                if (number)
                    return fail(fmt::format("one of {}, or its number from 0 to {}", names,
                                            type.enumNames.size() - 1));
                return fail("one of " + names);
            }
            return fail("a whole number");
        }
        case ValueKind::Float: {
            float f;
            return ScalarAs(node, f) ? std::optional<Value>(f) : fail("a number");
        }
        case ValueKind::String:
            // Any scalar will do, so an unquoted 12 becomes the text "12".
            return node.IsScalar() ? std::optional<Value>(node.Scalar()) : fail("a string");
        case ValueKind::Vec2: {
            Vec2 v;
            // The size is tested before the elements are read, so a list of 1 or 3 is refused as a
            // whole.
            if (node.IsSequence() && node.size() == 2 && ScalarAs(node[0], v.x) && ScalarAs(node[1], v.y))
                return Value(v);
            return fail("a list of 2 numbers");
        }
        case ValueKind::Vec3: {
            std::optional<Vec3> v = context_.Vector3(node);
            return v ? std::optional<Value>(*v) : fail("a list of 3 numbers");
        }
        case ValueKind::Color: {
            std::optional<Color> c = context_.ColorOf(node);
            return c ? std::optional<Value>(*c) : fail("a list of 3 or 4 numbers");
        }
        case ValueKind::Ref:
            return ConvertRef(node, type, owner, what);
        case ValueKind::List: {
            if (!node.IsSequence()) return fail("a list");
            Value::List items;
            bool ok = true;  // every bad item is reported, not only the first
            for (size_t i = 0; i < node.size(); ++i) {
                // The third element of a field "points" is reported as "points[2]". Elements go
                // through Convert, not ConvertLimited: the limits of the field are tested on the
                // finished list.
                std::optional<Value> item =
                    Convert(node[i], *type.element, owner, fmt::format("{}[{}]", what, i));
                ok = ok && item.has_value();
                if (item) items.push_back(std::move(*item));
            }
            if (!ok) return std::nullopt;
            return Value(std::move(items));
        }
        case ValueKind::Asset: {
            // Null is a valid choice and gives an empty value, not an error.
            if (node.IsNull()) return Value();
            std::string name;
            ScalarAs(node, name);
            // Sprites are the special case; a type with another asset type, or with none set,
            // looks among the sounds.
            if (type.assetType != nullptr && *type.assetType == typeid(Sprite))
                return NamedAsset(assets_.sprites, "sprite", name, fail);
            return NamedAsset(assets_.sounds, "sound", name, fail);
        }
        case ValueKind::None:
            break;
    }
    return fail(type.name);
}

std::optional<Value> SceneValueConverter::ConvertLimited(const YamlNode& node, const FieldType& type,
                                                         const Limits& limits, SceneObject& owner,
                                                         const std::string& what) {
    // Limits are tested only on a value that converted, so one bad value does not give a second
    // error about its range.
    std::optional<Value> value = Convert(node, type, owner, what);
    if (!value) return std::nullopt;
    if (const std::string expected = limits.Violation(*value); !expected.empty()) {
        context_.Error(node, fmt::format("{}: expected {}", what, expected));
        return std::nullopt;
    }
    return value;
}

// A path names an object and, for a component reference, the first component on it that fits;
// {object: PATH, type: TYPE} names the component by its registered type.
std::optional<Value> SceneValueConverter::ConvertRef(const YamlNode& node, const FieldType& type,
                                                     SceneObject& owner, const std::string& what) {
    // Null or empty text clears the reference and is no error.
    if (node.IsNull() || (node.IsScalar() && node.Scalar().empty())) return Value(RefValue{});
    // A mapping given for an object field skips this branch and is refused by Resolve, which wants
    // a path.
    if (node.IsMap() && !type.wantsObject) {
        Component* named = paths_.NamedComponent(node, owner, what);
        if (named == nullptr) return std::nullopt;
        // The named type may be registered and present on the object and still be the wrong one
        // for this field.
        if (type.accepts != nullptr && !type.accepts(*named)) {
            context_.Error(node, fmt::format("{}: a {} is not a {}", what, named->Type().name, type.name));
            return std::nullopt;
        }
        return Value(RefValue{&world_.Objects(), named->Id()});
    }
    // A path alone cannot say which component is meant when the field takes any, so the type has
    // to be written out.
    if (type.anyComponent) {
        context_.Error(node, what + ": expected the component as {object: PATH, type: TYPE}");
        return std::nullopt;
    }
    SceneObject* target = paths_.Resolve(node, owner, what);
    if (target == nullptr) return std::nullopt;
    if (type.wantsObject) return Value(RefValue{&world_.Objects(), target->Id()});
    for (const auto& c : target->Components()) {
        // Component order decides: of two that fit, the earlier is taken. The reference holds the
        // component's id with world_.Objects(), not a pointer.
        if (type.accepts == nullptr || type.accepts(*c)) return Value(RefValue{&world_.Objects(), c->Id()});
    }
    context_.Error(node, fmt::format("{}: object '{}' has no {}", what, target->Path(), type.name));
    return std::nullopt;
}

std::optional<Value> SceneValueConverter::ConvertRecord(const YamlNode& node, const FieldType& type,
                                                        SceneObject& owner, const std::string& what) {
    std::string keys;
    for (const RecordMember& member : type.members)
        keys += (keys.empty() ? "" : ", ") + member.name;
    if (!node.IsMap()) {
        context_.Error(node, fmt::format("{}: expected a {} with {}", what, type.name, keys));
        return std::nullopt;
    }
    // Unknown keys, missing members and bad values are all gathered before the record is given up.
    bool ok = true;
    for (const auto& entry : node) {
        const std::string_view key = entry.first.Scalar();
        bool known = false;
        for (const RecordMember& member : type.members)
            known = known || member.name == key;
        if (!known) {
            context_.Error(entry.first, fmt::format("{}: unknown key '{}' (expected {})", what, key, keys));
            ok = false;
        }
    }
    Value::List values;
    // Values follow the order of the type's members, not of the file: for members a, b, c, a file
    // that gives c and then a yields a, empty, c.
    for (const RecordMember& member : type.members) {
        const YamlNode item = node[member.name];
        if (!item) {
            if (member.required) {
                context_.Error(node, fmt::format("{}: a {} needs '{}'", what, type.name, member.name));
                ok = false;
            }
            // The empty value holds the member's position, so that the ones after it do not move
            // up.
            values.emplace_back();
            continue;
        }
        // Each member has limits of its own, which are tested here, before the record as a whole
        // is checked.
        std::optional<Value> v =
            ConvertLimited(item, *member.type, member.limits, owner, what + "." + member.name);
        ok = ok && v.has_value();
        values.push_back(v ? std::move(*v) : Value());
    }
    if (!ok) return std::nullopt;
    // Runs only when every member passed, so it sees one entry per member, where an empty one can
    // be an optional member the file left out. An empty answer means the combination is accepted.
    if (type.check != nullptr) {
        const std::string wrong = type.check(values);
        if (!wrong.empty()) {
            context_.Error(node, fmt::format("{}: {}", what, wrong));
            return std::nullopt;
        }
    }
    return Value(std::move(values));
}

}  // namespace gw
