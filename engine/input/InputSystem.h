// Gathers the platform's touches (SDL fingers, the left mouse button as touch
// 0) and the ones automation and tests inject, and turns them into this
// frame's touch list at the start of every frame. Input::touches() reads it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/Subsystem.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"

union SDL_Event;

namespace engine {

class InputSystem : public Subsystem {
  public:
    explicit InputSystem(World& world);

    /// The engine's input, or nullptr when there is no running engine.
    static InputSystem* Current();

    /// Takes a platform event (the renderer hands over every event it pumps).
    /// Focus and background events reach it through ApplicationState::SetFocused.
    void HandleEvent(const SDL_Event& event);

    /// Injected touches (automation, tests): pixels, origin bottom-left, y up.
    /// They apply from the next frame, in the order given.
    void InjectDown(int fingerId, glm::vec2 position);
    void InjectMove(int fingerId, glm::vec2 position);
    void InjectUp(int fingerId);
    void InjectCancel(int fingerId);
    /// The lowest finger id neither down now nor about to go down.
    int FreeFingerId() const;

    const std::vector<Touch>& touches() const { return current; }

    /// Injected keys (automation, tests); they apply from the next frame.
    void InjectKeyDown(KeyCode key);
    void InjectKeyUp(KeyCode key);
    /// An on-screen control holds a key as long as a finger holds the control
    /// (`holder` names the control; it is only compared). The key is held while
    /// the keyboard or any control holds it: it goes down with the first hold
    /// and up with the last release, from the next frame, as a key would.
    void HoldKey(KeyCode key, const void* holder, bool held);
    bool KeyHeld(KeyCode key) const { return holders.count(key) != 0; }
    bool KeyWentDown(KeyCode key) const { return keysDown.count(key) != 0; }
    bool KeyWentUp(KeyCode key) const { return keysUp.count(key) != 0; }
    void SetCursorLocked(bool locked);
    bool cursorLocked() const { return cursorLock; }
    /// The player plays by touch: set at start-up from the screen (a phone's,
    /// a touch page), then kept to the last input used: a finger on the screen
    /// makes it true, a key of a keyboard false (a phone's back button is no
    /// keyboard). Injected touches and keys leave it as it is.
    bool touchScreen() const { return touchInUse; }
    void SetTouchScreen(bool touch) { touchInUse = touch; }
    /// Whoever covers the screen (the advert system) says here, when asked,
    /// whether it holds the touches now; an empty function clears it.
    void SetModalCapture(std::function<bool()> captured) { modalCapture = std::move(captured); }
    bool modalCaptured() const { return modalCapture && modalCapture(); }

    void BeginFrame() override;

  private:
    enum class Kind { Down, Move, Up, Cancel };
    struct Change {
        Kind kind;
        int fingerId;
        glm::vec2 position;
    };
    struct Live {
        glm::vec2 previous{0.0f};
        bool upNextFrame = false;  ///< went down and up within one frame
    };

    void Queue(Kind kind, int fingerId, glm::vec2 position);
    int FingerFor(int64_t platformKey, bool allocate);
    void CancelAll();

    World& world;
    std::vector<Touch> current;
    std::map<int, Live> live;
    std::vector<Change> pending;
    std::map<int64_t, int> platformFingers;  ///< SDL finger (or the mouse) -> our finger id
    bool mouseDown = false;
    struct KeyChange {
        KeyCode key;
        bool down;
        const void* holder;  ///< nullptr: the keyboard (or automation, tests)
    };
    std::vector<KeyChange> pendingKeys;
    std::map<KeyCode, std::set<const void*>> holders;  ///< who holds each held key
    std::set<KeyCode> keysDown, keysUp;
    bool cursorLock = false;
    bool touchInUse = false;
    std::function<bool()> modalCapture;
    /// Lives as long as this system: the focus subscription outlives it in
    /// the application's list and must then do nothing.
    std::shared_ptr<bool> alive;
};

}  // namespace engine
