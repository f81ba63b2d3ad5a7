// The reflection registry: every component type and record lists its fields
// (designer settings), its working state and its public operations once, in a
// static Reflect function. Scene files, event wiring, delayed calls and the
// automation commands all go through it.
//
//   void InteractButton::Reflect(TypeInfo<InteractButton>& t) {
//       t.Field("playButtonColor", &InteractButton::playButtonColor)
//        .State("pressCount", &InteractButton::pressCount)
//        .Operation("Interact", &InteractButton::Interact);
//   }
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <typeindex>
#include <vector>

#include "engine/reflect/Codec.h"

namespace engine {

struct FieldDesc {
    std::string name;
    bool designer = true;  ///< settable from scene files (working state is not)
    std::function<Json(const void* self)> get;
    /// Returns "" or what is wrong with the value.
    std::function<std::string(void* self, const Json& value, const ReadContext& ctx)> set;
};

struct OperationDesc {
    std::string name;
    bool takesArgument = false;
    /// Runs the operation; returns "" or what went wrong. `result` is null for
    /// operations that return nothing.
    std::function<std::string(void* self, const Json* argument, const ReadContext& ctx,
                              Json& result)>
        call;
};

struct TypeDesc {
    std::string name;
    std::type_index type = typeid(void);
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> create;  ///< empty for types a scene cannot add
    std::function<bool(const Component&)> isInstance;    ///< this type or one derived from it
    std::vector<FieldDesc> fields;
    std::vector<OperationDesc> operations;

    const FieldDesc* FindField(std::string_view n) const;
    const OperationDesc* FindOperation(std::string_view n) const;
};

/// Builds a TypeDesc. For components `self` pointers are Component*; for
/// records they point at the record itself.
template <class T>
class TypeInfo {
  public:
    explicit TypeInfo(TypeDesc& d) : desc(d) {}

