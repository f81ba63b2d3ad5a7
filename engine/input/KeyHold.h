// A key that an on-screen control holds down for the finger on it. It keeps
// the key it pressed, so the release lets go of that one even if the
// control's setting changed in between.
#pragma once

#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace engine {

class KeyHold {
  public:
    /// Holds `key` down for `holder` (nothing for None), or lets go of the
    /// key held; a repeat of either does nothing.
    void Set(bool held, KeyCode key, const void* holder) {
        if (held && heldKey == KeyCode::None && key != KeyCode::None) {
            heldKey = key;
            Input::HoldKey(heldKey, holder, true);
        } else if (!held && heldKey != KeyCode::None) {
            Input::HoldKey(heldKey, holder, false);
            heldKey = KeyCode::None;
        }
    }

  private:
    KeyCode heldKey = KeyCode::None;
};

}  // namespace engine
