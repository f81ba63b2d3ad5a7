// What a UI control implements to receive the touches the UI system routes
// to it: a touch that began on the control (or on a picture inside it) is
// its own until it ends.
#pragma once

#include "engine/input/Input.h"

namespace engine {

class PointerHandler {
  public:
    virtual ~PointerHandler() = default;
    virtual void OnPointerDown(const Touch& touch) { (void)touch; }
    virtual void OnPointerDrag(const Touch& touch) { (void)touch; }
    /// `over`: the touch was released over this control (false when it slid
    /// off or was cancelled).
    virtual void OnPointerUp(const Touch& touch, bool over) {
        (void)touch;
        (void)over;
    }
};

}  // namespace engine
