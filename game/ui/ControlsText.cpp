/*
 * Checks the kind of input on enabling and on each frame, and rewrites the label only when it has
 * changed.
 */
#include "game/ui/ControlsText.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Label.h"

namespace encore {

void ControlsText::Reflect(engine::TypeInfo<ControlsText>& t) {
    t.Field("touchText", &ControlsText::touchText)
        .Field("keyText", &ControlsText::keyText)
        .ReadOnly("showingTouch", [](const ControlsText& c) { return c.showingTouch(); });
}

void ControlsText::Awake() {
    if (!GetComponent<engine::Label>())
        engine::Log::Warningf("ControlsText on '{}': no Label here, so no words",
                              gameObject().name);
}

void ControlsText::Show() {
    const Shown now = engine::Input::touchScreen() ? Shown::Touch : Shown::Keys;
    // shown begins as Nothing, which equals neither kind, so the first call gets past this.
    if (now == shown) return;
    engine::Label* label = GetComponent<engine::Label>();
    if (!label) return;
    label->SetText(now == Shown::Touch ? touchText : keyText);
    // Recorded only once the text is set, so without a label the next call tries again.
    shown = now;
}

}  // namespace encore
