/*
 * Turns SDL events and injected input into the touches and key states of one frame. Events and
 * Inject calls only append to the pending queues; BeginFrame applies them in order and holds some
 * changes back for a frame, so that a quick tap or key press is still seen. The left mouse button
 * plays the part of one more finger, and the right one is a key. The static Input calls look up
 * the InputSystem of the current world and answer false or an empty list when there is none.
 */
#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <memory>

#include "engine/input/InputSystem.h"

namespace engine {
namespace {

// The mouse's slot among the platform's fingers.
constexpr int64_t kMouseKey = -1;

// Folds both ids into one map key: device 2, finger 5 gives 2 * 1000003 + 5 = 2000011.
int64_t FingerKey(const SDL_TouchFingerEvent& f) {
    // Finger ids are unique per touch device; devices are few.
    return static_cast<int64_t>(f.touchId) * 1000003 + static_cast<int64_t>(f.fingerId);
}

/// The key an SDL key code stands for, or None.
KeyCode KeyFor(SDL_Keycode k) {
    switch (k) {
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        case SDLK_AC_BACK:
            return KeyCode::Escape;  // a phone's back button, as players expect it
        default:
            break;
    }
    // Below 128 SDL's codes are the characters, as ours are.
    if (k > 0 && k < 128)
        for (const auto& entry : EnumNames<KeyCode>::values)
            if (static_cast<int>(entry.first) == k) return entry.first;
    return KeyCode::None;
}

// A touch that is over stays listed for one frame, until the next BeginFrame removes it.
bool Over(TouchPhase p) {
    return p == TouchPhase::Ended || p == TouchPhase::Canceled;
}

}  // namespace

const std::vector<Touch>& Input::touches() {
    // Static because callers get a reference, which must outlive this call.
    static const std::vector<Touch> none;
    InputSystem* input = InputSystem::Current();
    return input ? input->touches() : none;
}

bool Input::GetKeyDown(KeyCode key) {
    InputSystem* input = InputSystem::Current();
    return input && input->KeyWentDown(key);
}
bool Input::GetKeyUp(KeyCode key) {
    InputSystem* input = InputSystem::Current();
    return input && input->KeyWentUp(key);
}
bool Input::GetKey(KeyCode key) {
    InputSystem* input = InputSystem::Current();
    return input && input->KeyHeld(key);
}
void Input::HoldKey(KeyCode key, const void* holder, bool held) {
    if (InputSystem* input = InputSystem::Current()) input->HoldKey(key, holder, held);
}
void Input::SetCursorLocked(bool locked) {
    if (InputSystem* input = InputSystem::Current()) input->SetCursorLocked(locked);
}
bool Input::modalCaptured() {
    InputSystem* input = InputSystem::Current();
    return input && input->modalCaptured();
}
bool Input::cursorLocked() {
    InputSystem* input = InputSystem::Current();
    return input && input->cursorLocked();
}
bool Input::touchScreen() {
    InputSystem* input = InputSystem::Current();
    return input && input->touchScreen();
}

InputSystem::InputSystem(World& w) : world(w), alive(std::make_shared<bool>(true)) {
    // However focus goes (the window, the app going to the background, the
    // `focus` command), a finger the game no longer sees must not stay down.
    world.app.focusChanged.Add([this, token = std::weak_ptr<bool>(alive)](bool focused) {
        // The listener can outlive this object. Once `alive` is gone the token has expired, and
        // nothing here touches `this`.
        if (!token.expired() && !focused) CancelAll();
    });
}

void InputSystem::InjectKeyDown(KeyCode key) {
    HoldKey(key, nullptr, true);
}
void InputSystem::InjectKeyUp(KeyCode key) {
    HoldKey(key, nullptr, false);
}
void InputSystem::HoldKey(KeyCode key, const void* holder, bool held) {
    // A key stays down until each of its holders has let go; the keyboard and the Inject calls
    // share the null holder.
    if (key != KeyCode::None) pendingKeys.push_back({key, held, holder});
}

void InputSystem::SetCursorLocked(bool locked) {
    cursorLock = locked;
    // Without video or a current window, only the flag changes.
    if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GL_GetCurrentWindow())
        SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE);
}

InputSystem* InputSystem::Current() {
    return World::HasCurrent() ? World::Current().Find<InputSystem>() : nullptr;
}

void InputSystem::InjectDown(int fingerId, glm::vec2 position) {
    Queue(Kind::Down, fingerId, position);
}
void InputSystem::InjectMove(int fingerId, glm::vec2 position) {
    Queue(Kind::Move, fingerId, position);
}
void InputSystem::InjectUp(int fingerId) {
    Queue(Kind::Up, fingerId, {});
}
void InputSystem::InjectCancel(int fingerId) {
    Queue(Kind::Cancel, fingerId, {});
}

