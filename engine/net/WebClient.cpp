#include "engine/net/WebClient.h"

#include "engine/net/CurlLibrary.h"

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

// libcurl is opened by the first request (CurlLibrary.h): a client that is
// never asked for anything never loads it.
WebClient::WebClient() = default;

WebClient::~WebClient() {
    if (!multi) return;
    const CurlLibrary* api = nullptr;
    (void)Curl(api);  // open: the multi handle came from it
    const CurlLibrary& curl = *api;
    for (auto& t : transfers) {
        curl.multiRemoveHandle(static_cast<CURLM*>(multi), t->easy);
        curl.easyCleanup(t->easy);
    }
    transfers.clear();
    curl.multiCleanup(static_cast<CURLM*>(multi));
}

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url, size_t maxBodyBytes) {
    auto request = std::make_shared<WebRequest>();
    request->url = url;
    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->maxBodyBytes = maxBodyBytes;
    const CurlLibrary* api = nullptr;
    if (std::string why = Curl(api); !why.empty()) {
        request->error = "cannot start a web request (" + why + ")";
        request->isDone = true;
        return request;
    }
    const CurlLibrary& curl = *api;
    if (!multi) multi = curl.multiInit();
    t->easy = curl.easyInit();
    if (!multi || !t->easy) {
        request->error = "cannot start a web request";
        request->isDone = true;
        if (t->easy) curl.easyCleanup(t->easy);
        return request;
    }
    curl.easySetopt(t->easy, CURLOPT_URL, url.c_str());
    curl.easySetopt(t->easy, CURLOPT_HTTPGET, 1L);
    curl.easySetopt(t->easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.easySetopt(t->easy, CURLOPT_MAXREDIRS, 5L);
    curl.easySetopt(t->easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl.easySetopt(t->easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl.easySetopt(t->easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.easySetopt(t->easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.easySetopt(t->easy, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
    curl.easySetopt(t->easy, CURLOPT_TIMEOUT, totalTimeoutSeconds);
    curl.easySetopt(t->easy, CURLOPT_NOSIGNAL, 1L);
    // A declared length past the limit fails before any of the body comes (0 means no
    // limit to curl: the write callback alone refuses every byte then).
    if (maxBodyBytes > 0)
        curl.easySetopt(t->easy, CURLOPT_MAXFILESIZE_LARGE,
                        static_cast<curl_off_t>(std::min<size_t>(maxBodyBytes, INT64_MAX)));
    curl.easySetopt(t->easy, CURLOPT_WRITEFUNCTION, Transfer::Append);
    curl.easySetopt(t->easy, CURLOPT_WRITEDATA, t.get());
    curl.easySetopt(t->easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    curl.easySetopt(t->easy, CURLOPT_PRIVATE, t.get());
    curl.multiAddHandle(static_cast<CURLM*>(multi), t->easy);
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
    const CurlLibrary* api = nullptr;
    (void)Curl(api);  // open: the multi handle came from it
    const CurlLibrary& curl = *api;
    auto* m = static_cast<CURLM*>(multi);
    int running = 0;
    curl.multiPerform(m, &running);
    int left = 0;
    while (CURLMsg* msg = curl.multiInfoRead(m, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Transfer* t = nullptr;
        curl.easyGetinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        if (!t) continue;
        WebRequest& r = *t->request;
        curl.easyGetinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.responseCode);
        if (t->overLimit || msg->data.result == CURLE_FILESIZE_EXCEEDED)
            r.error = "the answer is larger than " + std::to_string(t->maxBodyBytes) + " bytes";
        else if (msg->data.result != CURLE_OK)
            r.error = t->errorBuffer[0] ? t->errorBuffer : curl.easyStrerror(msg->data.result);
        else if (r.responseCode >= 400)
            r.error = "HTTP " + std::to_string(r.responseCode);
        r.isDone = true;
        curl.multiRemoveHandle(m, t->easy);
        curl.easyCleanup(t->easy);
        std::erase_if(transfers, [&](auto& p) { return p.get() == t; });
    }
}

}  // namespace engine
