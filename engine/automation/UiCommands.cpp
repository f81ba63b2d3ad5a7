#include "engine/automation/UiCommands.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/automation/AutomationCommands.h"
#include "engine/automation/ScriptWords.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/reflect/Codec.h"
#include "engine/scene/ObjectPath.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

namespace w = script_words;

Json ScreenPoint(glm::vec2 p) {
    return {ShortestDouble(p.x), ShortestDouble(p.y)};
}

Json PathOrNull(const GameObject* o) {
    return o ? Json(PathOf(*o)) : Json(nullptr);
}

std::optional<std::string> TapCommand(Engine& engine, std::string_view args) {
    std::string path = w::Required(args, "object path");
    w::NoMore(args);
    GameObject* o = FindByPath(path);
    if (!o) throw std::runtime_error("no object at '" + path + "'");
    const RectTransform* rt = o->GetComponent<RectTransform>();
    if (!rt) throw std::runtime_error("'" + path + "' has no RectTransform");
    UiSystem* ui = engine.GetSubsystem<UiSystem>();
    if (!ui) throw std::runtime_error("tap: there is no UI");
    glm::vec2 at = rt->GetScreenRect().center();
    if (!ui->QueueTap(at)) throw std::runtime_error("tap: there is no input");
    Json out = {{"at", ScreenPoint(at)}, {"top", PathOrNull(ui->Raycast(at))}};
    return out.dump();
}

std::optional<std::string> SliderCommand(Engine& engine, std::string_view args) {
    std::string path = w::Required(args, "object path");
    float target = static_cast<float>(w::Number(args, "value"));
    w::NoMore(args);
    GameObject* o = FindByPath(path);
    if (!o) throw std::runtime_error("no object at '" + path + "'");
    Slider* slider = o->GetComponent<Slider>();
    if (!slider) throw std::runtime_error("'" + path + "' has no Slider");
    float lo = std::min(slider->minValue, slider->maxValue);
    float hi = std::max(slider->minValue, slider->maxValue);
    if (!std::isfinite(target) || target < lo || target > hi)
        throw std::runtime_error(
            fmt::format("slider: {} is outside {}'s range {} to {}", target, path, lo, hi));
    UiSystem* ui = engine.GetSubsystem<UiSystem>();
    if (!ui) throw std::runtime_error("slider: there is no UI");
    glm::vec2 from = slider->ScreenPointFor(slider->value());
    glm::vec2 to = slider->ScreenPointFor(target);
    // A rectangle's right edge is outside it: at the top of the range the
    // finger goes down just within.
    if (const RectTransform* rt = slider->GetComponent<RectTransform>())
        from.x = std::min(from.x, rt->GetScreenRect().max().x - 0.5f);
    if (!ui->QueueDrag(from, to)) throw std::runtime_error("slider: there is no input");
    Json out = {{"from", ScreenPoint(from)},
                {"to", ScreenPoint(to)},
                {"top", PathOrNull(ui->Raycast(from))}};
    return out.dump();
}

/// The first enabled joystick under an active object, in hierarchy order.
Joystick* FirstJoystick(const GameObject& o) {
    if (!o.activeSelf()) return nullptr;
    if (auto* j = o.GetComponent<Joystick>(); j && j->enabled()) return j;
    for (auto& child : o.children())
        if (Joystick* j = FirstJoystick(*child)) return j;
    return nullptr;
}

std::optional<std::string> JoystickCommand(Engine& engine, std::string_view args) {
    float x = static_cast<float>(w::Number(args, "x axis"));
    float y = static_cast<float>(w::Number(args, "y axis"));
    glm::vec2 axes(x, y);
    w::NoMore(args);
    if (std::abs(axes.x) > 1.0f || std::abs(axes.y) > 1.0f)
        throw std::runtime_error("joystick: axes must be within -1 and 1");
    Joystick* stick = nullptr;
    for (auto* roots : engine.scenes.AllRootLists())
        for (auto& root : *roots)
            if (!stick) stick = FirstJoystick(*root);
    if (!stick) throw std::runtime_error("joystick: there is no joystick in the scene");
    InputSystem* input = engine.GetSubsystem<InputSystem>();
    if (!input) throw std::runtime_error("joystick: there is no input");
    int& finger = stick->automationFinger;
    if (axes == glm::vec2(0.0f)) {
        if (finger >= 0) input->InjectUp(finger);
        finger = -1;
        return std::nullopt;
    }
    glm::vec2 at = stick->PointFor(axes);
    if (finger < 0) {
        finger = input->FreeFingerId();
        input->InjectDown(finger, at);
    } else {
        input->InjectMove(finger, at);
    }
    return std::nullopt;
}

}  // namespace

void RegisterUiCommands(Engine& engine) {
    AddCommands(engine,
                {{"tap", TapCommand}, {"slider", SliderCommand}, {"joystick", JoystickCommand}});
}

}  // namespace engine
