#pragma once

#include <string>
#include <vector>

#include "platform/field_traits.h"
#include "platform/narrative_command.h"

namespace gw {

// A named list of commands in a flowchart: {name: Greeting, commands: [...]}.
struct NarrativeBlock {
    std::string name;
    std::vector<NarrativeCommand> commands;
};

template <>
struct FieldTraits<NarrativeBlock> {
    static const FieldType& Type();
    static Value ToValue(const NarrativeBlock& v);
    static bool FromValue(const Value& v, NarrativeBlock& out);
};

}  // namespace gw
