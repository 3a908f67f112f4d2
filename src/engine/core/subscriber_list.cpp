/*
 * Calls subscribers in entry order and lets them be removed during a raise: a removed entry is
 * only blanked, then erased when no raise is running.
 */
#include "platform/subscriber_list.h"

#include <algorithm>

namespace gw {

void SubscriberList::Raise() {
    ++raising_;
    // Entries appended by a callback lie past this count and wait for the next raise.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].invoke == nullptr) continue;
        if (Object* owner = entries_[i].owner.Get()) entries_[i].invoke(*owner);
    }
    // With nested raises only the outermost compacts, since erasing would shift the indexes of
    // outer loops.
    if (--raising_ == 0) Compact();
}

size_t SubscriberList::Count() const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) {
        return e.invoke != nullptr && e.owner.Get() != nullptr;
    }));
}

void SubscriberList::Remove(const Ref<Object>& owner, Invoker invoke) {
    for (size_t i = entries_.size(); i-- > 0;) {
        if (entries_[i].invoke == invoke && entries_[i].owner == owner) {
            entries_[i].invoke = nullptr;  // erased after any raise in progress
            break;
        }
    }
    if (raising_ == 0) Compact();
}

void SubscriberList::Compact() {
    std::erase_if(entries_, [](const Entry& e) { return e.invoke == nullptr || e.owner.Get() == nullptr; });
}

}  // namespace gw
