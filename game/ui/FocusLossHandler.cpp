/*
 * Invokes onFocusLost once per loss, by comparing the focus with that of the frame before.
 */
#include "game/ui/FocusLossHandler.h"

#include "engine/Engine.h"
#include "engine/reflect/TypeRegistry.h"

namespace encore {

void FocusLossHandler::Reflect(engine::TypeInfo<FocusLossHandler>& t) {
    t.Field("onFocusLost", &FocusLossHandler::onFocusLost)
        .State("wasFocused", &FocusLossHandler::wasFocused);
}

void FocusLossHandler::Update() {
    const bool focused = engine::Application().isFocused;
    if (wasFocused && !focused) onFocusLost.Invoke();
    // Stored last, since the test needs the old value.
    wasFocused = focused;
}

}  // namespace encore
