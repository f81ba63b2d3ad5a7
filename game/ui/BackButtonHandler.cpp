#include "game/ui/BackButtonHandler.h"

#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"

namespace encore {

void BackButtonHandler::Reflect(engine::TypeInfo<BackButtonHandler>& t) {
    t.Field("onBack", &BackButtonHandler::onBack);
}

void BackButtonHandler::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) onBack.Invoke();
}

}  // namespace encore
