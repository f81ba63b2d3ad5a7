// A tiny HTTP server on 127.0.0.1 for web tests: it answers each request with a
// fixed head and then streams a given number of body bytes, noting how many the
// client took before it hung up. It stops by itself after a few seconds.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <string>
#include <thread>
#include <utility>

namespace testing_support {

class LoopbackHttpServer {
  public:
    /// `head`: the status line and headers, without the blank line that ends them.
    LoopbackHttpServer(std::string head, size_t bodyBytes, int connections = 1)
        : head(std::move(head)), bodyBytes(bodyBytes) {
        listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (listener < 0 || ::bind(listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener, 4) != 0 ||
            ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            ADD_FAILURE() << "cannot listen on 127.0.0.1";
            return;
        }
        port = ntohs(address.sin_port);
        worker = std::thread([this, connections] { Serve(connections); });
    }
    ~LoopbackHttpServer() {
        stop = true;
        if (worker.joinable()) worker.join();
        if (listener >= 0) ::close(listener);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    std::string url() const { return "http://127.0.0.1:" + std::to_string(port) + "/probe"; }
    /// Body bytes the kernel accepted for the client, over every connection.
    size_t bodyBytesSent() const { return sent; }
    /// Connections whose whole answer went out.
    int answered() const { return answeredCount; }

  private:
    void Serve(int connections) {
        using clock = std::chrono::steady_clock;
        const auto deadline = clock::now() + std::chrono::seconds(10);
        for (int served = 0; served < connections && !stop && clock::now() < deadline;) {
            pollfd ready{listener, POLLIN, 0};
            if (::poll(&ready, 1, 50) <= 0) continue;
            int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            ++served;
            ReadRequest(client);
            if (Answer(client, deadline)) ++answeredCount;
            ::close(client);
        }
    }

    static void ReadRequest(int client) {
        std::string request;
        char buf[1024];
        while (request.find("\r\n\r\n") == std::string::npos && request.size() < 8192) {
            pollfd readable{client, POLLIN, 0};
            if (::poll(&readable, 1, 2000) <= 0) return;
            ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
    }

    // False when the client went away (or time ran out) before the whole answer.
    bool Answer(int client, std::chrono::steady_clock::time_point deadline) {
        const std::string start = head + "\r\n\r\n";
        if (!SendAll(client, start.data(), start.size(), deadline)) return false;
        const std::string chunk(64 * 1024, 'x');
        for (size_t left = bodyBytes; left > 0;) {
            size_t n = std::min(left, chunk.size());
            if (!SendAll(client, chunk.data(), n, deadline)) return false;
            sent += n;
            left -= n;
        }
        return true;
    }

    bool SendAll(int client, const char* data, size_t size,
                 std::chrono::steady_clock::time_point deadline) {
        while (size > 0) {
            if (stop || std::chrono::steady_clock::now() >= deadline) return false;
            pollfd writable{client, POLLOUT, 0};
            if (::poll(&writable, 1, 50) <= 0) continue;
            ssize_t n = ::send(client, data, size, MSG_NOSIGNAL);
            if (n <= 0) return false;
            data += n;
            size -= static_cast<size_t>(n);
        }
        return true;
    }

    const std::string head;
    const size_t bodyBytes;
    int listener = -1;
    int port = 0;
    std::atomic<size_t> sent{0};
    std::atomic<int> answeredCount{0};
    std::atomic<bool> stop{false};
    std::thread worker;
};

}  // namespace testing_support