void InputSystem::Queue(Kind kind, int fingerId, glm::vec2 position) {
    pending.push_back({kind, fingerId, position});
}

// Gives the lowest free number: with 0 and 2 taken, 1. Touches that have ended still count,
// because they stay in `current` until the next BeginFrame.
int InputSystem::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = std::any_of(current.begin(), current.end(),
                                [id](const Touch& t) { return t.fingerId == id; });
        // A finger that went down since the last BeginFrame is not in `current` yet.
        for (const Change& c : pending)
            used = used || (c.kind == Kind::Down && c.fingerId == id);
        // A finger may still be on the screen after its touch was cancelled by InjectCancel.
        for (const auto& [key, finger] : platformFingers)
            used = used || finger == id;
        if (!used) return id;
    }
}

int InputSystem::FingerFor(int64_t platformKey, bool allocate) {
    if (auto it = platformFingers.find(platformKey); it != platformFingers.end()) return it->second;
    if (!allocate) return -1;
    int id = FreeFingerId();
    platformFingers[platformKey] = id;
    return id;
}

void InputSystem::CancelAll() {
    for (const Touch& t : current)
        if (!Over(t.phase)) Queue(Kind::Cancel, t.fingerId, {});
    // Forgetting the fingers makes their later motion and release events find no id and be
    // ignored, until they go down again.
    platformFingers.clear();
    mouseDown = false;
    // HoldKey only queues the release, so `holders` does not change under this loop.
    for (const auto& [key, by] : holders)
        for (const void* holder : by)
            HoldKey(key, holder, false);
}

void InputSystem::HandleEvent(const SDL_Event& event) {
    float width = static_cast<float>(world.app.screenWidth);
    float height = static_cast<float>(world.app.screenHeight);
    // The mouse reports window points; the screen is in drawable pixels.
    auto mousePixels = [&](Uint32 windowId, int x, int y) {
        glm::vec2 scale(1.0f);
        if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window, &ww, &wh);
            if (ww > 0 && wh > 0)
                scale = {width / static_cast<float>(ww), height / static_cast<float>(wh)};
        }
        // The half aims at the middle of the point, and y is turned to count from the bottom. In a
        // 400x300 window on an 800x600 screen, (10, 20) becomes (21, 559).
        return glm::vec2((static_cast<float>(x) + 0.5f) * scale.x,
                         height - (static_cast<float>(y) + 0.5f) * scale.y);
    };
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            int64_t key = FingerKey(f);
            // SDL gives finger positions as 0 to 1 from the top left: (0.25, 0.25) on an 800x600
            // screen is (200, 450).
            glm::vec2 at(f.x * width, (1.0f - f.y) * height);
            if (event.type == SDL_FINGERDOWN) {
                // A finger SDL makes from the mouse is still the mouse.
                if (f.touchId != SDL_MOUSE_TOUCHID) touchInUse = true;
                if (platformFingers.count(key)) break;  // already down
                Queue(Kind::Down, FingerFor(key, true), at);
                break;
            }
            int id = FingerFor(key, false);
            if (id < 0) break;
            if (event.type == SDL_FINGERMOTION) {
                Queue(Kind::Move, id, at);
            } else {
                // Up carries no position, so a move first brings the touch to where the finger
                // left the screen.
                Queue(Kind::Move, id, at);
                Queue(Kind::Up, id, {});
                platformFingers.erase(key);
            }
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            // SDL also makes mouse events from touches; counting them would report the same finger
            // twice.
            if (b.which == SDL_TOUCH_MOUSEID) break;
            if (b.button == SDL_BUTTON_RIGHT) {
                if (event.type == SDL_MOUSEBUTTONDOWN)
                    InjectKeyDown(KeyCode::Mouse1);
                else
                    InjectKeyUp(KeyCode::Mouse1);
                break;
            }
            if (b.button != SDL_BUTTON_LEFT) break;
            glm::vec2 at = mousePixels(b.windowID, b.x, b.y);
            if (event.type == SDL_MOUSEBUTTONDOWN && !mouseDown) {
                mouseDown = true;
                Queue(Kind::Down, FingerFor(kMouseKey, true), at);
            } else if (event.type == SDL_MOUSEBUTTONUP && mouseDown) {
                mouseDown = false;
                // mouseDown and the kMouseKey entry are set and cleared together, so this finds an
                // id.
                int id = FingerFor(kMouseKey, false);
                Queue(Kind::Move, id, at);
                Queue(Kind::Up, id, {});
                platformFingers.erase(kMouseKey);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = event.motion;
            if (m.which == SDL_TOUCH_MOUSEID || !mouseDown) break;
            Queue(Kind::Move, FingerFor(kMouseKey, false), mousePixels(m.windowID, m.x, m.y));
            break;
        }
        case SDL_KEYDOWN: {
            const SDL_Keycode sym = event.key.keysym.sym;
            // A phone's back button and keys the game does not know (volume)
            // say nothing of a keyboard.
            if (sym != SDLK_AC_BACK && KeyFor(sym) != KeyCode::None) touchInUse = false;
            // A repeat would press a key again that CancelAll has released while it was still
            // held.
            if (!event.key.repeat) InjectKeyDown(KeyFor(sym));
            break;
        }
        case SDL_KEYUP:
            InjectKeyUp(KeyFor(event.key.keysym.sym));
            break;
        default:
            break;
    }
}

