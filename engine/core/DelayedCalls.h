// Calls of a component's public operation by name after a delay of scaled time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Component;

class DelayedCalls {
  public:
    void Add(Component* owner, std::string operation, float delay);
    void Cancel(Component* owner);
    /// Runs every call that is due, in the order they fall due.
    void RunDue();
    size_t Count() const { return calls.size(); }

  private:
    struct Call {
        Ref<Component> owner;
        Component* ownerRaw;
        std::string operation;
        double due;
        int addedFrame;
    };
    std::vector<Call> calls;
};

}  // namespace engine
