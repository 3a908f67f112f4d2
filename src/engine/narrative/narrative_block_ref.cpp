/*
 * Names a block of some flowchart, so that other objects can start it, and stores that pair as a
 * record with the flowchart at 0 and the block's name at 1.
 */
#include "platform/narrative_block_ref.h"

namespace gw {

// Does nothing when the flowchart is unset or gone, or when no block is named.
void NarrativeBlockRef::Execute() const {
    if (NarrativeFlowchart* target = flowchart.Get(); target != nullptr && !block.empty())
        target->ExecuteBlock(block);
}

const FieldType& FieldTraits<NarrativeBlockRef>::Type() {
    static const FieldType type = [] {
        FieldType t{ValueKind::List, "NarrativeBlockRef"};
        t.isRecord = true;
        t.members.push_back({"flowchart", &FieldTraits<Ref<NarrativeFlowchart>>::Type()});
        t.members.push_back({"block", &FieldTraits<std::string>::Type()});
        return t;
    }();
    return type;
}

Value FieldTraits<NarrativeBlockRef>::ToValue(const NarrativeBlockRef& v) {
    return Value::List{FieldTraits<Ref<NarrativeFlowchart>>::ToValue(v.flowchart), v.block};
}

bool FieldTraits<NarrativeBlockRef>::FromValue(const Value& v, NarrativeBlockRef& out) {
    const Value::List* m = v.As<Value::List>();
    if (m == nullptr || m->size() != 2) return false;
    NarrativeBlockRef ref;
    if (!FieldTraits<Ref<NarrativeFlowchart>>::FromValue((*m)[0], ref.flowchart)) return false;
    // A block that is not given, or is no string, leaves the name empty, and Execute then does
    // nothing.
    if (const std::string* block = (*m)[1].As<std::string>()) ref.block = *block;
    out = std::move(ref);
    return true;
}

}  // namespace gw
