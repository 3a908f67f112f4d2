/*
 * Gives narrative values their stored form: four slots in the order int, float, string, bool, of
 * which exactly one is filled, so that the filled slot tells the type as well as the value. The
 * helpers in narrative_values work at an offset, so the same four slots can sit inside different
 * records. A variable is its name followed by these four, five values in all.
 */
#include "platform/narrative_variable.h"

namespace gw {

namespace {

constexpr size_t kFirstValue = 1;  // after the name

std::string CheckVariable(const std::vector<Value>& members) {
    if (narrative_values::CountGiven(members, kFirstValue) != 1)
        return std::string("a variable needs exactly one of ") + narrative_values::kKeys +
               " (its type and starting value)";
    return {};
}

}  // namespace

std::string_view NarrativeTypeName(const NarrativeValue& value) {
    // Indexed by the variant's alternative, so the order has to follow that of NarrativeValue.
    constexpr std::string_view names[] = {"int", "float", "string", "bool"};
    return names[value.index()];
}

namespace narrative_values {

// The same order again: Write uses the variant's index as the slot, and Read expects each type in
// its place.
void AddMembers(std::vector<RecordMember>& members) {
    members.push_back({"int", &FieldTraits<int>::Type()});
    members.push_back({"float", &FieldTraits<float>::Type()});
    members.push_back({"string", &FieldTraits<std::string>::Type()});
    members.push_back({"bool", &FieldTraits<bool>::Type()});
}

// Looks at the four slots from first on and stops at the end of a shorter list, whose missing
// slots count as not given.
int CountGiven(const std::vector<Value>& members, size_t first) {
    int given = 0;
    for (size_t i = first; i < first + 4 && i < members.size(); ++i)
        given += members[i].Kind() != ValueKind::None ? 1 : 0;
    return given;
}

namespace {

// Made in place: moving a variant that holds a string into the optional trips gcc 12's
// maybe-uninitialized check with sanitizers on.
template <class T>
std::optional<NarrativeValue> Made(T value) {
    return std::optional<NarrativeValue>(std::in_place, std::in_place_type<T>, std::move(value));
}

}  // namespace

std::optional<NarrativeValue> Read(const std::vector<Value>& members, size_t first) {
    if (CountGiven(members, first) != 1) return std::nullopt;
    if (const int* i = members[first].As<int>()) return Made(*i);
    if (const float* f = members[first + 1].As<float>()) return Made(*f);
    // A whole number in the float slot is accepted and converted, so 3 becomes 3.0 and the
    // variable is still a float.
    if (const int* fi = members[first + 1].As<int>()) return Made(float(*fi));
    if (const std::string* s = members[first + 2].As<std::string>()) return Made(*s);
    if (const bool* b = members[first + 3].As<bool>()) return Made(*b);
    // Reached when the one slot given holds a value of another type, such as a string in the int
    // slot.
    return std::nullopt;
}

void Write(const NarrativeValue& value, std::vector<Value>& members) {
    // The slots are appended behind what is there: after a name, first is 1, and a string with
    // index 2 lands in slot 3.
    const size_t first = members.size();
    members.resize(first + 4);
    std::visit([&](const auto& v) { members[first + value.index()] = Value(v); }, value);
}

}  // namespace narrative_values

const FieldType& FieldTraits<NarrativeVariable>::Type() {
    static const FieldType type = [] {
        FieldType t{ValueKind::List, "NarrativeVariable"};
        t.isRecord = true;
        t.members.push_back({"name", &FieldTraits<std::string>::Type(), true});
        narrative_values::AddMembers(t.members);
        t.check = CheckVariable;
        return t;
    }();
    return type;
}

Value FieldTraits<NarrativeVariable>::ToValue(const NarrativeVariable& v) {
    Value::List members{v.name};
    narrative_values::Write(v.value, members);
    return members;
}

bool FieldTraits<NarrativeVariable>::FromValue(const Value& v, NarrativeVariable& out) {
    const Value::List* members = v.As<Value::List>();
    if (members == nullptr || members->size() != kFirstValue + 4) return false;
    const std::string* name = (*members)[0].As<std::string>();
    std::optional<NarrativeValue> value = narrative_values::Read(*members, kFirstValue);
    if (name == nullptr || !value) return false;
    // Assigned only once both parts have been read, so a failure leaves out unchanged.
    out = {*name, std::move(*value)};
    return true;
}

}  // namespace gw
