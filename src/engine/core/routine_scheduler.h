#pragma once

#include <cstdint>
#include <vector>

#include "platform/routine.h"
#include "platform/slot_table.h"
#include "platform/time.h"

namespace gw {

class Component;

// Runs the world's timed routines. Every routine lives in a slot of one table; handles
// and queue entries are the slot's handle, so stale ones are skipped. A routine
// stopped while it runs (it stopped itself, or its component went away) has its
// frame destroyed only once it is suspended again.
class RoutineScheduler {
  public:
    explicit RoutineScheduler(Time& time);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the first step at once. It stands for this frame until its wait ends, so it sees the frame's
    // delta also when a physics step (a trigger, a physics hook) starts it.
    RoutineHandle Start(Routine routine, Component& owner);
    void Stop(RoutineHandle handle, const Component& owner);
    // Ends every routine of the owner and forgets the owner (it may be going away).
    void StopAll(Component& owner);
    bool IsRunning(RoutineHandle handle) const;
    size_t LiveCount() const { return slots_.LiveCount(); }

    void ResumeDue();         // next-frame, then scaled-seconds, then real-seconds waits
    void ResumeEndOfFrame();  // end-of-frame waits

    void Suspend(uint32_t slot, WaitRequest request);  // from a routine's wait

  private:
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        uint32_t prevOfOwner = 0;
        uint32_t nextOfOwner = 0;
        bool running = false;
        bool stopRequested = false;
    };
    struct Waiter {
        RoutineHandle routine;
        uint64_t frame;  // frame it began waiting in
    };
    struct Timed {
        double due;
        uint64_t sequence;
        Waiter waiter;
    };

    void Resume(uint32_t slot);
    void Finish(uint32_t slot);
    void Unlink(uint32_t slot);
    void RequestStop(uint32_t slot);
    void ResumeTimed(std::vector<Timed>& heap, double clock);
    template <class Entry>
    void FetchAhead(const std::vector<Entry>& entries, size_t i);
    static RoutineHandle RoutineOf(const Waiter& waiter) { return waiter.routine; }
    static RoutineHandle RoutineOf(const Timed& timed) { return timed.waiter.routine; }

    Time& time_;  // the world's; a routine's first step sees the frame's delta through it
    SlotTable<Slot, RoutineTag> slots_;
    uint64_t sequence_ = 0;
    std::vector<Waiter> nextFrame_, endOfFrame_, work_;
    std::vector<Timed> scaled_, real_, dueWork_;
};

}  // namespace gw
