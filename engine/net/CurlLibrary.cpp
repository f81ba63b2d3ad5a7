#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

namespace engine {
namespace {

struct Loaded {
    CurlLibrary api{};
    std::string error;
    bool ok = false;
};

template <class F>
[[nodiscard]] std::string Find(void* library, const char* name, F& out) {
    out = reinterpret_cast<F>(dlsym(library, name));
    return out ? std::string() : std::string("libcurl has no ") + name;
}

Loaded Open() {
    Loaded l;
    // The soname of libcurl's stable ABI; a plain name where a package ships
    // the library without one.
    void* library = nullptr;
    for (const char* name : {"libcurl.so.4", "libcurl.so"})
        if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL))) break;
    if (!library) {
        const char* why = dlerror();
        l.error = std::string("cannot open libcurl: ") + (why ? why : "not found");
        return l;
    }
    CurlLibrary& a = l.api;
    std::string& e = l.error;
    // The first entry point missing is the one named.
    for (const std::string& missing :
         {Find(library, "curl_global_init", a.globalInit),
          Find(library, "curl_multi_init", a.multiInit),
          Find(library, "curl_multi_cleanup", a.multiCleanup),
          Find(library, "curl_multi_add_handle", a.multiAddHandle),
          Find(library, "curl_multi_remove_handle", a.multiRemoveHandle),
          Find(library, "curl_multi_perform", a.multiPerform),
          Find(library, "curl_multi_info_read", a.multiInfoRead),
          Find(library, "curl_easy_init", a.easyInit),
          Find(library, "curl_easy_cleanup", a.easyCleanup),
          Find(library, "curl_easy_setopt", a.easySetopt),
          Find(library, "curl_easy_getinfo", a.easyGetinfo),
          Find(library, "curl_easy_strerror", a.easyStrerror)})
        if (e.empty()) e = missing;
    if (!e.empty()) return l;
    if (a.globalInit(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        e = "libcurl did not start";
        return l;
    }
    // Kept open for the rest of the run: transfers and their handles live on
    // until the client goes, and curl's global state cannot be undone safely.
    l.ok = true;
    return l;
}

}  // namespace

std::string Curl(const CurlLibrary*& api) {
    static const Loaded loaded = Open();
    api = loaded.ok ? &loaded.api : nullptr;
    return loaded.ok ? std::string() : loaded.error;
}

}  // namespace engine
