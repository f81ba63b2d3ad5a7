#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <stdexcept>

#include "engine/ads/Ads.h"
#include "engine/automation/ScriptWords.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/input/InputSystem.h"
#include "engine/reflect/Codec.h"
#include "engine/scene/ObjectPath.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
namespace {

void CollectUnder(const GameObject& o, const UiFrame& parent, float alpha,
                  std::vector<UiQuad>& out) {
    if (!o.activeSelf()) return;
    UiFrame frame = UiFrameIn(parent, o);
    if (const CanvasGroup* group = o.GetComponent<CanvasGroup>(); group && group->enabled())
        alpha *= group->alpha();
    for (auto& c : o.components())
        if (auto* image = dynamic_cast<Image*>(c.get()); image && image->enabled()) {
            glm::vec4 color = image->color;
            color.a *= alpha;
            out.push_back({frame.rect, color, image->sprite, image});
        }
    for (auto& child : o.children())
        CollectUnder(*child, frame, alpha, out);
}

/// Root canvases (no canvas above them) of the active objects, in scene order.
void FindCanvases(const GameObject& o, bool underCanvas, std::vector<const Canvas*>& out) {
    if (!o.activeSelf()) return;
    if (!underCanvas)
        if (const Canvas* c = o.GetComponent<Canvas>()) {
            // A disabled canvas hides its elements.
            if (c->enabled()) out.push_back(c);
            underCanvas = true;
        }
    for (auto& child : o.children())
        FindCanvases(*child, underCanvas, out);
}

/// The enabled control on the object or the nearest object above it.
Component* HandlerFor(GameObject* hit) {
    for (GameObject* o = hit; o; o = o->parent())
        for (auto& c : o->components())
            if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return c.get();
    return nullptr;
}

}  // namespace

void CollectUiQuads(std::vector<UiQuad>& out) {
    out.clear();
    if (!Engine::HasCurrent()) return;
    std::vector<const Canvas*> canvases;
    for (auto* roots : Engine::Current().scenes.AllRootLists())
        for (auto& root : *roots)
            FindCanvases(*root, false, canvases);
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    for (const Canvas* c : canvases)
        CollectUnder(c->gameObject(), {}, 1.0f, out);
}

UiSystem::UiSystem(Engine& e) : engine(e) {
    namespace w = script_words;
    engine.automationCommands["tap"] = [this](std::string_view args) -> std::optional<std::string> {
        std::string path = w::Required(args, "object path");
        w::NoMore(args);
        GameObject* o = FindByPath(path);
        if (!o) throw std::runtime_error("no object at '" + path + "'");
        const RectTransform* rt = o->GetComponent<RectTransform>();
        if (!rt) throw std::runtime_error("'" + path + "' has no RectTransform");
        InputSystem* input = InputSystem::Current();
        if (!input) throw std::runtime_error("tap: there is no input");
        glm::vec2 at = rt->GetScreenRect().center();
        // Down on the next frame, up on the one after; whatever is on top then takes it.
        int id = input->FreeFingerId();
        input->InjectDown(id, at);
        input->InjectUp(id);
        GameObject* top = Raycast(at);
        Json out = {{"at", {ShortestDouble(at.x), ShortestDouble(at.y)}},
                    {"top", top ? Json(PathOf(*top)) : Json(nullptr)}};
        return out.dump();
    };
    AddJoystickCommand(engine);
}

UiSystem::~UiSystem() {
    engine.automationCommands.erase("tap");
    RemoveJoystickCommand(engine);
}

UiSystem* UiSystem::Current() {
    return Engine::HasCurrent() ? Engine::Current().GetSubsystem<UiSystem>() : nullptr;
}

GameObject* UiSystem::Raycast(glm::vec2 screenPoint) const {
    std::vector<UiQuad> quads;
    CollectUiQuads(quads);
    for (auto it = quads.rbegin(); it != quads.rend(); ++it)
        if (it->image->raycastTarget && it->rect.Contains(screenPoint))
            return &it->image->gameObject();
    return nullptr;
}

bool UiSystem::TookTouch(int fingerId) const {
    return presses.count(fingerId) != 0;
}

void UiSystem::BeginFrame() {
    const std::vector<Touch>& touches = Input::touches();
    // Presses whose touch has gone (ended last frame) are over.
    std::erase_if(presses, [&](const auto& entry) {
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) {
            return t.fingerId == entry.first && t.phase != TouchPhase::Began;
        });
    });
    auto call = [](Component& c, const char* hook, auto&& body) {
        Lifecycle::Guard(c, hook, [&] { body(dynamic_cast<PointerHandler&>(c)); });
    };
    for (const Touch& touch : touches) {
        if (touch.phase == TouchPhase::Began) {
            // An advert over the screen takes the touch: nothing of the game behind gets it.
            if (ads::Ads::coversScreen()) {
                presses[touch.fingerId] = {};
                continue;
            }
            GameObject* hit = Raycast(touch.position);
            if (!hit) continue;
            Component* handler = HandlerFor(hit);
            presses[touch.fingerId] = {handler};
            if (handler)
                call(*handler, "OnPointerDown", [&](PointerHandler& h) { h.OnPointerDown(touch); });
            continue;
        }
        auto it = presses.find(touch.fingerId);
        if (it == presses.end()) continue;
        Component* handler = it->second.handler.Get();
        if (!handler) continue;
        if (touch.phase == TouchPhase::Moved) {
            call(*handler, "OnPointerDrag", [&](PointerHandler& h) { h.OnPointerDrag(touch); });
        } else if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) {
            bool over =
                touch.phase == TouchPhase::Ended && HandlerFor(Raycast(touch.position)) == handler;
            it->second.handler.Reset();  // the touch still counts as the UI's this frame
            call(*handler, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(touch, over); });
        }
    }
}

}  // namespace engine
