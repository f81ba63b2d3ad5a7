// How values travel to and from JSON: scene files, event arguments and the
// automation commands all read and write fields through these codecs.
//
// Every codec has
//   static Json Write(const V&);
//   [[nodiscard]] static std::string Read(const Json&, V&, const ReadContext&);  // "" or what is
//   wrong
#pragma once

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace engine {

using Json = nlohmann::json;
class Prefab;

/// What a read needs to resolve references: objects by path, assets by path.
struct ReadContext {
    std::function<GameObject*(std::string_view path)> findObject;
    std::function<std::string(std::string_view path, std::shared_ptr<Prefab>& prefab)> loadPrefab;
};

/// The path of an object from its root ("Systems/LoadingScreen").
std::string PathOf(const GameObject& object);

template <class V, class Enable = void>
struct Codec;

/// Names for an enumeration: specialise with
///   static constexpr std::pair<E, const char*> values[] = {{E::None, "None"}, ...};
template <class E>
struct EnumNames;

template <class T>
class TypeInfo;

/// A plain record (such as saved settings) that lists its fields with
/// `static void Reflect(TypeInfo<T>&)`.
template <class T>
concept Record = !std::is_base_of_v<Component, T> && requires(TypeInfo<T> & t) {
    T::Reflect(t);
};

template <>
struct Codec<bool> {
    static Json Write(const bool& v) { return v; }
    [[nodiscard]] static std::string Read(const Json& j, bool& v, const ReadContext&) {
        if (!j.is_boolean()) return "expected true or false";
        v = j.get<bool>();
        return {};
    }
};

/// A float goes out as the shortest decimal that reads back as the same float
/// (0.7f prints as 0.7, not 0.699999988).
double ShortestDouble(float v);

namespace detail {
/// A JSON number as an error names it ("3000000000", "1e+300").
std::string NumberText(const Json& j);

/// Reads a number into N only when N holds it exactly (integers) or within
/// its range (floating point): no silent wrap, no undefined conversion.
template <class N>
std::string ReadNumber(const Json& j, N& v) {
    if (!j.is_number()) return "expected a number";
    using Limits = std::numeric_limits<N>;
    if constexpr (std::is_integral_v<N>) {
        auto outside = [&] {
            return NumberText(j) + " is outside the range " + std::to_string(Limits::min()) +
                   " to " + std::to_string(Limits::max());
        };
        if (j.is_number_unsigned()) {
            auto u = j.get<unsigned long long>();
            if (!std::in_range<N>(u)) return outside();
            v = static_cast<N>(u);
        } else if (j.is_number_integer()) {
            auto i = j.get<long long>();
            if (!std::in_range<N>(i)) return outside();
            v = static_cast<N>(i);
        } else {
            double d = j.get<double>();
            if (!std::isfinite(d) || d != std::trunc(d)) return "expected a whole number";
            // Both ends are powers of two (or 0), exact as doubles.
            if (d < static_cast<double>(Limits::min()) || d >= std::ldexp(1.0, Limits::digits))
                return outside();
            v = static_cast<N>(d);
        }
    } else {
        double d = j.get<double>();
        if (!std::isfinite(d) || std::abs(d) > static_cast<double>(Limits::max()))
            return NumberText(j) + " is too large for a " +
                   (sizeof(N) == sizeof(float) ? "float" : "number");
        v = static_cast<N>(d);
    }
    return {};
}
}  // namespace detail

template <class N>
requires(std::is_arithmetic_v<N> && !std::is_same_v<N, bool>) struct Codec<N> {
    static Json Write(const N& v) {
        if constexpr (std::is_same_v<N, float>)
            return ShortestDouble(v);
        else
            return v;
    }
    [[nodiscard]] static std::string Read(const Json& j, N& v, const ReadContext&) {
        // A refused value leaves the field as it was.
        N read = v;
        std::string e = detail::ReadNumber(j, read);
        if (e.empty()) v = read;
        return e;
    }
};

/// A JSON value as it stands: for read-only views a component builds as JSON
/// (a renderer's material values).
template <>
struct Codec<Json> {
    static Json Write(const Json& v) { return v; }
    [[nodiscard]] static std::string Read(const Json& j, Json& v, const ReadContext&) {
        v = j;
        return {};
    }
};

template <>
struct Codec<std::string> {
    static Json Write(const std::string& v) { return v; }
    [[nodiscard]] static std::string Read(const Json& j, std::string& v, const ReadContext&) {
        if (!j.is_string()) return "expected a string";
        v = j.get<std::string>();
        return {};
    }
};

namespace detail {
template <int N, class Vec>
[[nodiscard]] std::string ReadFloats(const Json& j, Vec& v) {
    if (!j.is_array() || j.size() != N)
        return "expected an array of " + std::to_string(N) + " numbers";
    for (int i = 0; i < N; ++i) {
        if (!j[i].is_number()) return "expected an array of " + std::to_string(N) + " numbers";
        if (std::string e = ReadNumber(j[i], v[i]); !e.empty())
            return "[" + std::to_string(i) + "]: " + e;
    }
    return {};
}
}  // namespace detail

template <int N>
struct Codec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static Json Write(const V& v) {
        Json a = Json::array();
        for (int i = 0; i < N; ++i)
            a.push_back(ShortestDouble(v[i]));
        return a;
    }
    [[nodiscard]] static std::string Read(const Json& j, V& v, const ReadContext&) {
        // A refused value leaves the field as it was.
        V read = v;
        std::string e = detail::ReadFloats<N>(j, read);
        if (e.empty()) v = read;
        return e;
    }
};

