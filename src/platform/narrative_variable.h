#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/field_traits.h"

namespace gw {

// What a flowchart variable holds; the alternative is its type, fixed by scene data.
using NarrativeValue = std::variant<int, float, std::string, bool>;

std::string_view NarrativeTypeName(const NarrativeValue& value);  // "int", "float", "string", "bool"

// One typed, named flowchart variable. Scene files write its type as the key of its starting value:
// {name: patience, float: 3}.
struct NarrativeVariable {
    std::string name;
    NarrativeValue value;
};

// The members int, float, string and bool that variables and set commands share: where they start in a
// record's member list, and how they read and write one value.
namespace narrative_values {
inline constexpr const char* kKeys = "int, float, string, bool";
void AddMembers(std::vector<RecordMember>& members);
int CountGiven(const std::vector<Value>& members, size_t first);
std::optional<NarrativeValue> Read(const std::vector<Value>& members, size_t first);
void Write(const NarrativeValue& value, std::vector<Value>& members);  // appends the four members
}  // namespace narrative_values

template <>
struct FieldTraits<NarrativeVariable> {
    static const FieldType& Type();
    static Value ToValue(const NarrativeVariable& v);
    static bool FromValue(const Value& v, NarrativeVariable& out);
};

}  // namespace gw
