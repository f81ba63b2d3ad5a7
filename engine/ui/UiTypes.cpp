/*
 * Enters the UI's component classes in the type registry, each under a string spelled like its
 * class.
 */
#include "engine/ui/UiTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

// The name is passed apart from the type, so renaming a class leaves the registered name unchanged
// until its string is edited too.
void RegisterUiTypes() {
    TypeRegistry::Register<Canvas>("Canvas");
    TypeRegistry::Register<RectTransform>("RectTransform");
    TypeRegistry::Register<Image>("Image");
    TypeRegistry::Register<Button>("Button");
    TypeRegistry::Register<Joystick>("Joystick");
    TypeRegistry::Register<CanvasGroup>("CanvasGroup");
    TypeRegistry::Register<Slider>("Slider");
    TypeRegistry::Register<Label>("Label");
}

}  // namespace engine
