/*
 * Turns script lines into input events and focus changes. Each command takes its words from the
 * front of args in turn, rejects leftovers, and only then acts, so a line that fails to parse
 * injects nothing. Touch and key events go to the InputSystem, looked up on each call; focus goes
 * to the engine's app instead. Failures are thrown as std::runtime_error, and success prints
 * nothing.
 */
#include "engine/automation/InputCommands.h"

#include <stdexcept>
#include <string>

#include "engine/Engine.h"
#include "engine/automation/AutomationCommands.h"
#include "engine/automation/ScriptWords.h"
#include "engine/input/InputSystem.h"

namespace engine {
namespace {

namespace w = script_words;

KeyCode KeyNamed(const std::string& name) {
    // Names must match exactly, case included. None is in the enum but is refused like an unknown
    // name, as it stands for no key.
    for (const auto& entry : EnumNames<KeyCode>::values)
        if (name == entry.second && entry.first != KeyCode::None) return entry.first;
    throw std::runtime_error("key: no key named '" + name + "'");
}

InputSystem& InputOf(Engine& engine, const char* command) {
    InputSystem* input = engine.GetSubsystem<InputSystem>();
    if (!input) throw std::runtime_error(std::string(command) + ": there is no input");
    return *input;
}

std::optional<std::string> TouchCommand(Engine& engine, std::string_view args) {
    std::string action = w::Required(args, "touch action (down, move, up, cancel)");
    // The order of reading fixes the syntax: after "down 0 120 300" gives its action, 0 is the
    // finger, 120 is x and 300 is y.
    int id = w::WholeNumber(args, "finger id");
    if (id < 0) throw std::runtime_error("finger id must not be negative");
    if (action == "down" || action == "move") {
        float x = static_cast<float>(w::Number(args, "x"));
        float y = static_cast<float>(w::Number(args, "y"));
        w::NoMore(args);
        InputSystem& input = InputOf(engine, "touch");
        if (action == "down")
            input.InjectDown(id, {x, y});
        else
            input.InjectMove(id, {x, y});
    } else if (action == "up" || action == "cancel") {
        // Up and cancel take no position, only the finger id.
        w::NoMore(args);
        InputSystem& input = InputOf(engine, "touch");
        if (action == "up")
            input.InjectUp(id);
        else
            input.InjectCancel(id);
    } else {
        throw std::runtime_error("touch: unknown action '" + action + "'");
    }
    return std::nullopt;
}

std::optional<std::string> KeyCommand(Engine& engine, std::string_view args) {
    std::string action = w::Required(args, "key action (down, up)");
    // Looked up before the action is checked, so a line wrong in both reports the key.
    KeyCode key = KeyNamed(w::Required(args, "key name"));
    w::NoMore(args);
    if (action == "down")
        InputOf(engine, "key").InjectKeyDown(key);
    else if (action == "up")
        InputOf(engine, "key").InjectKeyUp(key);
    else
        throw std::runtime_error("key: unknown action '" + action + "'");
    return std::nullopt;
}

/// The window losing focus, or the app going to the background, as the
/// platform reports it: through the same handler, so the same things follow.
std::optional<std::string> FocusCommand(Engine& engine, std::string_view args) {
    std::string state = w::Required(args, "focus state (on, off)");
    w::NoMore(args);
    // Checked first, because the comparison below would take any other word for off.
    if (state != "on" && state != "off")
        throw std::runtime_error("focus: expected on or off, not '" + state + "'");
    engine.app.SetFocused(state == "on");
    return std::nullopt;
}

}  // namespace

void RegisterInputCommands(Engine& engine, AutomationCommands& commands) {
    AddCommands(engine, commands,
                {{"touch", TouchCommand}, {"key", KeyCommand}, {"focus", FocusCommand}});
}

}  // namespace engine
