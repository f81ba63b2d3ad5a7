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
bool Find(void* library, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(dlsym(library, name));
    if (!out) error = std::string("libcurl has no ") + name;
    return out != nullptr;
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
    bool found = Find(library, "curl_global_init", a.globalInit, e) &&
                 Find(library, "curl_multi_init", a.multiInit, e) &&
                 Find(library, "curl_multi_cleanup", a.multiCleanup, e) &&
                 Find(library, "curl_multi_add_handle", a.multiAddHandle, e) &&
                 Find(library, "curl_multi_remove_handle", a.multiRemoveHandle, e) &&
                 Find(library, "curl_multi_perform", a.multiPerform, e) &&
                 Find(library, "curl_multi_info_read", a.multiInfoRead, e) &&
                 Find(library, "curl_easy_init", a.easyInit, e) &&
                 Find(library, "curl_easy_cleanup", a.easyCleanup, e) &&
                 Find(library, "curl_easy_setopt", a.easySetopt, e) &&
                 Find(library, "curl_easy_getinfo", a.easyGetinfo, e) &&
                 Find(library, "curl_easy_strerror", a.easyStrerror, e);
    if (!found) return l;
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

const CurlLibrary* Curl(std::string& error) {
    static const Loaded loaded = Open();
    if (!loaded.ok) {
        error = loaded.error;
        return nullptr;
    }
    return &loaded.api;
}

}  // namespace engine
