/*
 * Describes engine types to the reflection registry: a static Reflect lists what can be read,
 * written or called by name, and RegisterEngineTypes ties component types to their names. A plain
 * value is bound by member pointer with Field; where a write must do more than store, Property
 * takes a getter and a setter. ReadOnly takes a getter alone, and Operation exposes a method. The
 * setters for collider geometry share one order: store the value, then call MarkShapeChanged.
 */
#include "engine/reflect/EngineTypes.h"

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/assets/Asset.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Transform.h"
#include "engine/model/MeshCodec.h"
#include "engine/model/Model.h"
#include "engine/model/Texture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Gui.h"
#include "engine/render/Light.h"
#include "engine/render/ModelInstance.h"
#include "engine/render/Renderers.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace engine {

void Transform::Reflect(TypeInfo<Transform>& t) {
    // The names without "local" are world values. They are reached through position() and
    // eulerAngles() with their setters, so a write is handled by Transform and not stored as it
    // comes.
    t.Field("localPosition", &Transform::localPosition)
        .Property(
            "localEulerAngles", [](const Transform& x) { return x.localEulerAngles(); },
            [](Transform& x, const glm::vec3& v) { x.SetLocalEulerAngles(v); })
        .Field("localScale", &Transform::localScale)
        .Property(
            "position", [](const Transform& x) { return x.position(); },
            [](Transform& x, const glm::vec3& v) { x.SetPosition(v); })
        .Property(
            "eulerAngles", [](const Transform& x) { return x.eulerAngles(); },
            [](Transform& x, const glm::vec3& v) { x.SetEulerAngles(v); });
}

void Renderer::Reflect(TypeInfo<Renderer>& t) {
    // The name in data is "materials" while the member is sharedMaterials. Renaming the member
    // leaves existing data readable; changing the string does not.
    t.Field("materials", &Renderer::sharedMaterials).Field("castOutline", &Renderer::castOutline);
}

void MeshRenderer::Reflect(TypeInfo<MeshRenderer>& t) {
    // Starts from Renderer's description, which holds the materials and castOutline, and adds only
    // the mesh, so a field meant for both kinds of renderer belongs in Renderer::Reflect.
    t.Base<Renderer>().Field("mesh", &MeshRenderer::mesh);
}

void SkinnedMeshRenderer::Reflect(TypeInfo<SkinnedMeshRenderer>& t) {
    // The mesh and bones come from the model that builds the renderer.
    t.Base<Renderer>()
        .ReadOnly("sharedMesh", [](const SkinnedMeshRenderer& r) { return r.sharedMesh; })
        .State("bones", &SkinnedMeshRenderer::bones);
}

void Camera::Reflect(TypeInfo<Camera>& t) {
    t.Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane);
}

void Light::Reflect(TypeInfo<Light>& t) {
    t.Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("ambientColor", &Light::ambientColor)
        .Field("skyColor", &Light::skyColor);
}

// GUIStyle and GuiRect have a description but no entry in RegisterEngineTypes, so they are not
// among the names registered there.
void GUIStyle::Reflect(TypeInfo<GUIStyle>& t) {
    t.Field("fontSize", &GUIStyle::fontSize)
        .Field("alignment", &GUIStyle::alignment)
        .Field("textColor", &GUIStyle::textColor);
}

void GuiRect::Reflect(TypeInfo<GuiRect>& t) {
    t.Field("x", &GuiRect::x)
        .Field("y", &GuiRect::y)
        .Field("width", &GuiRect::width)
        .Field("height", &GuiRect::height);
}

void AudioSource::Reflect(TypeInfo<AudioSource>& t) {
    // The clip and the two flags are plain members, but the volume goes through SetVolume.
    // Playback state can only be read: to change isPlaying, call the Play or Stop operation.
    t.Field("clip", &AudioSource::clip)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Property(
            "volume", [](const AudioSource& s) { return s.volume(); },
            [](AudioSource& s, float v) { s.SetVolume(v); })
        .ReadOnly("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
        .ReadOnly("time", [](const AudioSource& s) { return s.time(); })
        .Operation("Play", &AudioSource::Play)
        .Operation("Stop", &AudioSource::Stop);
}

void Canvas::Reflect(TypeInfo<Canvas>& t) {
    t.Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder);
}

void RectTransform::Reflect(TypeInfo<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .ReadOnly("screenRect", [](const RectTransform& r) {
            // Worked out from GetScreenRect at each read, with no setter; a rectangle is moved
            // through its anchors, pivot, position and size.
            ScreenRect s = r.GetScreenRect();
            // Packed as the min corner, then the size, not as two corners: a min of (10, 20) with
            // a size of 100 by 50 reads as (10, 20, 100, 50).
            return glm::vec4(s.min, s.size);
        });
}

