/*
 * Keeps a list of named operations to call later and runs those whose time has come. Add stamps a
 * call with its due time and the current frame; RunDue first takes the due calls out of the list,
 * then makes them in order of due time, ties in the order they were added.
 */
#include "engine/core/DelayedCalls.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/ReflectionHooks.h"
#include "engine/core/World.h"

namespace engine {

void DelayedCalls::Add(Component* owner, std::string operation, float delay) {
    calls.push_back({Ref<Component>(owner), owner, std::move(operation), Time().time + delay,
                     Time().frameCount});
}

void DelayedCalls::Cancel(Component* owner) {
    std::erase_if(calls, [&](const Call& c) { return c.ownerRaw == owner; });
}

void DelayedCalls::RunDue() {
    const TimeState& t = Time();
    std::vector<Call> due;
    auto keep = std::stable_partition(calls.begin(), calls.end(), [&](const Call& c) {
        // Time alone is not enough: a call added in frame 10 with no delay runs in frame 11 at the
        // earliest.
        return c.owner && !(t.time + kTimeSlack >= c.due && t.frameCount > c.addedFrame);
    });
    for (auto it = keep; it != calls.end(); ++it)
        if (it->owner) due.push_back(std::move(*it));
    // The list is settled before any call runs, so an operation may add or cancel calls without
    // upsetting the loop below.
    calls.erase(keep, calls.end());
    std::stable_sort(due.begin(), due.end(),
                     [](const Call& a, const Call& b) { return a.due < b.due; });
    for (Call& c : due) {
        // An earlier call in this pass may have destroyed the owner.
        Component* target = c.owner.Get();
        if (!target) continue;
        Lifecycle::Guard(*target, "Invoke", [&] {
            if (std::string error = CallOperationByName(*target, c.operation); !error.empty())
                Log::Errorf("Invoke: {} on '{}': {}", target->TypeName(), target->gameObject().name,
                            error);
        });
    }
}

}  // namespace engine
