// The web page's WebClient: the browser's Fetch through Emscripten. The browser
// follows redirects and checks certificates itself; this keeps the frame-polled
// shape of the desktop client and its body limit.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cstring>

#include "engine/net/WebClient.h"

namespace engine {

// What the browser has answered so far. The fetch callbacks hold it too (through
// `self`), so a client that goes away before an answer leaves them nothing dangling.
struct WebClient::Transfer {
    std::shared_ptr<WebRequest> request;
    size_t maxBodyBytes = 0;
    std::shared_ptr<Transfer>* self = nullptr;
    bool finished = false;
    long status = 0;
    std::string error;
    std::string body;

    static Transfer& Of(emscripten_fetch_t* f) {
        return **static_cast<std::shared_ptr<Transfer>*>(f->userData);
    }

    // Ends the fetch: the browser's memory for it goes, and so does the callbacks' hold.
    static void Finish(emscripten_fetch_t* f, std::string error) {
        auto* holder = static_cast<std::shared_ptr<Transfer>*>(f->userData);
        Transfer& t = **holder;
        t.status = f->status;
        t.error = std::move(error);
        t.finished = true;
        emscripten_fetch_close(f);
        delete holder;
    }

    static void OnSuccess(emscripten_fetch_t* f) {
        Transfer& t = Of(f);
        if (f->numBytes > t.maxBodyBytes) {
            Finish(f, "the answer is larger than " + std::to_string(t.maxBodyBytes) + " bytes");
            return;
        }
        t.body.assign(f->data, static_cast<size_t>(f->numBytes));
        Finish(f, f->status >= 400 ? "HTTP " + std::to_string(f->status) : std::string());
    }

    static void OnError(emscripten_fetch_t* f) {
        if (f->status >= 400) {
            Finish(f, "HTTP " + std::to_string(f->status));
            return;
        }
        // Status 0: no answer the page may read (offline, refused, timed out, or
        // another site that does not allow this page).
        Finish(f, std::string("the browser could not fetch it") +
                      (f->statusText[0] ? std::string(" (") + f->statusText + ")" : std::string()));
    }

    // A body that grows past the limit stops the transfer at once, so a server
    // cannot fill the page's memory.
    static void OnProgress(emscripten_fetch_t* f) {
        Transfer& t = Of(f);
        const uint64_t seen = std::max<uint64_t>(f->totalBytes, f->dataOffset + f->numBytes);
        if (seen <= t.maxBodyBytes) return;
        // Closing alone leaves the browser's request running; abort it first.
        EM_ASM(
            {
                var xhr = Fetch.xhrs[$0 - 1];
                if (xhr) xhr.abort();
            },
            f->id);
        Finish(f, "the answer is larger than " + std::to_string(t.maxBodyBytes) + " bytes");
    }
};

WebClient::WebClient() = default;

// A fetch still under way keeps its own hold on its transfer and ends by itself.
WebClient::~WebClient() = default;

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url, size_t maxBodyBytes) {
    auto request = std::make_shared<WebRequest>();
    request->url = url;
    auto t = std::make_shared<Transfer>();
    t->request = request;
    t->maxBodyBytes = maxBodyBytes;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, totalTimeoutSeconds) * 1000);
    attr.onsuccess = Transfer::OnSuccess;
    attr.onerror = Transfer::OnError;
    attr.onprogress = Transfer::OnProgress;
    t->self = new std::shared_ptr<Transfer>(t);
    attr.userData = t->self;
    emscripten_fetch(&attr, url.c_str());
    transfers.push_back(std::move(t));
    return request;
}

std::shared_ptr<WebRequest> WebClient::Probe(const std::string&) {
    auto request = std::make_shared<WebRequest>();
    request->url = "navigator.onLine";
    auto t = std::make_shared<Transfer>();
    t->request = request;
    t->finished = true;
    if (!EM_ASM_INT({ return navigator.onLine ? 1 : 0; })) t->error = "the browser is offline";
    transfers.push_back(std::move(t));
    return request;
}

void WebClient::Poll() {
    std::erase_if(transfers, [](const std::shared_ptr<Transfer>& t) {
        if (!t->finished) return false;
        WebRequest& r = *t->request;
        r.responseCode = t->status;
        r.error = std::move(t->error);
        r.body = std::move(t->body);
        r.isDone = true;
        return true;
    });
}

}  // namespace engine
