// Simple web GETs on libcurl's multi interface, advanced once per frame on the
// main thread. Every request has a connect and a total timeout and verifies TLS.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

struct WebRequest {
    std::string url;
    bool isDone = false;
    /// Empty on success; otherwise what failed (a transport error or an HTTP status of 400 or
    /// more).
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

    /// Starts a GET; the request completes during a later Poll.
    std::shared_ptr<WebRequest> Get(const std::string& url);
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
