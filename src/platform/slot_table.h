#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/handle.h"

namespace gw {

// Values named by generation-checked handles. A freed slot is reused by the next Add (the most recently
// freed first) under a new generation, so handles to what it held before are refused. Values live in
// one array by slot index: keep an index only within one call, or a handle across calls. Adding may
// move the values; a value that must stay put is held by pointer.
template <class T, class Tag>
class SlotTable {
  public:
    using Key = Handle<Tag>;

    SlotTable() { slots_.emplace_back(); }  // slot 0 stays null

    template <class... Args>
    Key Add(Args&&... args) {
        uint32_t index;
        if (!free_.empty()) {
            index = free_.back();
            free_.pop_back();
        } else {
            index = uint32_t(slots_.size());
            slots_.emplace_back();
        }
        Slot& slot = slots_[index];
        slot.value = T(std::forward<Args>(args)...);
        slot.live = true;
        return {index, slot.generation};
    }

    // False when the handle is not live. The value is destroyed after the slot is free, so that its
    // destructor may add to the table.
    bool Remove(Key key) {
        if (!Contains(key)) return false;
        Slot& slot = slots_[key.index];
        [[maybe_unused]] T gone = std::exchange(slot.value, T{});
        slot.live = false;
        slot.generation = slot.generation == UINT32_MAX ? 1 : slot.generation + 1;
        free_.push_back(key.index);
        return true;
    }

    bool Contains(Key key) const {
        return key.index != 0 && key.index < slots_.size() && slots_[key.index].live &&
               slots_[key.index].generation == key.generation;
    }
    T* Find(Key key) { return Contains(key) ? &slots_[key.index].value : nullptr; }
    const T* Find(Key key) const { return Contains(key) ? &slots_[key.index].value : nullptr; }

    // By index, for holders that keep indices for the length of a call (queues, a library's user data).
    bool IsLive(uint32_t index) const { return index != 0 && index < slots_.size() && slots_[index].live; }
    T& operator[](uint32_t index) { return slots_[index].value; }
    const T& operator[](uint32_t index) const { return slots_[index].value; }
    Key KeyAt(uint32_t index) const { return {index, slots_[index].generation}; }
    // One past the highest index ever used: loops over indices run from 1 to here.
    uint32_t End() const { return uint32_t(slots_.size()); }

    size_t LiveCount() const { return slots_.size() - 1 - free_.size(); }

    // Every live value in index order, with its handle (a closing owner's leak report); the visitor
    // must not add or remove.
    template <class F>
    void ForEachLive(F&& visit) {
        for (uint32_t i = 1; i < slots_.size(); ++i) {
            if (slots_[i].live) visit(KeyAt(i), slots_[i].value);
        }
    }

  private:
    struct Slot {
        T value{};
        uint32_t generation = 1;
        bool live = false;
    };
    std::vector<Slot> slots_;
    std::vector<uint32_t> free_;
};

}  // namespace gw
