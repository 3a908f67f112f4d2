#pragma once

#include <string>
#include <vector>

namespace gw {

// A JSON value for the schemas of the engine's files. Members keep their insertion order, so that
// a schema prints the same every time and reads in the order its file is written.
struct SchemaJson {
    enum class Kind { Null, Bool, Number, String, Array, Object };

    Kind kind = Kind::Null;
    std::string text;  // a number's digits, a string's characters, "true" or "false"
    std::vector<SchemaJson> items;
    std::vector<std::string> keys;  // an object's members: keys[i] names values[i]
    std::vector<SchemaJson> values;

    static SchemaJson Bool(bool b) { return {Kind::Bool, b ? "true" : "false"}; }
    static SchemaJson Int(long long i) { return {Kind::Number, std::to_string(i)}; }
    static SchemaJson Number(double d);  // null for infinities, which JSON lacks
    static SchemaJson Number(float f);   // the shortest text that reads back as the same float
    static SchemaJson String(std::string s) { return {Kind::String, std::move(s)}; }
    static SchemaJson Array(std::vector<SchemaJson> items = {});
    static SchemaJson Object() { return {Kind::Object}; }
    static SchemaJson Strings(const std::vector<std::string>& strings);

    // The schemas every file reuses.
    static SchemaJson Typed(const std::string& type, const std::string& description = "");
    static SchemaJson Ref(const std::string& def);  // {"$ref": "#/$defs/DEF"}
    static SchemaJson ArrayOf(SchemaJson items);
    static SchemaJson Numbers(int minItems, int maxItems);  // a vector of numbers
    // A mapping with exactly the given members: properties in order, the required ones, no others.
    static SchemaJson Mapping(SchemaJson properties, const std::vector<std::string>& required = {});

    SchemaJson& Set(std::string key, SchemaJson value) &;
    SchemaJson&& Set(std::string key, SchemaJson value) &&;  // chains on a temporary, moving

    // Two spaces per level; arrays of scalars stay on one line, so vectors read as [0, 0, 0].
    std::string Text() const;
};

}  // namespace gw
