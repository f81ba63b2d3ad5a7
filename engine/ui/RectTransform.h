// Where a UI element sits: anchors in its parent's rectangle, a pivot, an
// offset and a size in reference pixels. Its screen rectangle follows the
// canvas scale, the parents' rectangles and the object's own scale (around
// the pivot, so a scale tween grows the element in place).
#pragma once

#include <glm/vec2.hpp>

#include "engine/core/Component.h"

namespace engine {

class Canvas;

/// A rectangle in screen pixels, origin bottom-left, y up.
struct ScreenRect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};

    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    /// Half-open: the left and bottom edges are inside, the right and top are not.
    bool Contains(glm::vec2 point) const;
};

class RectTransform : public Component {
  public:
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    /// Above 0 on an axis: the most the element grows to on it, in reference
    /// pixels, so a panel stretched across a narrow screen stops at a
    /// comfortable size on a wide one (it shrinks around its pivot).
    glm::vec2 maxSize{0.0f};

    /// The element's rectangle on the screen in pixels. Outside a canvas the
    /// parent is the whole screen at scale 1.
    ScreenRect GetScreenRect() const;
    bool RectangleContainsScreenPoint(glm::vec2 screenPoint) const;
    /// The canvas this element belongs to (the nearest one above it), or nullptr.
    Canvas* canvas() const;

    static void Reflect(TypeInfo<RectTransform>& t);
};

/// The rectangle a child of `object` lays out in, and the scale from
/// reference pixels to screen pixels that applies there.
struct UiFrame {
    ScreenRect rect;
    float scale = 1.0f;
    glm::vec2 localScale{1.0f};  ///< the objects' own scales multiplied down the hierarchy
};
UiFrame UiFrameOf(const GameObject& object);
/// The same, given the frame of the object's parent.
UiFrame UiFrameIn(const UiFrame& parent, const GameObject& object);

}  // namespace engine
