/*
 * Holds at most one object for each type: the first to claim it keeps the slot until its reference
 * reads null.
 */
#include "platform/single_instances.h"

namespace gw {

Object* SingleInstances::Find(std::type_index kind) const {
    auto it = instances_.find(kind);
    return it == instances_.end() ? nullptr : it->second.Get();
}

bool SingleInstances::Claim(std::type_index kind, Object& candidate) {
    Ref<Object>& slot = instances_[kind];
    Object* current = slot.Get();
    // The holder may claim again.
    if (current != nullptr && current != &candidate) return false;
    slot = Ref<Object>(candidate);
    return true;
}

}  // namespace gw