void InputSystem::BeginFrame() {
    keysDown.clear();
    keysUp.clear();
    // A key that goes down and up before a frame is seen held for one frame first.
    std::vector<KeyChange> laterKeys;
    for (const KeyChange& change : pendingKeys) {
        const KeyCode key = change.key;
        // Once one change of a key waits, its later ones wait too, to keep their order. Down, up,
        // down queued together give a press in this frame and both a release and a press in the
        // next.
        bool deferred = std::any_of(laterKeys.begin(), laterKeys.end(),
                                    [key](const KeyChange& l) { return l.key == key; });
        if (deferred || (!change.down && keysDown.count(key))) {
            laterKeys.push_back(change);
        } else if (change.down) {
            std::set<const void*>& by = holders[key];
            if (by.empty()) keysDown.insert(key);
            by.insert(change.holder);
        } else if (auto it = holders.find(key);
                   it != holders.end() && it->second.erase(change.holder)) {
            // A release from a holder that does not hold the key never gets here. With two holders
            // the first release only shrinks the set, and the second reports keysUp.
            if (it->second.empty()) {
                holders.erase(it);
                keysUp.insert(key);
            }
        }
    }
    pendingKeys = std::move(laterKeys);
    // Touches that ended or were cancelled last frame are gone now.
    std::erase_if(current, [this](const Touch& t) {
        if (!Over(t.phase)) return false;
        live.erase(t.fingerId);
        return true;
    });
    for (Touch& t : current) {
        Live& l = live[t.fingerId];
        // Kept for the delta worked out at the end, before this frame's moves change the position.
        l.previous = t.position;
        t.phase = TouchPhase::Stationary;
        // The second half of a quick tap: Began last frame, Ended in this one. It is set before
        // the pending changes, so a new Down of this finger finds the touch over and waits.
        if (l.upNextFrame) {
            t.phase = TouchPhase::Ended;
            l.upNextFrame = false;
        }
    }
    // Looked up anew for each change, since adding a touch may move the others in memory.
    auto find = [this](int id) -> Touch* {
        for (Touch& t : current)
            if (t.fingerId == id) return &t;
        return nullptr;
    };
    std::vector<Change> later;  // a finger that goes down again before its last touch is gone
    for (const Change& c : pending) {
        Touch* t = find(c.fingerId);
        // Keeps a waiting finger's changes in order: its moves and release must not overtake its
        // Down.
        if (!later.empty() && std::any_of(later.begin(), later.end(), [&](const Change& l) {
                return l.fingerId == c.fingerId;
            })) {
            later.push_back(c);
            continue;
        }
        switch (c.kind) {
            case Kind::Down:
                if (t && Over(t->phase)) {
                    later.push_back(c);
                } else if (t) {
                    // A second Down for a touch that is already down counts as a move.
                    t->position = c.position;
                    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                } else {
                    current.push_back({c.fingerId, c.position, {0.0f, 0.0f}, TouchPhase::Began});
                    live[c.fingerId] = Live{c.position, false};
                }
                break;
            case Kind::Move:
                if (!t || Over(t->phase)) break;
                // Began is kept even if the finger moves in the same frame, and a move to the same
                // place leaves the touch Stationary.
                if (t->position != c.position && t->phase == TouchPhase::Stationary)
                    t->phase = TouchPhase::Moved;
                t->position = c.position;
                break;
            case Kind::Up:
                if (!t || Over(t->phase)) break;
                if (t->phase == TouchPhase::Began)
                    live[t->fingerId].upNextFrame = true;  // seen down for one frame first
                else
                    t->phase = TouchPhase::Ended;
                break;
            case Kind::Cancel:
                // Unlike Up this does not wait: a touch that goes down and is cancelled before one
                // frame shows only as Canceled.
                if (t && !Over(t->phase)) t->phase = TouchPhase::Canceled;
                break;
        }
    }
    pending = std::move(later);
    // All of a frame's moves add up: from x = 10 to 14 and then 20 gives a delta of 10.
    for (Touch& t : current)
        t.deltaPosition =
            t.phase == TouchPhase::Began ? glm::vec2(0.0f) : t.position - live[t.fingerId].previous;
}

}  // namespace engine
