/*
 * Works the caption out afresh each frame from the performer and the player's settings, so Follow
 * only has to name the character and nobody has to report the end.
 */
#include "game/ui/CaptionBar.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Label.h"
#include "game/core/DataManager.h"
#include "game/interaction/Character.h"

namespace encore {

void CaptionBar::Reflect(engine::TypeInfo<CaptionBar>& t) {
    t.Field("panel", &CaptionBar::panel)
        .Field("label", &CaptionBar::label)
        .State("performer", &CaptionBar::performer)
        .State("isShowing", &CaptionBar::isShowing)
        .State("shownText", &CaptionBar::shownText);
}

void CaptionBar::Awake() {
    Singleton::Awake();
    if (!panel || !label)
        engine::Log::Warningf("CaptionBar on '{}': no panel or no label, so no captions",
                              gameObject().name);
    // Starts hidden, whatever state the panel was saved in.
    Show(false);
}

void CaptionBar::Follow(Character* next) {
    performer = engine::Ref<Character>(next);
}

void CaptionBar::LateUpdate() {
    // After the characters' updates, so a performance that ended this frame hides now.
    const Character* c = performer.Get();
    const DataManager* data = DataManager::Instance();
    // With no data manager there is no setting to read, so captions count as on.
    const bool wanted = !data || data->settings.captions;
    const bool show = wanted && c && c->ShowsPerformance();
    // Emptied when hidden, so text() doesn't hand out an old caption.
    shownText = show ? c->CaptionText() : std::string();
    if (engine::Label* l = label.Get(); l && show) l->SetText(shownText);
    Show(show);
}

void CaptionBar::Show(bool show) {
    isShowing = show;
    // Switched only when the state differs, as this runs every frame.
    if (engine::GameObject* p = panel.Get(); p && p->activeSelf() != show) p->SetActive(show);
}

}  // namespace encore
