/*
 * Turns anchors, pivot, offset and size into screen pixels. UiFrameOf climbs the parents until it
 * meets a canvas or runs out of them, then UiFrameIn lays out one level at a time on the way back
 * down; code already descending the tree can call UiFrameIn directly. No result is stored, so each
 * query follows the current fields at the cost of walking the chain again.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"

namespace engine {

bool ScreenRect::Contains(glm::vec2 p) const {
    // A negative scale or size puts max() below min, so the corners are sorted before the
    // half-open test.
    glm::vec2 lo = glm::min(min, max()), hi = glm::max(min, max());
    return p.x >= lo.x && p.x < hi.x && p.y >= lo.y && p.y < hi.y;
}

UiFrame UiFrameOf(const GameObject& object) {
    // A canvas covers the screen, whatever else the object holds.
    if (object.GetComponent<Canvas>()) return UiFrameIn({}, object);
    UiFrame parent;
    if (const GameObject* up = object.parent())
        parent = UiFrameOf(*up);
    else
        parent.rect.size = ScreenSize();
    return UiFrameIn(parent, object);
}

UiFrame UiFrameIn(const UiFrame& parent, const GameObject& object) {
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        glm::vec2 screen = ScreenSize();
        return {{{0.0f, 0.0f}, screen}, canvas->ScaleFactor(screen), {1.0f, 1.0f}};
    }
    glm::vec2 own(object.transform().localScale);
    const RectTransform* rt = object.GetComponent<RectTransform>();
    // Without a RectTransform the object is transparent to layout: children see its parent's
    // rectangle, and only its scale is passed on.
    if (!rt) return {parent.rect, parent.scale, parent.localScale * own};

    const ScreenRect& p = parent.rect;
    // Offsets and sizes in reference pixels grow with the canvas and with the
    // scale of the objects above this one.
    glm::vec2 unit = parent.scale * parent.localScale;
    // Anchors 0 and 1 in a parent 800 wide, with sizeDelta -40 and unit 2, give 800 - 80 = 720; a
    // maxSize of 300 then caps that at 600.
    glm::vec2 size = (rt->anchorMax - rt->anchorMin) * p.size + rt->sizeDelta * unit;
    for (int axis = 0; axis < 2; ++axis)
        if (rt->maxSize[axis] > 0.0f)
            size[axis] = std::min(size[axis], rt->maxSize[axis] * unit[axis]);
    // The pivot picks the point between the anchors: anchors 0.2 and 0.6 with pivot 0.5 meet at
    // 0.4 of the parent.
    glm::vec2 anchorPoint =
        p.min + (rt->anchorMin + (rt->anchorMax - rt->anchorMin) * rt->pivot) * p.size;
    glm::vec2 pivotPoint = anchorPoint + rt->anchoredPosition * unit;
    // The object's own scale comes after the pivot point is fixed, so the element grows around it
    // and anchoredPosition is not scaled by it.
    size *= own;
    return {{pivotPoint - rt->pivot * size, size}, parent.scale, parent.localScale * own};
}

ScreenRect RectTransform::GetScreenRect() const {
    return UiFrameOf(gameObject()).rect;
}

bool RectTransform::RectangleContainsScreenPoint(glm::vec2 screenPoint) const {
    return GetScreenRect().Contains(screenPoint);
}

Canvas* RectTransform::canvas() const {
    for (const GameObject* o = &gameObject(); o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

void RectTransform::Reflect(TypeInfo<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("maxSize", &RectTransform::maxSize)
        .ReadOnly("screenRect", [](const RectTransform& r) {
            ScreenRect s = r.GetScreenRect();
            return glm::vec4(s.min, s.size);
        });
}

}  // namespace engine
