/*
 * Flattens the active canvases into one list of quads in drawing order, and uses that list for
 * both drawing and hit testing, so what shows on top is also what a finger meets first.
 * FillUiDrawList turns the quads into draw items for the renderer, while Raycast searches them
 * from the back. BeginFrame sends each touch to a control: the one found when the touch begins is
 * kept in presses and receives the later phases wherever the finger goes. Queued taps and drags
 * enter through the input system and so take the same route as real fingers.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/input/InputSystem.h"
#include "engine/render/gl/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/PointerHandler.h"

namespace engine {
namespace {

// Adds an object's own pictures and labels before its children, so children are drawn over their
// parent and later siblings over earlier ones. Alpha and press are passed by value: a group or
// held button affects its whole subtree but not its siblings. An inactive object ends the descent.
void CollectUnder(const GameObject& o, const UiFrame& parent, float alpha, float textScale,
                  UiPressLook press, std::vector<UiQuad>& out) {
    if (!o.activeSelf()) return;
    UiFrame frame = UiFrameIn(parent, o);
    // Nested groups multiply: 0.5 inside 0.5 leaves 0.25.
    if (const CanvasGroup* group = o.GetComponent<CanvasGroup>(); group && group->enabled())
        alpha *= group->alpha();
    // Worked out before the components are visited, so the button's own picture shrinks along with
    // its children.
    if (const Button* button = o.GetComponent<Button>();
        button && button->enabled() && button->ShowsPressed())
        press = press.Within(frame.rect, button->pressedScale, button->pressedShade);
    for (auto& c : o.components()) {
        if (!c->enabled()) continue;
        if (auto* image = dynamic_cast<Image*>(c.get())) {
            glm::vec4 color = image->color;
            color.a *= alpha;
            out.push_back({frame.rect, color, image->sprite, image, nullptr, frame, 1.0f, press});
        } else if (auto* label = dynamic_cast<const Label*>(c.get())) {
            // Only the alpha matters in this white; the label's own colours arrive with its runs
            // in DrawItemFor. A canvas scale of 2 and a text scale of 1.5 make each reference
            // pixel of text 3 screen pixels.
            out.push_back({frame.rect, glm::vec4(1, 1, 1, alpha), nullptr, nullptr, label, frame,
                           frame.scale * textScale, press});
        }
    }
    for (auto& child : o.children())
        CollectUnder(*child, frame, alpha, textScale, press, out);
}

glm::vec4 Shaded(glm::vec4 color, float shade) {
    return {glm::vec3(color) * shade, color.a};
}

/// Root canvases (no canvas above them) of the active objects, in scene order.
void FindCanvases(const GameObject& o, bool underCanvas, std::vector<const Canvas*>& out) {
    if (!o.activeSelf()) return;
    if (!underCanvas)
        if (const Canvas* c = o.GetComponent<Canvas>()) {
            // A disabled canvas hides its elements.
            if (c->enabled()) out.push_back(c);
            // Set even for a disabled canvas, so a canvas nested inside it is not mistaken for a
            // root and drawn.
            underCanvas = true;
        }
    for (auto& child : o.children())
        FindCanvases(*child, underCanvas, out);
}

/// The enabled control on the object or the nearest object above it.
Component* HandlerFor(GameObject* hit) {
    // A null hit gives null, which BeginFrame relies on when a finger lifts over nothing. A
    // disabled control is passed over and the search goes on upwards.
    for (GameObject* o = hit; o; o = o->parent())
        for (auto& c : o->components())
            if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return c.get();
    return nullptr;
}

}  // namespace

void CollectUiQuads(std::vector<UiQuad>& out) {
    out.clear();
    if (!World::HasCurrent()) return;
    std::vector<const Canvas*> canvases;
    for (auto* roots : World::Current().AllRootLists())
        for (auto& root : *roots)
            FindCanvases(*root, false, canvases);
    // The sort must be stable: canvases with equal sortingOrder keep their scene order.
    std::stable_sort(canvases.begin(), canvases.end(), [](const Canvas* a, const Canvas* b) {
        return a->sortingOrder < b->sortingOrder;
    });
    // A text size that is not a positive number would hide every label.
    float textScale = World::Current().app.textScale;
    // Written as a negated comparison so that NaN is caught too.
    if (!(textScale > 0.0f) || !std::isfinite(textScale)) textScale = 1.0f;
    for (const Canvas* c : canvases)
        CollectUnder(c->gameObject(), {}, 1.0f, textScale, {}, out);
}

UiPressLook UiPressLook::Within(const ScreenRect& rect, float buttonScale,
                                float buttonShade) const {
    // The button's own map shrinks about its centre c: p -> p * s + c * (1 - s);
    // this look then applies on top of it.
    const glm::vec2 c = rect.center();
    // With no outer look, a centre at 100 and a button scale of 0.9, the offset is 10: the point
    // 200 moves to 190 while 100 stays put.
    return {scale * buttonScale, offset + scale * c * (1.0f - buttonScale), shade * buttonShade};
}

void FillUiDrawList(UiDrawList& out) {
    std::vector<UiQuad> quads;
    CollectUiQuads(quads);
    out.items.clear();
    out.items.reserve(quads.size());
    // Labels without text give no item, so the list can be shorter than the quads.
    for (const UiQuad& q : quads)
        if (!q.label || !q.label->text.empty()) out.items.push_back(DrawItemFor(q));
}

UiDrawItem DrawItemFor(const UiQuad& q) {
    UiDrawItem item;
    const ScreenRect drawn = q.press.Apply(q.rect);
    item.min = drawn.min;
    item.size = drawn.size;
    item.color = Shaded(q.color, q.press.shade);
    item.texture = q.texture;
    if (!q.label) return item;
    const Label& label = *q.label;
    UiText& text = item.text.emplace();
    text.runs = label.Runs();
    text.alignment = label.alignment;
    // Text under a held button shrinks and darkens with it.
    text.unit = q.textUnit * q.press.scale;
    text.localScale = q.frame.localScale;
    if (const RectTransform* rt = label.GetComponent<RectTransform>()) text.pivot = rt->pivot;
    text.outlineColor = Shaded(label.outlineColor, q.press.shade);
    text.outlineWidth = label.outlineWidth;
    text.shadowColor = label.shadowColor;
    text.shadowDistance = label.shadowDistance;
    if (q.press.shade != 1.0f)
        for (TextRun& run : text.runs)
            run.style.color = Shaded(run.style.color, q.press.shade);
    return item;
}

// Hooks up the drawing only if a RenderSystem is already in the world at this point; the
// destructor removes the source again.
UiSystem::UiSystem(World& w) : world(w) {
    if (auto* renderer = world.Find<RenderSystem>()) renderer->SetUiSource(FillUiDrawList);
}

UiSystem::~UiSystem() {
    if (auto* renderer = world.Find<RenderSystem>()) renderer->SetUiSource(nullptr);
}

UiSystem* UiSystem::Current() {
    return World::HasCurrent() ? World::Current().Find<UiSystem>() : nullptr;
}

GameObject* UiSystem::Raycast(glm::vec2 screenPoint) const {
    std::vector<UiQuad> quads;
    CollectUiQuads(quads);
    // Runs from the last drawn to the first, so the topmost picture wins. Labels carry no image
    // and let touches through. The rectangle tested is the one before the press look, so a button
    // shrinking under a finger keeps its full touch area.
    for (auto it = quads.rbegin(); it != quads.rend(); ++it)
        if (it->image && it->image->raycastTarget && it->rect.Contains(screenPoint))
            return &it->image->gameObject();
    return nullptr;
}

Component* UiSystem::HandlerAt(glm::vec2 screenPoint) const {
    GameObject* hit = Raycast(screenPoint);
    return hit ? HandlerFor(hit) : nullptr;
}

// True for any touch with an entry in presses, including one with no control behind it. The entry
// outlasts the release until a later BeginFrame clears it.
bool UiSystem::TookTouch(int fingerId) const {
    return presses.count(fingerId) != 0;
}

bool UiSystem::QueueTap(glm::vec2 at) {
    InputSystem* input = InputSystem::Current();
    if (!input) return false;
    int id = input->FreeFingerId();
    input->InjectDown(id, at);
    input->InjectUp(id);
    return true;
}

bool UiSystem::QueueDrag(glm::vec2 from, glm::vec2 to) {
    InputSystem* input = InputSystem::Current();
    if (!input) return false;
    int id = input->FreeFingerId();
    input->InjectDown(id, from);
    // Only the press is queued here; BeginFrame adds the move on one pass and the release on the
    // next.
    drags.push_back({id, to});
    return true;
}

void UiSystem::BeginFrame() {
    const std::vector<Touch>& touches = Input::touches();
    // Presses whose touch has gone (ended last frame) are over.
    std::erase_if(presses, [&](const auto& entry) {
        // An entry survives only while its finger is listed in a phase other than Began, so a
        // finger id used again starts without its old control.
        return std::none_of(touches.begin(), touches.end(), [&](const Touch& t) {
            return t.fingerId == entry.first && t.phase != TouchPhase::Began;
        });
    });
    // Component and PointerHandler are separate bases of a control, so a dynamic_cast is needed to
    // cross between them. It succeeds because HandlerFor picks only components that pass the same
    // cast.
    auto call = [](Component& c, const char* hook, auto&& body) {
        Lifecycle::Guard(c, hook, [&] { body(dynamic_cast<PointerHandler&>(c)); });
    };
    for (const Touch& touch : touches) {
        if (touch.phase == TouchPhase::Began) {
            // A modal capture (an advert) takes the touch: nothing of the game behind gets it.
            if (Input::modalCaptured()) {
                // An entry without a control makes TookTouch report the touch as taken, while its
                // later phases reach nobody.
                presses[touch.fingerId] = {};
                continue;
            }
            GameObject* hit = Raycast(touch.position);
            // A touch that meets no picture gets no entry, so TookTouch stays false for it even if
            // it later slides onto a control.
            if (!hit) continue;
            Component* handler = HandlerFor(hit);
            // Stored before the call, so TookTouch is already true inside OnPointerDown. A picture
            // with no control above it still takes the touch.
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
            // Compares controls rather than pictures, so lifting over another picture inside the
            // same control still counts as over. A cancelled touch does not.
            bool over =
                touch.phase == TouchPhase::Ended && HandlerFor(Raycast(touch.position)) == handler;
            it->second.handler.Reset();  // the touch still counts as the UI's this frame
            call(*handler, "OnPointerUp", [&](PointerHandler& h) { h.OnPointerUp(touch, over); });
        }
    }
    // Scripted fingers take one step a frame, so each step is a frame's touch.
    if (InputSystem* input = InputSystem::Current())
        std::erase_if(drags, [&](ScriptedDrag& d) {
            // Runs after the touches were handled, so a move injected on this pass is not
            // dispatched by the loop above until a later one.
            if (!d.moved) {
                input->InjectMove(d.fingerId, d.to);
                d.moved = true;
                return false;
            }
            input->InjectUp(d.fingerId);
            return true;
        });
}

}  // namespace engine