template <class E>
requires std::is_enum_v<E> && requires {
    EnumNames<E>::values;
}
struct Codec<E> {
    static Json Write(const E& v) {
        for (auto& [value, name] : EnumNames<E>::values)
            if (value == v) return name;
        return static_cast<long long>(v);
    }
    [[nodiscard]] static std::string Read(const Json& j, E& v, const ReadContext&) {
        if (j.is_string()) {
            for (auto& [value, name] : EnumNames<E>::values)
                if (j.get<std::string>() == name) {
                    v = value;
                    return {};
                }
            return "no such value '" + j.get<std::string>() + "'";
        }
        if (j.is_number_integer()) {
            for (auto& [value, name] : EnumNames<E>::values)
                if (static_cast<long long>(value) == j.get<long long>()) {
                    v = value;
                    return {};
                }
        }
        return "expected one of the value names";
    }
};

template <class V>
struct Codec<std::vector<V>> {
    static Json Write(const std::vector<V>& list) {
        Json a = Json::array();
        for (const V& v : list)
            a.push_back(Codec<V>::Write(v));
        return a;
    }
    [[nodiscard]] static std::string Read(const Json& j, std::vector<V>& list,
                                          const ReadContext& ctx) {
        if (!j.is_array()) return "expected an array";
        std::vector<V> out(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            std::string e = Codec<V>::Read(j[i], out[i], ctx);
            if (!e.empty()) return "[" + std::to_string(i) + "]: " + e;
        }
        list = std::move(out);
        return {};
    }
};

/// References to objects and components are written as object paths.
template <class T>
requires std::is_base_of_v<Object, T>
struct Codec<Ref<T>> {
    static Json Write(const Ref<T>& r) {
        T* t = r.Get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<T, GameObject>)
            return PathOf(*t);
        else
            return PathOf(t->gameObject());
    }
    [[nodiscard]] static std::string Read(const Json& j, Ref<T>& r, const ReadContext& ctx) {
        if (j.is_null()) {
            r.Reset();
            return {};
        }
        if (!j.is_string()) return "expected an object path or null";
        std::string path = j.get<std::string>();
        GameObject* o = ctx.findObject ? ctx.findObject(path) : nullptr;
        if (!o) return "no object at '" + path + "'";
        if constexpr (std::is_same_v<T, GameObject>) {
            r = Ref<GameObject>(o);
        } else {
            T* c = o->GetComponent<T>();
            if (!c) return "'" + path + "' has no such component";
            r = Ref<T>(c);
        }
        return {};
    }
};

}  // namespace engine
