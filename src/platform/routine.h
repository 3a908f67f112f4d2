#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>

#include "platform/handle.h"

namespace gw {

class RoutineScheduler;

// Names a started routine. Empty when none was started; stopping through the
// handle of a routine that has ended does nothing.
using RoutineHandle = Handle<struct RoutineTag>;

enum class WaitKind : uint8_t { NextFrame, EndOfFrame, Seconds, RealSeconds };

struct WaitRequest {
    WaitKind kind = WaitKind::NextFrame;
    float seconds = 0;
};

namespace Wait {
// Scaled game time; never ends while the time scale is 0.
inline WaitRequest Seconds(float seconds) {
    return {WaitKind::Seconds, seconds};
}
inline WaitRequest RealSeconds(float seconds) {
    return {WaitKind::RealSeconds, seconds};
}
inline WaitRequest NextFrame() {
    return {WaitKind::NextFrame, 0};
}
inline WaitRequest EndOfFrame() {
    return {WaitKind::EndOfFrame, 0};
}
}  // namespace Wait

// A timed routine: a coroutine that has not started yet and carries its
// arguments. Component::StartRoutine runs it; until then it can be dropped.
class Routine {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct WaitAwaiter {
        WaitRequest request;
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle handle) const noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        uint32_t slot = 0;

        Routine get_return_object() noexcept { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        std::suspend_always final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { std::terminate(); }
        // Only the engine's waits may be awaited: anything else would suspend a
        // routine that no queue would ever resume.
        WaitAwaiter await_transform(WaitRequest request) const noexcept { return {request}; }
    };

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

  private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : handle_(handle) {}
    Handle Release() {
        Handle handle = handle_;
        handle_ = {};
        return handle;
    }

    Handle handle_;
};

}  // namespace gw
