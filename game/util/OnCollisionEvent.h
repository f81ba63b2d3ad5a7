// Lets designers react to contact without code: when an object with the chosen
// tag collides with this object, or enters its trigger, the wired calls run.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/reflect/EventList.h"

namespace encore {

class OnCollisionEvent : public engine::Component {
  public:
    std::string tag;
    engine::EventList myEvent;

    /// Destroys this object after the frame's updates.
    void DestroySelf();

    static void Reflect(engine::TypeInfo<OnCollisionEvent>& t);

  protected:
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
};

}  // namespace encore
