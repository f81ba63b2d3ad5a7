// libcurl, opened the first time a web request is made rather than when the
// game starts: curl brings its TLS, HTTP/2, LDAP and Kerberos libraries with
// it, which cost every launch time and memory though most sessions never ask
// the network anything. Only Web.cpp calls it.
#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

/// The libcurl entry points the web client uses, looked up in the library.
struct CurlLibrary {
    CURLcode (*globalInit)(long flags);
    CURLM* (*multiInit)();
    CURLMcode (*multiCleanup)(CURLM* multi);
    CURLMcode (*multiAddHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*multiRemoveHandle)(CURLM* multi, CURL* easy);
    CURLMcode (*multiPerform)(CURLM* multi, int* running);
    CURLMsg* (*multiInfoRead)(CURLM* multi, int* left);
    CURL* (*easyInit)();
    void (*easyCleanup)(CURL* easy);
    CURLcode (*easySetopt)(CURL* easy, CURLoption option, ...);
    CURLcode (*easyGetinfo)(CURL* easy, CURLINFO info, ...);
    const char* (*easyStrerror)(CURLcode code);
};

/// libcurl, opened and initialised on the first call, into `api`; returns ""
/// or, on every call when it cannot be opened or lacks an entry point, why
/// (with a null `api`).
[[nodiscard]] std::string Curl(const CurlLibrary*& api);

}  // namespace engine
