/*
 * Lends a label to a message and gives it back when a countdown ends or the component is disabled.
 * Show keeps the label's old state and starts TakeDownAfter; the run counter decides which
 * countdown may call TakeDown.
 */
#include "game/ui/TimedNotice.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Label.h"

namespace encore {

void TimedNotice::Reflect(engine::TypeInfo<TimedNotice>& t) {
    t.Field("label", &TimedNotice::label)
        .Field("card", &TimedNotice::card)
        .Field("seconds", &TimedNotice::seconds)
        .Field("fontSize", &TimedNotice::fontSize)
        .ReadOnly("showing", [](const TimedNotice& n) { return n.showing(); })
        .Operation("Show", &TimedNotice::Show);
}

void TimedNotice::Show(std::string text) {
    engine::Label* target = label.Get();
    if (!target) {
        engine::Log::Warningf("TimedNotice on '{}': no label to show \"{}\" on", gameObject().name,
                              text);
        return;
    }
    if (!isActiveAndEnabled()) return;  // nothing of it shows, and nothing would take it down
    // Only the first message saves the label. Saving again while one is up would keep that message
    // as the text to restore.
    if (!up) {
        previousText = target->text;
        previousFontSize = target->fontSize;
        up = true;
    }
    target->text = std::move(text);
    if (fontSize > 0.0f) target->fontSize = fontSize;
    if (engine::GameObject* c = card.Get()) c->SetActive(true);
    StartCoroutine(TakeDownAfter(++run));
}

engine::Routine TimedNotice::TakeDownAfter(std::uint64_t mine) {
    co_await engine::WaitSecondsRealtime{seconds};
    // With 1.5 seconds and Shows at 0 s and 1 s, the first countdown ends holding 1 while run is 2
    // and does nothing; the second restores the label at 2.5 s.
    if (mine == run) TakeDown();
}

void TimedNotice::TakeDown() {
    if (!up) return;
    up = false;
    if (engine::Label* target = label.Get()) {
        target->text = previousText;
        target->fontSize = previousFontSize;
    }
    if (engine::GameObject* c = card.Get()) c->SetActive(false);
}

}  // namespace encore
