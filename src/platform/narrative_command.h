#pragma once

#include <string>

#include "platform/action_list.h"
#include "platform/field_traits.h"
#include "platform/narrative_variable.h"

namespace gw {

// One step of a flowchart block. Scene files name the kind by its key:
//   - say: "Hello."          (optional waitForClick: true)
//   - call: [{target: Door, op: Open}]
//   - set: patience          (with one of int, float, string, bool: the new value)
//   - wait: 0.5              (scaled seconds)
//   - execute: NextBlock     (runs that block of the same flowchart to its end, then goes on)
struct NarrativeCommand {
    enum class Kind { Say, Call, Set, Wait, Execute };

    Kind kind = Kind::Wait;
    std::string text;  // what a say writes, the variable a set writes, the block an execute runs
    bool waitForClick = false;
    ActionList call;
    NarrativeValue value;
    float seconds = 0;
};

template <>
struct FieldTraits<NarrativeCommand> {
    static const FieldType& Type();
    static Value ToValue(const NarrativeCommand& v);
    static bool FromValue(const Value& v, NarrativeCommand& out);
};

}  // namespace gw