    /// A designer setting: read and written by scene files and automation.
    template <class V>
    TypeInfo& Field(std::string name, V T::*member) {
        return Member(std::move(name), member, true);
    }
    /// Working state: readable and settable by automation, not by scene files.
    template <class V>
    TypeInfo& State(std::string name, V T::*member) {
        return Member(std::move(name), member, false);
    }
    /// A value reached through a getter and a setter (callables on T).
    template <class Get, class Set>
    TypeInfo& Property(std::string name, Get get, Set set, bool designer = true) {
        using V = std::decay_t<std::invoke_result_t<Get, const T&>>;
        FieldDesc f;
        f.name = std::move(name);
        f.designer = designer;
        f.get = [get](const void* p) { return Codec<V>::Write(get(Self(p))); };
        f.set = [get, set](void* p, const Json& j, const ReadContext& ctx) {
            V v = get(Self(p));
            std::string e = Codec<V>::Read(j, v, ctx);
            if (e.empty()) set(Self(p), v);
            return e;
        };
        desc.fields.push_back(std::move(f));
        return *this;
    }
    /// A value that can be read only (derived state).
    template <class Get>
    TypeInfo& ReadOnly(std::string name, Get get) {
        using V = std::decay_t<std::invoke_result_t<Get, const T&>>;
        FieldDesc f;
        f.name = std::move(name);
        f.designer = false;
        f.get = [get](const void* p) { return Codec<V>::Write(get(Self(p))); };
        f.set = [n = f.name](void*, const Json&, const ReadContext&) {
            return "'" + n + "' is read-only";
        };
        desc.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class... A>
    TypeInfo& Operation(std::string name, R (T::*fn)(A...)) {
        static_assert(sizeof...(A) <= 1, "operations take at most one argument");
        return AddOperation<R, A...>(std::move(name),
                                     [fn](T& t, auto&&... a) -> R { return (t.*fn)(a...); });
    }
    template <class R, class... A>
    TypeInfo& Operation(std::string name, R (T::*fn)(A...) const) {
        static_assert(sizeof...(A) <= 1, "operations take at most one argument");
        return AddOperation<R, A...>(std::move(name),
                                     [fn](T& t, auto&&... a) -> R { return (t.*fn)(a...); });
    }

    /// Takes over the fields and operations of a registered base type.
    template <class B>
    TypeInfo& Base();

  private:
    static T& Self(void* p) {
        if constexpr (std::is_base_of_v<Component, T>)
            return *static_cast<T*>(static_cast<Component*>(p));
        else
            return *static_cast<T*>(p);
    }
    static const T& Self(const void* p) { return Self(const_cast<void*>(p)); }

    template <class V>
    TypeInfo& Member(std::string name, V T::*member, bool designer) {
        FieldDesc f;
        f.name = std::move(name);
        f.designer = designer;
        f.get = [member](const void* p) { return Codec<V>::Write(Self(p).*member); };
        f.set = [member](void* p, const Json& j, const ReadContext& ctx) {
            return Codec<V>::Read(j, Self(p).*member, ctx);
        };
        desc.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class... A, class Fn>
    TypeInfo& AddOperation(std::string name, Fn fn) {
        OperationDesc op;
        op.name = std::move(name);
        op.takesArgument = sizeof...(A) == 1;
        op.call = [fn](void* p, const Json* arg, const ReadContext& ctx,
                       Json& result) -> std::string {
            T& self = Self(p);
            if constexpr (sizeof...(A) == 0) {
                (void)arg;
                (void)ctx;
                if constexpr (std::is_void_v<R>)
                    fn(self);
                else
                    result = Codec<std::decay_t<R>>::Write(fn(self));
            } else {
                using Arg = std::decay_t<std::tuple_element_t<0, std::tuple<A...>>>;
                if (!arg) return "needs an argument";
                Arg value{};
                std::string e = Codec<Arg>::Read(*arg, value, ctx);
                if (!e.empty()) return "argument: " + e;
                if constexpr (std::is_void_v<R>)
                    fn(self, value);
                else
                    result = Codec<std::decay_t<R>>::Write(fn(self, value));
            }
            return {};
        };
        desc.operations.push_back(std::move(op));
        return *this;
    }

    TypeDesc& desc;
};

class TypeRegistry {
  public:
    /// Registers a component type by name (once; later calls return the same).
    template <class T>
    static TypeDesc& Register(std::string name) {
        if (TypeDesc* existing = FindMutable(typeid(T))) return *existing;
        TypeDesc& d = Add(std::move(name), typeid(T));
        d.isComponent = std::is_base_of_v<Component, T>;
        if constexpr (std::is_base_of_v<Component, T> && std::is_default_constructible_v<T>)
            d.create = [] { return std::unique_ptr<Component>(new T()); };
        if constexpr (std::is_base_of_v<Component, T>) {
            d.isInstance = [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; };
            AddComponentBasics(d);
        }
        TypeInfo<T> info(d);
        T::Reflect(info);
        return d;
    }

    static const TypeDesc* Find(std::string_view name);
    static const TypeDesc* Find(std::type_index type);
    /// The first component of `object` that is of this type (or derives from it).
    static Component* FindComponent(const GameObject& object, const TypeDesc& type);

    /// Calls a public operation of `target` by name ("Interact"); returns "" or
    /// why it cannot.
    [[nodiscard]] static std::string CallOperation(Component& target, std::string_view operation,
                                                   const Json* argument, Json* result = nullptr);
    /// The context an operation's argument is read in (an argument may name an
    /// object by path). Scene installs the running game's; before that, paths
    /// name no object. The context must outlive every call.
    static void SetOperationContext(const ReadContext& ctx);

  private:
    static TypeDesc& Add(std::string name, std::type_index type);
    static TypeDesc* FindMutable(std::type_index type);
    static void AddComponentBasics(TypeDesc& d);
};

template <class T>
template <class B>
TypeInfo<T>& TypeInfo<T>::Base() {
    const TypeDesc* base = TypeRegistry::Find(typeid(B));
    if (!base) base = &TypeRegistry::Register<B>(typeid(B).name());
    for (const FieldDesc& f : base->fields)
        if (!desc.FindField(f.name)) desc.fields.push_back(f);
    for (const OperationDesc& op : base->operations)
        if (!desc.FindOperation(op.name)) desc.operations.push_back(op);
    return *this;
}

/// The description of a record type, built once.
template <Record T>
const TypeDesc& RecordDesc() {
    static const TypeDesc desc = [] {
        TypeDesc d;
        d.name = typeid(T).name();
        d.type = typeid(T);
        TypeInfo<T> info(d);
        T::Reflect(info);
        return d;
    }();
    return desc;
}

/// Records are written as JSON objects; a read may give only some fields.
template <Record T>
struct Codec<T> {
    static Json Write(const T& v) {
        Json o = Json::object();
        for (const FieldDesc& f : RecordDesc<T>().fields)
            o[f.name] = f.get(&v);
        return o;
    }
    [[nodiscard]] static std::string Read(const Json& j, T& v, const ReadContext& ctx) {
        if (!j.is_object()) return "expected an object";
        T copy = v;
        for (auto& [key, value] : j.items()) {
            const FieldDesc* f = RecordDesc<T>().FindField(key);
            if (!f) return "unknown field '" + key + "'";
            std::string e = f->set(&copy, value, ctx);
            if (!e.empty()) return key + ": " + e;
        }
        v = std::move(copy);
        return {};
    }
};

}  // namespace engine
