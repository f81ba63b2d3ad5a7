#include "engine/automation/UiCommands.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/Engine.h"
#include "engine/automation/AutomationCommands.h"
#include "engine/automation/ScriptWords.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/reflect/Codec.h"
#include "engine/render/Gui.h"
#include "engine/render/TextAtlas.h"
#include "engine/render/UiTextLayout.h"
#include "engine/scene/ObjectPath.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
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

/// The fonts the renderer lays text out with, read once per assets folder, so
/// `layout` measures text as it is drawn, with or without a GL context.
struct LayoutFonts {
    std::string assetsPath;
    std::unique_ptr<TextAtlas> regular, bold;
};

LayoutFonts& FontsFor(const std::string& assetsPath) {
    static LayoutFonts fonts;
    if (fonts.regular && fonts.assetsPath == assetsPath) return fonts;
    auto regular = std::make_unique<TextAtlas>();
    if (std::string error = regular->Load(assetsPath, kRegularFontFile); !error.empty())
        throw std::runtime_error("layout: " + error);
    // Without the bold face bold text lays out in the regular one, as it draws.
    fonts.bold = std::make_unique<TextAtlas>();
    (void)fonts.bold->Load(assetsPath, kBoldFontFile);
    fonts.regular = std::move(regular);
    fonts.assetsPath = assetsPath;
    return fonts;
}

Json RectJson(glm::vec2 min, glm::vec2 size) {
    return {ShortestDouble(min.x), ShortestDouble(min.y), ShortestDouble(size.x),
            ShortestDouble(size.y)};
}

/// The smallest size in screen pixels the text of these runs is drawn at,
/// runs of white space aside (0 when there is none).
float SmallestFontSize(const std::vector<TextRun>& runs, float unit, float scale) {
    float least = 0.0f;
    for (const TextRun& run : runs) {
        if (run.text.find_first_not_of(" \t\n") == std::string::npos) continue;
        // The pixel size its face is baked at, as LayoutRichText picks it.
        const float pixels = std::round(run.style.size * unit) * std::abs(scale);
        if (least == 0.0f || pixels < least) least = pixels;
    }
    return least;
}

/// A label's entry: whether its text fits its rectangle, the screen rectangle
/// its glyphs cover (y up) and the smallest size they are drawn at.
void DescribeText(Json& entry, bool fits, std::optional<UiTextLayout::Box> ink, float screenHeight,
                  float fontSize) {
    entry["fits"] = fits;
    entry["ink"] = ink ? RectJson({ink->min.x, screenHeight - ink->max.y}, ink->max - ink->min)
                       : Json(nullptr);
    entry["fontSize"] = ShortestDouble(fontSize);
}

std::optional<std::string> LayoutCommand(Engine& engine, std::string_view args) {
    w::NoMore(args);
    LayoutFonts& fonts = FontsFor(engine.app.assetsPath);
    const float height = static_cast<float>(engine.app.screenHeight);
    Json out = Json::array();
    // The canvases' pictures and labels, bottom first; an object with both is
    // one element, its label deciding whether it fits. Labels are laid out as
    // the UI pass lays them out, from the same draw item.
    std::vector<UiQuad> quads;
    CollectUiQuads(quads);
    std::map<const GameObject*, size_t> listed;
    for (const UiQuad& q : quads) {
        if (q.label && q.label->text.empty()) continue;  // not drawn
        const GameObject& o = q.image ? q.image->gameObject() : q.label->gameObject();
        auto [at, added] = listed.try_emplace(&o, out.size());
        if (added)
            out.push_back({{"path", PathOf(o)},
                           {"rect", RectJson(q.rect.min, q.rect.size)},
                           {"fits", nullptr},
                           {"ink", nullptr},
                           {"fontSize", nullptr}});
        if (!q.label) continue;
        const UiDrawItem item = DrawItemFor(q);
        const UiTextLayout laid = LayoutUiText(*fonts.regular, *fonts.bold, item, height);
        DescribeText(out[at->second], laid.Fits(), laid.Ink(), height,
                     SmallestFontSize(item.text->runs, item.text->unit, item.text->localScale.y));
    }
    // Then the GUI pass (adverts, overlays), in its order, y turned up.
    auto guiRect = [&](const GuiRect& r) {
        return RectJson({r.x, height - (r.y + r.height)}, {r.width, r.height});
    };
    const auto& labels = Gui::Labels();
    const auto& boxes = Gui::Boxes();
    size_t box = 0;
    auto boxesBefore = [&](size_t label) {
        for (; box < boxes.size() && boxes[box].beforeLabel <= label; ++box)
            out.push_back({{"path", fmt::format("GUI/Box[{}]", box)},
                           {"rect", guiRect(boxes[box].rect)},
                           {"fits", nullptr},
                           {"ink", nullptr},
                           {"fontSize", nullptr}});
    };
    for (size_t i = 0; i < labels.size(); ++i) {
        boxesBefore(i);
        const GuiLabel& l = labels[i];
        TextStyle plain;
        plain.size = static_cast<float>(l.style.fontSize);
        const std::vector<TextRun> runs{{l.text, plain}};
        UiTextLayout laid;
        laid.text = LayoutGuiText(*fonts.regular, l.rect, l.text, l.style);  // as the pass draws it
        laid.area = {l.rect.width, l.rect.height};
        Json entry = {{"path", fmt::format("GUI/Label[{}]", i)}, {"rect", guiRect(l.rect)}};
        DescribeText(entry, laid.Fits(), laid.Ink(), height, SmallestFontSize(runs, 1.0f, 1.0f));
        out.push_back(std::move(entry));
    }
    boxesBefore(labels.size());
    return out.dump();
}

}  // namespace

void RegisterUiCommands(Engine& engine, AutomationCommands& commands) {
    AddCommands(engine, commands,
                {{"tap", TapCommand},
                 {"slider", SliderCommand},
                 {"joystick", JoystickCommand},
                 {"layout", LayoutCommand}});
}

}  // namespace engine
