// Timed routines: C++20 coroutines owned by a component and resumed by the engine's scheduler.
//
//   Routine Gameplay::SceneStarter() {
//       Core::Win = false;
//       co_await Seconds(0.1f);
//       ...
//   }
//
// A routine awaits Seconds(t), NextFrame(), EndOfFrame(), or another Routine (which then runs
// inside it). Routines are started by name (Component::StartRoutine), so the engine knows
// their owner: a routine ends when its object is deactivated or destroyed, or when it is
// stopped by name, and its coroutine frame is destroyed with it.
#pragma once

#include <cstdint>
#include <exception>
#include <utility>
#include "engine/coroutine.h"

namespace tandrel {

class Engine;
struct RoutineTask;

enum class WaitKind : uint8_t { None, Seconds, NextFrame, EndOfFrame };

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineTask* Task = nullptr;          // the top-level task this frame runs for
        co::coroutine_handle<> Continuation;  // the routine that awaits this one, if any
        std::exception_ptr Error;
        bool Inline = false;  // being run inside the awaiting routine's co_await, up to its first wait

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        co::suspend_always initial_suspend() noexcept { return {}; }

        // At its end a routine that waited hands back to the one awaiting it (an ordinary call,
        // not a tail call: the browser build runs on engines without WebAssembly tail calls). The
        // awaiting routine may destroy this one's frame meanwhile: nothing is touched after.
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(co::coroutine_handle<promise_type> h) noexcept {
                const promise_type& promise = h.promise();
                if (promise.Inline || !promise.Continuation) return;
                co::coroutine_handle<> next = promise.Continuation;
                next.resume();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { Error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] Handle GetHandle() const { return handle_; }
    [[nodiscard]] bool Done() const { return !handle_ || handle_.done(); }

    // Awaiting a routine runs it inside the awaiting one, which shares its task: at once, up to
    // its first wait (then the awaiting routine waits with it) or its end (then the awaiting
    // routine goes straight on).
    bool await_ready() const noexcept { return Done(); }
    bool await_suspend(Handle awaiting) noexcept {
        promise_type& promise = handle_.promise();
        promise.Continuation = awaiting;
        promise.Task = awaiting.promise().Task;
        promise.Inline = true;
        handle_.resume();
        promise.Inline = false;
        return !handle_.done();
    }
    void await_resume() const {
        if (handle_ && handle_.promise().Error) std::rethrow_exception(handle_.promise().Error);
    }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The scheduler's record of one running routine.
struct RoutineTask {
    Engine* Owner = nullptr;
    co::coroutine_handle<> Current;  // the innermost suspended frame, resumed next
    WaitKind Wait = WaitKind::None;
    double WakeTime = 0;      // for Seconds
    uint64_t ArmedFrame = 0;  // the frame in which the wait began
    uint64_t ArmedSeq = 0;    // scheduler sequence number at the time the wait began
};

namespace detail {
// Records the wait in the task; implemented by the engine (engine.cpp).
void ArmWait(RoutineTask& task, co::coroutine_handle<> current, WaitKind kind, double seconds);
}  // namespace detail

struct Seconds {
    explicit Seconds(double t) : Duration(t) {}
    double Duration;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::ArmWait(*h.promise().Task, h, WaitKind::Seconds, Duration); }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::ArmWait(*h.promise().Task, h, WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const { detail::ArmWait(*h.promise().Task, h, WaitKind::EndOfFrame, 0); }
    void await_resume() const noexcept {}
};

}  // namespace tandrel
