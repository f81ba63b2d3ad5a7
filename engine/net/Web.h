// Simple web GETs on libcurl's multi interface, advanced once per frame on the
// main thread. Every request has a connect and a total timeout, verifies TLS and
// keeps at most a set number of body bytes: a longer answer is cut off and fails.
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
    /// Advances every transfer without blocking and completes those that ended.
    void Poll();
    size_t activeCount() const { return transfers.size(); }

    long connectTimeoutSeconds = 5;
    long totalTimeoutSeconds = 10;

  private:
    struct Transfer;
    void* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;
};

}  // namespace engine
