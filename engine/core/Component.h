// Base of every behaviour placed on a game object. The engine calls the hooks
// at fixed moments of the frame; all of them are optional.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Object.h"

namespace engine {

class GameObject;
class Transform;
class Routine;
class Lifecycle;
class Collider;
struct Collision;
template <class T>
class TypeInfo;

class Component : public Object {
  public:
    ~Component() override;

    GameObject& gameObject() const { return *owner; }
    Transform& transform() const;

    bool enabled() const { return enabledFlag; }
    /// Enables or disables the component, calling OnEnable/OnDisable as needed.
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    /// The registered type name ("Transform", "GameManager").
    std::string_view TypeName() const;

    /// Starts a timed routine tied to this component: it stops when the
    /// component is destroyed or its object is deactivated.
    void StartCoroutine(Routine routine);
    void StopAllCoroutines();
    /// Calls the public operation of that name after `delay` seconds of scaled time.
    void Invoke(std::string_view operation, float delay);
    void CancelInvoke();

    template <class T>
    T* GetComponent() const;

  protected:
    Component() = default;

    // The per-frame hooks a type leaves as they are note so when first called,
    // and the frame stops calling them for that component (so an override
    // never calls these).
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() { LeftAsIs(kUpdate); }
    virtual void FixedUpdate() { LeftAsIs(kFixedUpdate); }
    virtual void LateUpdate() { LeftAsIs(kLateUpdate); }
    virtual void OnGUI() { LeftAsIs(kOnGUI); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    /// Physics: another body started touching one of this object's colliders.
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    /// Physics: a collider entered one of this object's trigger colliders.
    virtual void OnTriggerEnter(Collider& other) { (void)other; }

  private:
    friend class GameObject;
    friend class Lifecycle;
    friend class World;
    friend class RunnableList;

    // The per-frame hooks, as bits of emptyHooks.
    static constexpr std::uint8_t kFixedUpdate = 1, kUpdate = 2, kLateUpdate = 4, kOnGUI = 8;
    void LeftAsIs(std::uint8_t hook);

    GameObject* owner = nullptr;
    bool enabledFlag = true;
    bool awoken = false;
    bool started = false;
    bool enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool destroyMarked = false;
    std::uint8_t emptyHooks = 0;  // per-frame hooks found to be the ones above
};

}  // namespace engine