void Image::Reflect(TypeInfo<Image>& t) {
    t.Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Field("raycastTarget", &Image::raycastTarget);
}

void Button::Reflect(TypeInfo<Button>& t) {
    // The pressed flag can be read but not written; a press made by name goes through the Press
    // operation.
    t.Field("onClick", &Button::onClick)
        .Field("interactable", &Button::interactable)
        .Field("shortcut", &Button::shortcut)
        .State("clickCount", &Button::clickCount)
        .ReadOnly("pressed", [](const Button& b) { return b.pressed; })
        .Operation("Press", &Button::Press);
}

void Joystick::Reflect(TypeInfo<Joystick>& t) {
    // The knob and dead zone are settings. The two axes and held are results with getters only, so
    // a stick cannot be pushed by writing them.
    t.Field("knob", &Joystick::knob)
        .Field("deadZone", &Joystick::deadZone)
        .ReadOnly("horizontal", [](const Joystick& j) { return j.Horizontal(); })
        .ReadOnly("vertical", [](const Joystick& j) { return j.Vertical(); })
        .ReadOnly("held", [](const Joystick& j) { return j.held(); });
}

void Slider::Reflect(TypeInfo<Slider>& t) {
    // The handlers themselves are data in onValueChangedCalls, while onValueChanged reads as a
    // mere count: three listeners added in code show as 3.
    t.Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Property(
            "value", [](const Slider& s) { return s.value(); },
            [](Slider& s, float v) {
                // As an inspector sets it: no listeners. Before the slider wakes
                // the range may not be read yet, so it is settled at Awake.
                if (std::isnan(v)) return;
                // A NaN has already returned, so the old value stays. An awake slider passes the
                // new value through ClampValue; one not yet awake keeps it raw, because clamping
                // against a default range could lose a value that the real range allows.
                s.currentValue = s.awake ? s.ClampValue(v) : v;
                // This path writes currentValue directly, so the handle and fill must be laid out
                // here as well.
                s.Layout();
            })
        .Field("handleRect", &Slider::handleRect)
        .Field("fillRect", &Slider::fillRect)
        .Field("interactable", &Slider::interactable)
        .Field("onValueChangedCalls", &Slider::onValueChangedCalls)
        .ReadOnly("onValueChanged",
                  [](const Slider& s) { return static_cast<int>(s.onValueChanged.size()); })
        .ReadOnly("normalizedValue", [](const Slider& s) { return s.normalizedValue(); })
        .ReadOnly("dragging", [](const Slider& s) { return s.dragging(); })
        .Operation("SetValue", &Slider::SetValue)
        .Operation("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

void Label::Reflect(TypeInfo<Label>& t) {
    // The text is bound to the member itself, so a write by that name does not run SetText, which
    // is offered as a separate operation. plainText is derived and has no setter.
    t.Field("text", &Label::text)
        .Field("fontSize", &Label::fontSize)
        .Field("color", &Label::color)
        .Field("alignment", &Label::alignment)
        .Field("richText", &Label::richText)
        .Field("outlineColor", &Label::outlineColor)
        .Field("outlineWidth", &Label::outlineWidth)
        .Field("shadowColor", &Label::shadowColor)
        .Field("shadowDistance", &Label::shadowDistance)
        .ReadOnly("plainText", [](const Label& l) { return l.plainText(); })
        .Operation("SetText", &Label::SetText);
}

void CanvasGroup::Reflect(TypeInfo<CanvasGroup>& t) {
    // Alpha has no member binding: reads call alpha() and writes call SetAlpha, so whatever
    // SetAlpha does also happens for values set by name.
    t.Property(
        "alpha", [](const CanvasGroup& g) { return g.alpha(); },
        [](CanvasGroup& g, float v) { g.SetAlpha(v); });
}

void Collider::Reflect(TypeInfo<Collider>& t) {
    // isTrigger is a bare field, so writing it does not mark the shape; moving the center does.
    t.Field("isTrigger", &Collider::isTrigger)
        .Property(
            "center", [](const Collider& c) { return c.center; },
            [](Collider& c, const glm::vec3& v) {
                c.center = v;
                // The assignment alone signals nothing. This call must accompany it, and comes
                // second so that whoever reacts to the mark finds the new center.
                c.MarkShapeChanged();
            });
}

void BoxCollider::Reflect(TypeInfo<BoxCollider>& t) {
    t.Base<Collider>().Property(
        "size", [](const BoxCollider& c) { return c.size; },
        [](BoxCollider& c, const glm::vec3& v) {
            // The size is stored as given, before the mark and without regard to the object's
            // scale.
            c.size = v;
            c.MarkShapeChanged();
        });
}

void SphereCollider::Reflect(TypeInfo<SphereCollider>& t) {
    t.Base<Collider>().Property(
        "radius", [](const SphereCollider& c) { return c.radius; },
        [](SphereCollider& c, float v) {
            // No range is applied here: SphereCollider::BuildShape takes care of a radius of zero
            // or less, by raising it to its minimum.
            c.radius = v;
            c.MarkShapeChanged();
        });
}

void CapsuleCollider::Reflect(TypeInfo<CapsuleCollider>& t) {
    // The three values are set one at a time, each with its own mark, so loading a whole capsule
    // marks it three times. A setter sees only its own value and must not count on the other two
    // having arrived.
    t.Base<Collider>()
        .Property(
            "radius", [](const CapsuleCollider& c) { return c.radius; },
            [](CapsuleCollider& c, float v) {
                c.radius = v;
                c.MarkShapeChanged();
            })
        .Property(
            "height", [](const CapsuleCollider& c) { return c.height; },
            [](CapsuleCollider& c, float v) {
                c.height = v;
                c.MarkShapeChanged();
            })
        .Property(
            "direction", [](const CapsuleCollider& c) { return c.direction; },
            [](CapsuleCollider& c, int v) {
                c.direction = v;
                c.MarkShapeChanged();
            });
}

void MeshCollider::Reflect(TypeInfo<MeshCollider>& t) {
    t.Base<Collider>().Property(
        "model", [](const MeshCollider& c) { return c.model; },
        [](MeshCollider& c, const std::string& v) {
            // The model is held as a string, so the setter only records which one is wanted and
            // marks the shape; it loads nothing itself.
            c.model = v;
            c.MarkShapeChanged();
        });
}

void Rigidbody::Reflect(TypeInfo<Rigidbody>& t) {
    // The settings are plain members, so writing one by name only stores it; no Rigidbody method
    // runs. The two velocities are different: their stored copies are private, and reads and
    // writes go through the methods. They are also the only properties in this file to pass a
    // trailing false to Property.
    t.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("isKinematic", &Rigidbody::isKinematic)
        .Field("freezeRotationX", &Rigidbody::freezeRotationX)
        .Field("freezeRotationY", &Rigidbody::freezeRotationY)
        .Field("freezeRotationZ", &Rigidbody::freezeRotationZ)
        .Property(
            "velocity", [](const Rigidbody& r) { return r.velocity(); },
            [](Rigidbody& r, const glm::vec3& v) { r.SetVelocity(v); }, false)
        .Property(
            "angularVelocity", [](const Rigidbody& r) { return r.angularVelocity(); },
            [](Rigidbody& r, const glm::vec3& v) { r.SetAngularVelocity(v); }, false);
}

// Binds each component type to the string it is known by. The string is separate from the C++
// name, so a class can be renamed without touching data as long as its string stays. A new
// component needs a line here besides its Reflect.
void RegisterEngineTypes() {
    TypeRegistry::Register<Transform>("Transform");
    // Renderer is registered ahead of the two renderers that build on it, and Collider likewise
    // ahead of its four shapes; keep a new derived type below its base.
    TypeRegistry::Register<Renderer>("Renderer");
    TypeRegistry::Register<MeshRenderer>("MeshRenderer");
    TypeRegistry::Register<SkinnedMeshRenderer>("SkinnedMeshRenderer");
    TypeRegistry::Register<Camera>("Camera");
    TypeRegistry::Register<Light>("Light");
    TypeRegistry::Register<AudioSource>("AudioSource");
    TypeRegistry::Register<ModelInstance>("ModelInstance");
    TypeRegistry::Register<Animator>("Animator");
    TypeRegistry::Register<Collider>("Collider");
    TypeRegistry::Register<BoxCollider>("BoxCollider");
    TypeRegistry::Register<SphereCollider>("SphereCollider");
    TypeRegistry::Register<CapsuleCollider>("CapsuleCollider");
    TypeRegistry::Register<MeshCollider>("MeshCollider");
    TypeRegistry::Register<Rigidbody>("Rigidbody");
    TypeRegistry::Register<Canvas>("Canvas");
    TypeRegistry::Register<RectTransform>("RectTransform");
    TypeRegistry::Register<Image>("Image");
    TypeRegistry::Register<Button>("Button");
    TypeRegistry::Register<Joystick>("Joystick");
    TypeRegistry::Register<CanvasGroup>("CanvasGroup");
    TypeRegistry::Register<Slider>("Slider");
    TypeRegistry::Register<Label>("Label");
}

}  // namespace engine
