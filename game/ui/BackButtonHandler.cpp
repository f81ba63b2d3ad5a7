/*
 * Watches for the back key each frame and gives a press to one receiver only.
 */
#include "game/ui/BackButtonHandler.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

namespace encore {

void BackButtonHandler::Reflect(engine::TypeInfo<BackButtonHandler>& t) {
    t.Field("onBack", &BackButtonHandler::onBack)
        .Field("pressFirst", &BackButtonHandler::pressFirst)
        .Operation("Back", &BackButtonHandler::Back);
}

void BackButtonHandler::Back() {
    // Empty references and hidden or disabled buttons are passed over, so the list may name panels
    // that are closed.
    for (const engine::Ref<engine::Button>& ref : pressFirst)
        if (engine::Button* button = ref.Get();
            button && button->isActiveAndEnabled() && button->IsInteractable()) {
            button->Press();
            return;
        }
    onBack.Invoke();
}

void BackButtonHandler::Update() {
    // A full-screen advert over the game takes the key itself and closes.
    if (engine::Input::modalCaptured()) return;
    // True only on the frame the key goes down, so holding it doesn't close one panel after
    // another.
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) Back();
}

}  // namespace encore
