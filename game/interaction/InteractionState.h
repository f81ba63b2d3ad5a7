// Whether the player can interact right now: the ray rests on a character or not.
#pragma once

#include <utility>

#include "engine/reflect/Codec.h"

namespace encore {

enum class InteractionState { None = 0, CanInteract = 1 };

}  // namespace encore

namespace engine {

template <>
struct EnumNames<encore::InteractionState> {
    static constexpr std::pair<encore::InteractionState, const char*> values[] = {
        {encore::InteractionState::None, "None"},
        {encore::InteractionState::CanInteract, "CanInteract"}};
};

}  // namespace engine
