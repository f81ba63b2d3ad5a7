// Base of everything the engine can destroy (game objects and components), and
// Ref<T>, the handle that tests false once its object has been destroyed.
#pragma once

#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

class Object;

/// Shared between an object and every Ref to it; cleared when the object dies.
struct LifeToken {
    Object* object = nullptr;
};

class Object {
  public:
    Object() : life(std::make_shared<LifeToken>(LifeToken{this})) {}
    virtual ~Object() { life->object = nullptr; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// The token that Refs watch. Public so that Ref can reach it.
    const std::shared_ptr<LifeToken>& Life() const { return life; }

  private:
    std::shared_ptr<LifeToken> life;
};

/// A reference to another object that becomes empty when that object is
/// destroyed (at the end of the frame in which Destroy was asked).
template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : token(object ? object->Life() : nullptr), ptr(object) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or nullptr once it is gone.
    T* Get() const { return token && token->object ? ptr : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    /// A destroyed object compares equal to an empty reference.
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

    void Reset() {
        token.reset();
        ptr = nullptr;
    }

  private:
    std::shared_ptr<LifeToken> token;
    T* ptr = nullptr;
};

}  // namespace engine
