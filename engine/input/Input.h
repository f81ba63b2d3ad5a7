// Touches and keys as the game reads them each frame. On a desktop the left
// mouse button is touch 0. Positions are pixels with the origin at the
// bottom-left and y up.
#pragma once

#include <vector>

#include <glm/vec2.hpp>

#include "engine/input/KeyCode.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.0f};
    glm::vec2 deltaPosition{0.0f};  ///< movement since the previous frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
  public:
    /// The touches of this frame, in the order they began.
    static const std::vector<Touch>& touches();
    static int touchCount() { return static_cast<int>(touches().size()); }
    static Touch GetTouch(int index) { return touches().at(index); }
    /// The key went down this frame.
    static bool GetKeyDown(KeyCode key);
    /// The key went up this frame.
    static bool GetKeyUp(KeyCode key);
    /// The key is held (it went down this frame or earlier and has not gone up).
    static bool GetKey(KeyCode key);
    /// An on-screen control holds a key down while a finger holds the control,
    /// so the game reads it as it reads the keyboard (see InputSystem::HoldKey).
    static void HoldKey(KeyCode key, const void* holder, bool held);
    /// A locked cursor is hidden and held in the window (relative mouse
    /// mode); without a window it is only remembered.
    static void SetCursorLocked(bool locked);
    static bool cursorLocked();
    /// The player plays by touch now: a touch screen, and a finger rather than
    /// a keyboard's key was the last input (see InputSystem::touchScreen).
    static bool touchScreen();
    /// True while something over the whole screen (an advert) has taken the
    /// touches and keys: nothing of the game behind it may react to them.
    static bool modalCaptured();
};

}  // namespace engine
