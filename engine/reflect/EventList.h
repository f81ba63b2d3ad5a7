// A designer-wired list of operation calls ("when this button is clicked, call
// InteractButton.Interact on Canvas/InteractButton"), read from scene files.
#pragma once

#include <string>
#include <vector>

#include "engine/reflect/Codec.h"

namespace engine {

struct EventCall {
    Ref<GameObject> target;
    std::string type;       ///< component type on the target ("InteractButton")
    std::string operation;  ///< public operation of that type ("Interact")
    bool hasArgument = false;
    Json argument;  ///< a fixed argument set in the scene
};

class EventList {
  public:
    std::vector<EventCall> calls;

    /// Calls every entry in order. An entry without a fixed argument passes
    /// `dynamicArgument` (a slider's new value, say) to an operation that takes one.
    void Invoke(const Json* dynamicArgument = nullptr) const;
    size_t size() const { return calls.size(); }
};

template <>
struct Codec<EventList> {
    static Json Write(const EventList& list);
    [[nodiscard]] static std::string Read(const Json& j, EventList& list, const ReadContext& ctx);
};

}  // namespace engine
