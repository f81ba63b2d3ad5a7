// A label that names the controls of the device in use: touch words while
// the player plays by touch (a phone, a touch page; a finger was the last
// input), key words with a keyboard. It changes over when the player does.
#pragma once

#include <string>

#include "engine/core/Component.h"

namespace encore {

class ControlsText : public engine::Component {
  public:
    std::string touchText;
    std::string keyText;

    /// The words showing now are the touch words.
    bool showingTouch() const { return shown == Shown::Touch; }

    static void Reflect(engine::TypeInfo<ControlsText>& t);

  protected:
    void Awake() override;
    /// The words are right from the first frame the label is drawn.
    void OnEnable() override { Show(); }
    void Update() override { Show(); }

  private:
    enum class Shown { Nothing, Touch, Keys };
    void Show();

    Shown shown = Shown::Nothing;
};

}  // namespace encore
