// Timed routines: C++20 coroutines started on a component, resumed by the
// engine once per frame after Update, and stopped with their component.
//
//   Routine Blink() {
//       co_await WaitSeconds{0.15f};   // scaled time
//       co_await NextFrame{};
//   }
//   StartCoroutine(Blink());
#pragma once

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>  // clang's libc++ 14 has only the Coroutines TS header
#endif
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

#if __has_include(<coroutine>)
namespace coro = std;
#else
namespace coro = std::experimental;
#endif

class Component;

/// What a suspended routine waits for.
struct WaitCondition {
    enum class Kind { NextFrame, ScaledSeconds, RealSeconds, Until };
    Kind kind = Kind::NextFrame;
    double until = 0.0;           ///< for the two kinds of seconds: the time to reach
    std::function<bool()> ready;  ///< for Until
    int suspendedFrame = 0;       ///< a routine never resumes in the frame it suspended
};

class Routine {
  public:
    struct promise_type {
        WaitCondition wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Runs at once up to its first wait, as a routine's first step should.
        coro::suspend_never initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle) handle.destroy();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle) handle.destroy();
    }

    Handle Release() { return std::exchange(handle, {}); }

  private:
    Handle handle;
};

/// Waits until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits the given seconds of scaled game time (stands still while paused).
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits the given seconds of real time.
struct WaitSecondsRealtime {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Waits until a condition holds, checked once per frame. Built from a
/// predicate or from anything with an `isDone` flag (loads, web requests).
struct Until {
    std::function<bool()> ready;
    explicit Until(std::function<bool()> predicate) : ready(std::move(predicate)) {}
    template <class Op>
    requires requires(const Op& op) { op.isDone; }
    explicit Until(std::shared_ptr<Op> op) : ready([op] { return !op || op->isDone; }) {}
    bool await_ready() const { return ready && ready(); }
    void await_suspend(Routine::Handle h) const;
    void await_resume() const noexcept {}
};

/// Keeps the running routines and resumes those that are due.
class RoutineScheduler {
  public:
    ~RoutineScheduler();
    void Start(Component* owner, Routine routine);
    void StopAll(Component* owner);
    /// Resumes every routine whose wait is over; routines started meanwhile wait their turn.
    void ResumeDue();
    /// Routines still running.
    size_t Count() const;
    void Clear();

  private:
    struct Entry {
        Ref<Component> owner;
        Component* ownerRaw = nullptr;
        Routine::Handle handle;
        bool stopped = false;
    };
    void Sweep();
    void Stop(Entry& e);
    std::vector<Entry> entries;
    /// Where each owner's routines sit in `entries`, so stopping an owner does
    /// not scan every routine (a scene unload stops thousands of owners).
    std::unordered_map<Component*, std::vector<size_t>> byOwner;
    Routine::Handle running;  ///< the routine being resumed, never destroyed mid-step
};

}  // namespace engine
