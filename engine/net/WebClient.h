// Simple web GETs, advanced once per frame on the main thread: libcurl's multi
// interface on the desktop (Web.cpp), the browser's Fetch in a web page
// (WebFetch.cpp). Every request has a total timeout (and a connect timeout on
// the desktop, which also verifies TLS itself) and keeps at most a set number
// of body bytes: a longer answer is cut off and fails.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct WebRequest {
    std::string url;
    bool isDone = false;
    /// Empty on success; otherwise what failed (a transport error, an HTTP status of 400 or
    /// more, or a body longer than the request allows).
    std::string error;
    long responseCode = 0;
    std::string body;
};

class WebClient {
  public:
    WebClient();
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    /// What a request keeps of a body unless it asks for another limit.
    static constexpr size_t kDefaultMaxBodyBytes = 64 * 1024;

    /// Starts a GET; the request completes during a later Poll. A body longer than
    /// `maxBodyBytes` (0: no body at all) stops the transfer and fails the request.
    std::shared_ptr<WebRequest> Get(const std::string& url,
                                    size_t maxBodyBytes = kDefaultMaxBodyBytes);
    /// Asks whether the network is reachable: a GET of `url` with no body on the
    /// desktop; in a web page the browser's own online state (a GET to another
    /// site is blocked there unless that site allows this page). Completes during
    /// a later Poll, without error when online.
    std::shared_ptr<WebRequest> Probe(const std::string& url);
    /// Advances every transfer without blocking and completes those that ended.
    void Poll();
    size_t activeCount() const { return transfers.size(); }

    long connectTimeoutSeconds = 5;
    long totalTimeoutSeconds = 10;

  private:
    struct Transfer;
#ifndef __EMSCRIPTEN__
    void* multi = nullptr;  ///< libcurl's multi handle
#endif
    std::vector<std::shared_ptr<Transfer>> transfers;
};

}  // namespace engine
