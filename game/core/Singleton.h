// Base of the game's single-instance managers: the first live component of
// each manager type registers itself and is reached through Instance().
// A later one logs a line and stays in the scene, unregistered.
#pragma once

#include <string_view>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace encore {

/// The one line every manager type writes for a refused duplicate.
inline constexpr std::string_view kDuplicateInstanceLine =
    "Singleton: an instance of this manager is already registered; the new one stays unregistered";

/// Writes the line of a reader that found no instance of a manager type.
void LogMissingInstance(std::string_view reader, const std::type_info& manager);

template <class T>
class Singleton : public engine::Component {
  public:
    /// The registered instance, or nullptr when none is.
    static T* Instance() { return slot.Get(); }
    /// True while a live instance is registered.
    static bool HasInstance() { return static_cast<bool>(slot); }
    /// For readers of a manager: the instance, or nullptr after a log line
    /// saying who went without it, so that the reader can skip its work. With
    /// `warned`, a reader that asks every frame logs only the first time.
    static T* InstanceFor(std::string_view reader, bool* warned = nullptr) {
        T* instance = Instance();
        if (!instance && !(warned && *warned)) {
            LogMissingInstance(reader, typeid(T));
            if (warned) *warned = true;
        }
        return instance;
    }

  protected:
    /// Destruction step: clears the registration if it is this component.
    void OnDestroy() override {
        if (slot.Get() == static_cast<T*>(this)) slot.Reset();
    }
    /// Creation step: registers this component unless a live one already is.
    void Awake() override {
        if (slot) {
            engine::Log::Warning(kDuplicateInstanceLine);
            return;
        }
        slot = engine::Ref<T>(static_cast<T*>(this));
    }

  private:
    static inline engine::Ref<T> slot;
};

}  // namespace encore
