// A short message on a label for a few real seconds (the game may be paused
// meanwhile), then the label shows what it showed before: "Loading..." on the
// advert button, a notice that the settings could not be saved.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class Label;
}  // namespace engine

namespace encore {

class TimedNotice : public engine::Component {
  public:
    /// The label the message goes on.
    engine::Ref<engine::Label> label;
    /// Shown only while a message is up (a card behind the text); may be empty.
    engine::Ref<engine::GameObject> card;
    /// Real seconds a message stays.
    float seconds = 1.5f;
    /// The message's size in reference pixels; 0 keeps the label's own.
    float fontSize = 0.0f;

    /// Puts the message up, or keeps the one up there for `seconds` from now.
    void Show(std::string text);
    bool showing() const { return up; }

    static void Reflect(engine::TypeInfo<TimedNotice>& t);

  protected:
    /// A notice hidden with its object takes its message down at once.
    void OnDisable() override { TakeDown(); }

  private:
    engine::Routine TakeDownAfter(std::uint64_t run);
    void TakeDown();

    bool up = false;
    std::string previousText;
    float previousFontSize = 0.0f;
    std::uint64_t run = 0;  ///< the latest Show; an older countdown leaves it up
};

}  // namespace encore
