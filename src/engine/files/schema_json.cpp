/*
 * Builds JSON values as a tree and prints them as indented text. The static builders each return a
 * value by calling smaller ones, Set appends members, and Text passes the finished tree to Write,
 * which recurses through it and appends to one string. Set does not look for a key that is already
 * there, so a caller must set each key once or it prints twice.
 */
#include "engine/files/schema_json.h"

#include <fmt/format.h>

#include <cmath>
#include <utility>

#include "engine/files/json_text.h"

namespace gw {

namespace {

bool Scalar(const SchemaJson& j) {
    return j.kind != SchemaJson::Kind::Array && j.kind != SchemaJson::Kind::Object;
}

// The caller has already placed the cursor, so the value's first character gets no indentation
// here. Members sit one level deeper than the closing bracket: at depth 1 they get 4 spaces and
// the bracket 2.
void Write(std::string& out, const SchemaJson& j, int depth) {
    const std::string indent(size_t(depth + 1) * 2, ' ');
    const std::string closing(size_t(depth) * 2, ' ');
    switch (j.kind) {
        case SchemaJson::Kind::Null:
            out += "null";
            return;
        case SchemaJson::Kind::Bool:
        case SchemaJson::Kind::Number:
            out += j.text;
            return;
        case SchemaJson::Kind::String:
            AppendJsonString(out, j.text);
            return;
        case SchemaJson::Kind::Array: {
            // One array or object among the items puts every item on its own line; an empty array
            // counts as flat and prints as [].
            bool flat = true;
            for (const SchemaJson& item : j.items)
                flat = flat && Scalar(item);
            out += '[';
            for (size_t i = 0; i < j.items.size(); ++i) {
                // The comma goes before each item but the first, so none trails the last one.
                out += i == 0 ? "" : ",";
                out += flat ? (i == 0 ? "" : " ") : "\n" + indent;
                Write(out, j.items[i], depth + 1);
            }
            out += flat || j.items.empty() ? "]" : "\n" + closing + "]";
            return;
        }
        case SchemaJson::Kind::Object: {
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

}  // namespace

SchemaJson SchemaJson::Number(double d) {
    // The empty braces give a default value, whose kind is Null.
    if (!std::isfinite(d)) return {};
    return {Kind::Number, fmt::format("{}", d)};
}

SchemaJson SchemaJson::Number(float f) {
    if (!std::isfinite(f)) return {};
    // Formatting the float itself matters: 0.1f prints as 0.1, but widened to double it would
    // print as 0.10000000149011612.
    return {Kind::Number, fmt::format("{}", f)};
}

SchemaJson SchemaJson::Array(std::vector<SchemaJson> items) {
    SchemaJson a{Kind::Array};
    a.items = std::move(items);
    return a;
}

SchemaJson SchemaJson::Strings(const std::vector<std::string>& strings) {
    SchemaJson array = Array();
    for (const std::string& s : strings)
        array.items.push_back(String(s));
    return array;
}

SchemaJson SchemaJson::Typed(const std::string& type, const std::string& description) {
    SchemaJson schema = Object().Set("type", String(type));
    if (!description.empty()) schema.Set("description", String(description));
    return schema;
}

SchemaJson SchemaJson::Ref(const std::string& def) {
    return Object().Set("$ref", String("#/$defs/" + def));
}

SchemaJson SchemaJson::ArrayOf(SchemaJson items) {
    return Typed("array").Set("items", std::move(items));
}

SchemaJson SchemaJson::Numbers(int minItems, int maxItems) {
    return ArrayOf(Typed("number")).Set("minItems", Int(minItems)).Set("maxItems", Int(maxItems));
}

SchemaJson SchemaJson::Mapping(SchemaJson properties, const std::vector<std::string>& required) {
    SchemaJson mapping = Typed("object");
    if (!required.empty()) mapping.Set("required", Strings(required));
    // The cast selects the && overload of Set, so the whole chain moves the tree into the result;
    // on the plain variable the chain would end in a copy.
    return std::move(mapping)
        .Set("properties", std::move(properties))
        .Set("additionalProperties", Bool(false));
}

SchemaJson& SchemaJson::Set(std::string key, SchemaJson value) & {
    // Both lists grow together, since Write pairs keys[i] with values[i].
    keys.push_back(std::move(key));
    values.push_back(std::move(value));
    return *this;
}

// The result refers to the object it was called on, so a chain begun on a temporary must be stored
// as a value, not as a reference that outlives the statement.
SchemaJson&& SchemaJson::Set(std::string key, SchemaJson value) && {
    keys.push_back(std::move(key));
    values.push_back(std::move(value));
    return std::move(*this);
}

std::string SchemaJson::Text() const {
    std::string out;
    Write(out, *this, 0);
    out += '\n';
    return out;
}

}  // namespace gw
