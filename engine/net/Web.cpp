#include "engine/net/Web.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstdint>

namespace engine {

struct WebClient::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<WebRequest> request;
    size_t maxBodyBytes = 0;
    /// The body went past maxBodyBytes and the transfer was stopped.
    bool overLimit = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    // Keeps the body while it fits; a chunk that does not stops the transfer, so
    // a server can neither fill the memory nor hold the frame loop in a long read.
    static size_t Append(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const size_t n = size * count;
        std::string& body = t->request->body;
        if (n > t->maxBodyBytes - body.size()) {
            t->overLimit = true;
            return 0;
        }
        body.append(data, n);
        return n;
    }
};

namespace {

void InitCurlOnce() {
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    (void)ready;
}

}  // namespace

WebClient::WebClient() {
    InitCurlOnce();
    multi = curl_multi_init();
}

WebClient::~WebClient() {
    for (auto& t : transfers) {
        curl_multi_remove_handle(static_cast<CURLM*>(multi), t->easy);
        curl_easy_cleanup(t->easy);
    }
    transfers.clear();
    if (multi) curl_multi_cleanup(static_cast<CURLM*>(multi));
}

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url, size_t maxBodyBytes) {
    auto request = std::make_shared<WebRequest>();
    request->url = url;
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->maxBodyBytes = maxBodyBytes;
    t->easy = curl_easy_init();
    if (!multi || !t->easy) {
        request->error = "cannot start a web request";
        request->isDone = true;
        if (t->easy) curl_easy_cleanup(t->easy);
        return request;
    }
    curl_easy_setopt(t->easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(t->easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(t->easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(t->easy, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(t->easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(t->easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(t->easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(t->easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(t->easy, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    curl_easy_setopt(t->easy, CURLOPT_TIMEOUT, totalTimeoutSeconds);
    curl_easy_setopt(t->easy, CURLOPT_NOSIGNAL, 1L);
    // A declared length past the limit fails before any of the body comes (0 means no
    // limit to curl: the write callback alone refuses every byte then).
    if (maxBodyBytes > 0)
        curl_easy_setopt(t->easy, CURLOPT_MAXFILESIZE_LARGE,
                         static_cast<curl_off_t>(std::min<size_t>(maxBodyBytes, INT64_MAX)));
    curl_easy_setopt(t->easy, CURLOPT_WRITEFUNCTION, Transfer::Append);
    curl_easy_setopt(t->easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(t->easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl_easy_setopt(t->easy, CURLOPT_PRIVATE, t.get());
    curl_multi_add_handle(static_cast<CURLM*>(multi), t->easy);
    transfers.push_back(std::move(t));
    return request;
}

// The probe asks for a status and no content: an answer with a body (a captive
// portal's page, or a flood) is not the network it looks for.
std::shared_ptr<WebRequest> WebClient::Probe(const std::string& url) {
    return Get(url, 0);
}

void WebClient::Poll() {
    if (!multi || transfers.empty()) return;
    auto* m = static_cast<CURLM*>(multi);
    int running = 0;
    curl_multi_perform(m, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        if (!t) continue;
        WebRequest& r = *t->request;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.responseCode);
        if (t->overLimit || msg->data.result == CURLE_FILESIZE_EXCEEDED)
            r.error = "the answer is larger than " + std::to_string(t->maxBodyBytes) + " bytes";
        else if (msg->data.result != CURLE_OK)
            r.error = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(msg->data.result);
        else if (r.responseCode >= 400)
            r.error = "HTTP " + std::to_string(r.responseCode);
        r.isDone = true;
        curl_multi_remove_handle(m, t->easy);
        curl_easy_cleanup(t->easy);
        std::erase_if(transfers, [&](auto& p) { return p.get() == t; });
    }
}

}  // namespace engine
