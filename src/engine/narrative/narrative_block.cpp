/*
 * Lets the field system store a narrative block as a record of two values and read it back. Type,
 * ToValue and FromValue have to agree on the order: the name at 0, the commands at 1.
 */
#include "platform/narrative_block.h"

namespace gw {

const FieldType& FieldTraits<NarrativeBlock>::Type() {
    static const FieldType type = [] {
        FieldType t{ValueKind::List, "NarrativeBlock"};
        t.isRecord = true;
        t.members.push_back({"name", &FieldTraits<std::string>::Type(), true});
        t.members.push_back({"commands", &FieldTraits<std::vector<NarrativeCommand>>::Type()});
        t.check = [](const std::vector<Value>& m) -> std::string {
            // A missing name or one that is no string gets past this check; only an empty string
            // is reported here.
            const std::string* name = m.empty() ? nullptr : m[0].As<std::string>();
            return name != nullptr && name->empty() ? "a block needs a name that is not empty" : "";
        };
        return t;
    }();
    return type;
}

Value FieldTraits<NarrativeBlock>::ToValue(const NarrativeBlock& v) {
    return Value::List{v.name, FieldTraits<std::vector<NarrativeCommand>>::ToValue(v.commands)};
}

bool FieldTraits<NarrativeBlock>::FromValue(const Value& v, NarrativeBlock& out) {
    const Value::List* m = v.As<Value::List>();
    if (m == nullptr || m->size() != 2) return false;
    const std::string* name = (*m)[0].As<std::string>();
    if (name == nullptr) return false;
    // Built aside, so that out is left as it was when the commands cannot be read.
    NarrativeBlock block{*name, {}};
    // Commands that were not given make a block without any, not an error.
    if ((*m)[1].Kind() != ValueKind::None &&
        !FieldTraits<std::vector<NarrativeCommand>>::FromValue((*m)[1], block.commands))
        return false;
    out = std::move(block);
    return true;
}

}  // namespace gw
