// The UI's part of the frame: lays out the canvases, finds the topmost
// picture under each touch that begins and hands the touch to the control
// holding it, and says which touches the UI took (the look area leaves those
// alone). It hands the renderer the same pictures, in the same order, as a
// UiDrawList each frame.
#pragma once

#include <map>
#include <memory>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Callbacks.h"
#include "engine/core/Subsystem.h"
#include "engine/core/World.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Button;
class Image;
class Label;
struct Texture;

/// How a held button draws what it holds: points map to point * scale +
/// offset (a shrink about the button's centre) and colours darken by shade.
/// Only the drawing follows it; touches and layouts keep the laid-out rectangles.
struct UiPressLook {
    float scale = 1.0f;
    glm::vec2 offset{0.0f};
    float shade = 1.0f;

    ScreenRect Apply(const ScreenRect& r) const { return {r.min * scale + offset, r.size * scale}; }
    /// This look with a held button's own inside it (the button laid out at `rect`).
    UiPressLook Within(const ScreenRect& rect, float buttonScale, float buttonShade) const;
};

/// One picture or label to draw: the canvases in sorting order, each canvas's
/// elements in hierarchy order (later siblings and children over earlier ones).
struct UiQuad {
    ScreenRect rect;
    glm::vec4 color{
        1.0f};  ///< a picture's tint faded by its groups; a label's alpha: the fading alone
    std::shared_ptr<Texture> texture;  ///< null: a plain rectangle of the colour
    Image* image = nullptr;            ///< set for a picture
    const Label* label = nullptr;      ///< set for a label
    UiFrame frame;                     ///< where the element lays out (labels scale text by it)
    /// For a label: screen pixels per reference pixel of its text, the canvas's
    /// scale times the player's text size (ApplicationState::textScale).
    float textUnit = 1.0f;
    UiPressLook press;  ///< how a held button above it changes the drawing
};

/// The pictures and labels of every enabled canvas on an active object, bottom first.
void CollectUiQuads(std::vector<UiQuad>& out);
/// The same as the renderer draws them: pictures, and labels as blocks of text
/// (labels without text are left out).
void FillUiDrawList(UiDrawList& out);
/// What the renderer is handed for one picture or label.
UiDrawItem DrawItemFor(const UiQuad& quad);

class UiSystem : public Subsystem {
  public:
    explicit UiSystem(World& world);
    ~UiSystem() override;

    /// The engine's UI system, or nullptr.
    static UiSystem* Current();

    /// The topmost raycast-target picture at a screen point, or nullptr.
    GameObject* Raycast(glm::vec2 screenPoint) const;
    /// The control a touch beginning at this point would go to: the one on the
    /// topmost picture there or the nearest one above it; nullptr for none.
    Component* HandlerAt(glm::vec2 screenPoint) const;
    /// True while the touch with this finger id began over the UI.
    bool TookTouch(int fingerId) const;
    /// A scripted tap: a finger down at `at` on the next frame, lifted on the
    /// one after; whatever is on top then takes it. False when there is no input.
    bool QueueTap(glm::vec2 at);
    /// A scripted finger: down at `from` on the next frame, moved to `to` on
    /// the one after, lifted on the third. False when there is no input.
    bool QueueDrag(glm::vec2 from, glm::vec2 to);

    void BeginFrame() override;

    /// A finger went down on an interactable button, or its shortcut key pressed
    /// it: the moment to answer the press (a click, a buzz).
    Callbacks<Button&> buttonPressed;

  private:
    struct Press {
        Ref<Component> handler;  ///< the control that holds the touch (may be empty)
    };

    struct ScriptedDrag {
        int fingerId;
        glm::vec2 to;
        bool moved = false;
    };

    World& world;
    std::map<int, Press> presses;     ///< touches the UI took, by finger id
    std::vector<ScriptedDrag> drags;  ///< QueueDrag's fingers still to move or lift
};

}  // namespace engine
