#pragma once

#include <string>

#include "platform/field_traits.h"
#include "platform/narrative_flowchart.h"
#include "platform/ref.h"

namespace gw {

// Scene data's pointer at one block of a flowchart: {flowchart: Grumlo, block: Greeting}.
struct NarrativeBlockRef {
    Ref<NarrativeFlowchart> flowchart;
    std::string block;

    bool IsSet() const { return flowchart && !block.empty(); }
    // Starts the block if one is set; does nothing otherwise.
    void Execute() const;
};

template <>
struct FieldTraits<NarrativeBlockRef> {
    static const FieldType& Type();
    static Value ToValue(const NarrativeBlockRef& v);
    static bool FromValue(const Value& v, NarrativeBlockRef& out);
};

}  // namespace gw
