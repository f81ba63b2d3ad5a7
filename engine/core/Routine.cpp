/*
 * Resumes suspended coroutines when their wait is over and destroys their frames when they end. A
 * co_await that suspends records its condition in the promise through Suspend; ResumeDue tests it
 * with IsDue and steps the routine, and Sweep then drops what ended. Start takes over a handle
 * that has already run to its first wait, and from there the scheduler owns it. entries holds the
 * routines in start order, while byOwner holds positions into it and must be rebuilt whenever
 * entries shift.
 */
#include "engine/core/Routine.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/ExceptionText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {
namespace {

void Suspend(Routine::Handle h, WaitCondition::Kind kind, double until = 0.0,
             std::function<bool()> ready = {}) {
    WaitCondition& w = h.promise().wait;
    w.kind = kind;
    w.until = until;
    w.ready = std::move(ready);
    w.suspendedFrame = Time().frameCount;
}

bool IsDue(const WaitCondition& w) {
    const TimeState& t = Time();
    // Keeps a routine from taking two steps in one frame, even for WaitSeconds{0}.
    if (t.frameCount <= w.suspendedFrame) return false;
    switch (w.kind) {
        case WaitCondition::Kind::NextFrame:
            return true;
        // A 0.15 second wait begun at time 10 has until at about 10.15 and ends in the first later
        // frame to reach it, within kTimeSlack.
        case WaitCondition::Kind::ScaledSeconds:
            return t.time + kTimeSlack >= w.until;
        case WaitCondition::Kind::RealSeconds:
            return t.unscaledTime + kTimeSlack >= w.until;
        case WaitCondition::Kind::Until:
            return !w.ready || w.ready();
    }
    return true;
}

void ReportError(Component* owner, std::exception_ptr error) {
    Log::Errorf("{} on '{}': routine failed: {}", owner->TypeName(), owner->gameObject().name,
                DescribeException(error));
}

}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitCondition::Kind::NextFrame);
}

void WaitSeconds::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitCondition::Kind::ScaledSeconds, Time().time + seconds);
}

void WaitSecondsRealtime::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitCondition::Kind::RealSeconds, Time().unscaledTime + seconds);
}

void Until::await_suspend(Routine::Handle h) const {
    Suspend(h, WaitCondition::Kind::Until, 0.0, ready);
}

RoutineScheduler::~RoutineScheduler() {
    Clear();
}

void RoutineScheduler::Clear() {
    for (Entry& e : entries)
        if (e.handle) e.handle.destroy();
    entries.clear();
    byOwner.clear();
}

size_t RoutineScheduler::Count() const {
    return static_cast<size_t>(
        std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.stopped; }));
}

void RoutineScheduler::Stop(Entry& e) {
    e.stopped = true;
    // A suspended frame can go at once; the one being resumed goes after its step.
    if (e.handle && e.handle != running) {
        e.handle.destroy();
        e.handle = {};
    }
}

void RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (h.promise().error) ReportError(owner, h.promise().error);
    // The first step may already have finished or failed, and an inactive owner runs no routines,
    // so the frame is freed here.
    if (h.done() || !owner || !owner->gameObject().activeInHierarchy()) {
        h.destroy();
        return;
    }
    // The position is taken before the push, so it is the new entry's index.
    byOwner[owner].push_back(entries.size());
    entries.push_back(Entry{Ref<Component>(owner), owner, h, false});
}

void RoutineScheduler::StopAll(Component* owner) {
    auto it = byOwner.find(owner);
    if (it == byOwner.end()) return;
    for (size_t i : it->second)
        if (i < entries.size() && entries[i].ownerRaw == owner && !entries[i].stopped)
            Stop(entries[i]);
    byOwner.erase(it);
}

void RoutineScheduler::ResumeDue() {
    // Routines started during this pass land past count and are first tested on the next call.
    size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        // Copy what we need: a resumed routine may start others and grow the list.
        Routine::Handle h = entries[i].handle;
        if (entries[i].stopped || !entries[i].owner) {
            Stop(entries[i]);
            continue;
        }
        bool due = false;
        try {
            due = IsDue(h.promise().wait);
        } catch (...) {
            // A wait condition that throws ends its routine, not the frame.
            ReportError(entries[i].ownerRaw, std::current_exception());
            entries[i].stopped = true;
            continue;
        }
        if (!due) continue;
        running = h;
        h.resume();
        // Cleared before the Stop below, which would otherwise leave this routine's frame
        // undestroyed.
        running = {};
        if (h.promise().error) {
            ReportError(entries[i].ownerRaw, h.promise().error);
            h.promise().error = nullptr;
        }
        if (h.done()) entries[i].stopped = true;
        if (entries[i].stopped) Stop(entries[i]);
    }
    Sweep();
}

void RoutineScheduler::Sweep() {
    // A partition rather than remove_if, because the dead entries must keep their handles for the
    // destroy loop; stable, so survivors still resume in start order.
    auto dead = std::stable_partition(entries.begin(), entries.end(),
                                      [](const Entry& e) { return !e.stopped && e.owner; });
    if (dead == entries.end()) return;  // nothing ended: the positions still hold
    for (auto it = dead; it != entries.end(); ++it)
        if (it->handle) it->handle.destroy();
    entries.erase(dead, entries.end());
    // With the middle of three entries gone, the third moves from position 2 to 1, so the old
    // positions no longer hold.
    byOwner.clear();
    for (size_t i = 0; i < entries.size(); ++i)
        byOwner[entries[i].ownerRaw].push_back(i);
}

}  // namespace engine
