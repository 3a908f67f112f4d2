/*
 * Runs coroutines on behalf of components. Start resumes a routine at once; when it waits, its
 * awaiter calls Suspend, which files a waiter by kind of wait, and ResumeDue or ResumeEndOfFrame
 * later resumes it. Each owner's routines form a doubly linked list through slot indices, with 0
 * meaning none. Game code runs inside Resume and may start or stop routines, so slots are looked
 * up again afterwards.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <functional>
#include <utility>

#include "platform/component.h"
#include "platform/world.h"

namespace gw {

namespace {
// Standard heaps keep the greatest element in front, so ordering by "later" puts the earliest due
// there. Equal times fall back on sequence, and the wait filed first resumes first.
bool Later(const auto& a, const auto& b) {
    return a.due != b.due ? a.due > b.due : a.sequence > b.sequence;
}
}  // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        // Emptying the source leaves one owner, so the frame is destroyed only once.
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

void Routine::WaitAwaiter::await_suspend(Handle handle) const noexcept {
    promise_type& promise = handle.promise();
    promise.scheduler->Suspend(promise.slot, request);
}

RoutineScheduler::RoutineScheduler(Time& time) : time_(time) {}

RoutineScheduler::~RoutineScheduler() {
    slots_.ForEachLive([](RoutineHandle, Slot& slot) { slot.handle.destroy(); });
}

RoutineHandle RoutineScheduler::Start(Routine routine, Component& owner) {
    Routine::Handle handle = routine.Release();
    if (!handle) return {};
    const RoutineHandle started =
        slots_.Add(Slot{.handle = handle, .owner = &owner, .nextOfOwner = owner.firstRoutine_});
    const uint32_t index = started.index;
    // The new routine becomes the head of the owner's list, so the old head must point back to it.
    if (owner.firstRoutine_ != 0) slots_[owner.firstRoutine_].prevOfOwner = index;
    owner.firstRoutine_ = index;
    // Both must be set before Resume, because the first wait reads them from the promise.
    handle.promise().scheduler = this;
    handle.promise().slot = index;
    const float stepDelta = std::exchange(time_.delta, time_.frameDelta);
    Resume(index);
    time_.delta = stepDelta;
    // The routine may already have ended in its first step; the handle is then stale and IsRunning
    // returns false.
    return started;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    const Slot* slot = slots_.Find(handle);
    // A routine asked to stop counts as ended, though its slot lives on until it suspends.
    return slot != nullptr && !slot->stopRequested;
}

void RoutineScheduler::Stop(RoutineHandle handle, const Component& owner) {
    if (!IsRunning(handle) || slots_[handle.index].owner != &owner) return;
    RequestStop(handle.index);
}

void RoutineScheduler::StopAll(Component& owner) {
    uint32_t index = owner.firstRoutine_;
    while (index != 0) {
        // Read before Unlink, which zeroes the links.
        const uint32_t next = slots_[index].nextOfOwner;
        // A running routine keeps its slot for a while, so it must let go of the owner now. The
        // Unlink in Finish then finds a null owner and returns.
        Unlink(index);
        RequestStop(index);
        index = next;
    }
}

void RoutineScheduler::RequestStop(uint32_t index) {
    if (slots_[index].running) {
        slots_[index].stopRequested = true;  // its resumer finishes it once it suspends
    } else {
        Finish(index);
    }
}

void RoutineScheduler::Unlink(uint32_t index) {
    Slot& slot = slots_[index];
    if (slot.owner == nullptr) return;
    if (slot.prevOfOwner != 0) {
        slots_[slot.prevOfOwner].nextOfOwner = slot.nextOfOwner;
    } else {
        slot.owner->firstRoutine_ = slot.nextOfOwner;
    }
    if (slot.nextOfOwner != 0) slots_[slot.nextOfOwner].prevOfOwner = slot.prevOfOwner;
    slot.owner = nullptr;
    slot.prevOfOwner = slot.nextOfOwner = 0;
}

void RoutineScheduler::Finish(uint32_t index) {
    Unlink(index);
    // Copied out because the slot is removed before the frame is destroyed.
    Routine::Handle handle = slots_[index].handle;
    slots_.Remove(slots_.KeyAt(index));
    handle.destroy();  // last: destroying locals may run code that starts routines
}

void RoutineScheduler::Resume(uint32_t index) {
    Routine::Handle handle = slots_[index].handle;
    slots_[index].running = true;
    {
        const World::Acting acting(*slots_[index].owner);
        handle.resume();
    }
    Slot& slot = slots_[index];  // the slot table may have grown meanwhile
    slot.running = false;
    // Either the body ran to its end or a stop arrived while it ran; otherwise its next wait is
    // already filed.
    if (handle.done() || slot.stopRequested) Finish(index);
}

void RoutineScheduler::Suspend(uint32_t index, WaitRequest request) {
    Slot& slot = slots_[index];
    // No waiter is needed, as Resume finishes the routine once control returns to it.
    if (slot.stopRequested) return;
    const Waiter waiter{slots_.KeyAt(index), time_.frameCount};
    switch (request.kind) {
        case WaitKind::NextFrame:
            nextFrame_.push_back(waiter);
            break;
        case WaitKind::EndOfFrame:
            endOfFrame_.push_back(waiter);
            break;
        case WaitKind::Seconds:
            // The due time is absolute: a wait of 0.5 begun at 2.0 is due at 2.5.
            scaled_.push_back({time_.nowPrecise + request.seconds, sequence_++, waiter});
            std::push_heap(scaled_.begin(), scaled_.end(), Later<Timed, Timed>);
            break;
        case WaitKind::RealSeconds:
            real_.push_back({time_.realPrecise + request.seconds, sequence_++, waiter});
            std::push_heap(real_.begin(), real_.end(), Later<Timed, Timed>);
            break;
    }
}

// Resuming a routine is a walk through memory far apart: its slot, its frame, its component. A long
// run of them (thousands of NPCs waiting a frame at a time) fetches the slots and then the frames and
// components of the routines a few places ahead, so that each is there by its turn.
template <class Entry>
void RoutineScheduler::FetchAhead(const std::vector<Entry>& entries, size_t i) {
    // Slots are fetched further ahead because the frame and owner addresses are read from them.
    constexpr size_t kSlotsAhead = 8, kFramesAhead = 4;
    if (i + kSlotsAhead < entries.size()) {
        const uint32_t index = RoutineOf(entries[i + kSlotsAhead]).index;
        if (index < slots_.End()) __builtin_prefetch(&slots_[index]);
    }
    if (i + kFramesAhead < entries.size()) {
        const uint32_t index = RoutineOf(entries[i + kFramesAhead]).index;
        // An entry may be stale and its index past the table's end. A prefetch of an outdated
        // address does no harm, as it never faults.
        if (index >= slots_.End()) return;
        __builtin_prefetch(slots_[index].handle.address());
        __builtin_prefetch(slots_[index].owner);
    }
}

void RoutineScheduler::ResumeDue() {
    // Waits begun in this frame are due in a later frame at the earliest.
    work_.swap(nextFrame_);
    // Routines that wait again are filed in nextFrame_, so work_ does not grow during the walk.
    for (size_t i = 0; i < work_.size(); ++i) {
        FetchAhead(work_, i);
        const Waiter& w = work_[i];
        if (!slots_.Contains(w.routine)) continue;
        if (w.frame == time_.frameCount) {
            nextFrame_.push_back(w);
        } else {
            Resume(w.routine.index);
        }
    }
    work_.clear();
    ResumeTimed(scaled_, time_.nowPrecise);
    ResumeTimed(real_, time_.realPrecise);
}

void RoutineScheduler::ResumeTimed(std::vector<Timed>& heap, double clock) {
    dueWork_.clear();
    // All due entries leave the heap before any routine resumes, so a zero-second wait begun by
    // one of them cannot keep this loop going. The tolerance lets a wait that rounding put just
    // after the clock count as due.
    while (!heap.empty() && heap.front().due <= clock + kClockTolerance) {
        std::pop_heap(heap.begin(), heap.end(), Later<Timed, Timed>);
        dueWork_.push_back(heap.back());
        heap.pop_back();
    }
    for (size_t i = 0; i < dueWork_.size(); ++i) {
        FetchAhead(dueWork_, i);
        const Timed timed = dueWork_[i];
        if (!slots_.Contains(timed.waiter.routine)) continue;
        if (timed.waiter.frame == time_.frameCount) {
            // Goes back with its old due time and sequence, so it keeps its place among equal
            // waits.
            heap.push_back(timed);
            std::push_heap(heap.begin(), heap.end(), Later<Timed, Timed>);
        } else {
            Resume(timed.waiter.routine.index);
        }
    }
}

void RoutineScheduler::ResumeEndOfFrame() {
    // An end-of-frame wait begun during this pass lands in the emptied queue and is left for the
    // next call.
    work_.swap(endOfFrame_);
    for (const Waiter& w : work_) {
        if (slots_.Contains(w.routine)) Resume(w.routine.index);
    }
    work_.clear();
}

}  // namespace gw
