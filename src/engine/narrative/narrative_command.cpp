/*
 * Stores a narrative command as a flat record with one slot for every member a command could have,
 * of which only those of its kind are filled. CheckCommand decides which combinations are valid;
 * it serves both as the record's check and as the gate in FromValue, so the code after it can
 * count on exactly one kind being given. ToValue and FromValue address the slots through Member,
 * whose order has to match the order in which Type adds the members.
 */
#include "platform/narrative_command.h"

#include <array>

namespace gw {

namespace {

// The four value slots of set take 4 to 7, so kWait is 8, kExecute 9 and kCount 10. A new value
// type would move all that follow.
enum Member : size_t {
    kSay,
    kWaitForClick,
    kCall,
    kSet,
    kFirstValue,
    kWait = kFirstValue + 4,
    kExecute,
    kCount
};

// A list that is too short counts as not giving the member, so the check can run on incomplete
// records.
bool Given(const std::vector<Value>& members, size_t i) {
    return i < members.size() && members[i].Kind() != ValueKind::None;
}

std::string CheckCommand(const std::vector<Value>& m) {
    const std::array<size_t, 5> kinds = {kSay, kCall, kSet, kWait, kExecute};
    int given = 0;
    for (size_t k : kinds)
        given += Given(m, k) ? 1 : 0;
    if (given != 1) return "a command is exactly one of say, call, set, wait, execute";
    if (Given(m, kWaitForClick) && !Given(m, kSay)) return "waitForClick goes with say only";
    const int values = narrative_values::CountGiven(m, kFirstValue);
    // A set with both an int and a string is refused, as is one with neither: the one value given
    // also fixes the type.
    if (Given(m, kSet) && values != 1)
        return std::string("set needs exactly one of ") + narrative_values::kKeys + " (the new value)";
    if (!Given(m, kSet) && values != 0) return std::string(narrative_values::kKeys) + " go with set only";
    // The negated comparison refuses NaN as well as negative seconds.
    if (const float* seconds = Given(m, kWait) ? m[kWait].As<float>() : nullptr; seconds && !(*seconds >= 0))
        return "wait: expected seconds of 0 or more";
    return {};
}

}  // namespace

const FieldType& FieldTraits<NarrativeCommand>::Type() {
    static const FieldType type = [] {
        FieldType t{ValueKind::List, "NarrativeCommand"};
        t.isRecord = true;
        t.members.push_back({"say", &FieldTraits<std::string>::Type()});
        t.members.push_back({"waitForClick", &FieldTraits<bool>::Type()});
        t.members.push_back({"call", &FieldTraits<ActionList>::Type()});
        t.members.push_back({"set", &FieldTraits<std::string>::Type()});
        narrative_values::AddMembers(t.members);
        t.members.push_back({"wait", &FieldTraits<float>::Type()});
        t.members.push_back({"execute", &FieldTraits<std::string>::Type()});
        t.check = CheckCommand;
        return t;
    }();
    return type;
}

Value FieldTraits<NarrativeCommand>::ToValue(const NarrativeCommand& v) {
    // Slots that the switch leaves untouched are the members that were not given.
    Value::List m(kCount);
    using Kind = NarrativeCommand::Kind;
    switch (v.kind) {
        case Kind::Say:
            m[kSay] = v.text;
            // False is left out, and FromValue reads a missing waitForClick as false.
            if (v.waitForClick) m[kWaitForClick] = true;
            break;
        case Kind::Call:
            m[kCall] = FieldTraits<ActionList>::ToValue(v.call);
            break;
        case Kind::Set:
            m[kSet] = v.text;
            // The variant's index picks the slot: a string has index 2 and goes to 4 + 2 = 6.
            std::visit([&](const auto& value) { m[kFirstValue + v.value.index()] = Value(value); }, v.value);
            break;
        case Kind::Wait:
            m[kWait] = v.seconds;
            break;
        case Kind::Execute:
            m[kExecute] = v.text;
            break;
    }
    return m;
}

bool FieldTraits<NarrativeCommand>::FromValue(const Value& v, NarrativeCommand& out) {
    const Value::List* list = v.As<Value::List>();
    if (list == nullptr || list->size() != kCount || !CheckCommand(*list).empty()) return false;
    const Value::List& m = *list;
    NarrativeCommand command;
    using Kind = NarrativeCommand::Kind;
    // The check has only counted the members, so a say that is no string falls through the chain
    // and ends in the final return false.
    if (const std::string* say = m[kSay].As<std::string>()) {
        command.kind = Kind::Say;
        command.text = *say;
        const bool* wait = m[kWaitForClick].As<bool>();
        command.waitForClick = wait != nullptr && *wait;
    } else if (Given(m, kCall)) {
        command.kind = Kind::Call;
        if (!FieldTraits<ActionList>::FromValue(m[kCall], command.call)) return false;
    } else if (const std::string* set = m[kSet].As<std::string>()) {
        command.kind = Kind::Set;
        command.text = *set;
        std::optional<NarrativeValue> value = narrative_values::Read(m, kFirstValue);
        if (!value) return false;
        command.value = std::move(*value);
    } else if (const float* seconds = m[kWait].As<float>()) {
        command.kind = Kind::Wait;
        command.seconds = *seconds;
    } else if (const std::string* block = m[kExecute].As<std::string>()) {
        command.kind = Kind::Execute;
        command.text = *block;
    } else {
        return false;
    }
    out = std::move(command);
    return true;
}

}  // namespace gw
