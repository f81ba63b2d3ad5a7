// std::from_chars and std::to_chars for float and double on every C++ library
// the game builds with. Older libc++ (Emscripten's, a phone's NDK of its age)
// has them for integers only; there fast_float parses and fmt prints the
// shortest text that reads back the same, as the standard's functions do.
#pragma once

#include <charconv>
#include <system_error>
#include <type_traits>

#if !defined(__cpp_lib_to_chars)
#include <fast_float/fast_float.h>
#include <fmt/format.h>
#endif

namespace engine {

template <class T>
std::from_chars_result FromChars(const char* first, const char* last, T& value) {
    static_assert(std::is_floating_point_v<T>);
#if defined(__cpp_lib_to_chars)
    return std::from_chars(first, last, value);
#else
    fast_float::from_chars_result r = fast_float::from_chars(first, last, value);
    return {r.ptr, r.ec};
#endif
}

template <class T>
std::to_chars_result ToChars(char* first, char* last, T value) {
    static_assert(std::is_floating_point_v<T>);
#if defined(__cpp_lib_to_chars)
    return std::to_chars(first, last, value);
#else
    const auto room = static_cast<size_t>(last - first);
    auto r = fmt::format_to_n(first, room, "{}", value);
    if (r.size > room) return {last, std::errc::value_too_large};
    return {r.out, std::errc()};
#endif
}

}  // namespace engine
