// The web client against a server on 127.0.0.1: what it keeps of an answer's
// body, and answers longer than a request allows, which fail and are cut off.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "engine/net/WebClient.h"
#include "tests/support/LoopbackHttpServer.h"

namespace {
using engine::WebClient;
using engine::WebRequest;
using testing_support::LoopbackHttpServer;

// More than any loopback socket buffers hold, so a client that hangs up
// leaves most of it unsent.
constexpr size_t kFlood = 48u * 1024 * 1024;

// Polls until the request is done (bounded).
void Finish(WebClient& web, const WebRequest& request) {
    // With a sleep of 1 ms after each poll, the wait lasts at least 15 seconds before it gives up,
    // so a request that hangs fails the test instead of blocking it.
    for (int i = 0; i < 15000 && !request.isDone; ++i) {
        web.Poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A fatal assertion leaves only this helper; the caller carries on with its own checks.
    ASSERT_TRUE(request.isDone) << "the request never finished";
}

TEST(WebClient, KeepsTheBodyUpToTheRequestsLimitAndFailsPastIt) {
    struct Case {
        const char* name;
        std::string head;
        // What the server has to send, which may be less than the head declares: the two-gigabyte
        // case declares 2^31 bytes but has only kFlood.
        size_t bodyBytes;
        size_t limit;  // 0: the client's default
        bool ok;
    };
    // Ends right after the header's name, so each case can append its number.
    const std::string length = "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: ";
    // Without a Content-Length the body ends when the connection closes, so the client can only
    // notice the excess by counting what arrives.
    const std::string unsized = "HTTP/1.1 200 OK\r\nConnection: close";
    const size_t standard = WebClient::kDefaultMaxBodyBytes;
    // The limit itself is allowed: a body of exactly that size passes and one byte more fails.
    const Case cases[] = {
        {"a small body", length + "5", 5, 0, true},
        {"a body of exactly the default limit", length + std::to_string(standard), standard, 0,
         true},
        {"one byte past the default limit", length + std::to_string(standard + 1), standard + 1, 0,
         false},
        {"a declared length past the limit", length + std::to_string(kFlood), kFlood, 0, false},
        {"a declared length of two gigabytes", length + "2147483648", kFlood, 0, false},
        {"an undeclared length past the limit", unsized, kFlood, 0, false},
        {"a smaller limit of the request's own", length + "2048", 2048, 1024, false},
        {"a larger limit of the request's own", length + std::to_string(kFlood / 4), kFlood / 4,
         kFlood / 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server(c.head, c.bodyBytes);
        WebClient web;
        // A limit of 0 in the table selects the overload without a limit. Passing the 0 on would
        // ask for no body at all, as the next test shows.
        std::shared_ptr<WebRequest> request =
            c.limit ? web.Get(server.url(), c.limit) : web.Get(server.url());
        Finish(web, *request);
        const size_t limit = c.limit ? c.limit : standard;
        // This holds for refused answers too, so a failed request does not keep an oversized body.
        EXPECT_LE(request->body.size(), limit) << "never more is kept than the request allows";
        if (c.ok) {
            EXPECT_EQ(request->error, "");
            EXPECT_EQ(request->responseCode, 200);
            EXPECT_EQ(request->body.size(), c.bodyBytes);
        } else {
            EXPECT_NE(request->error.find("larger than " + std::to_string(limit) + " bytes"),
                      std::string::npos)
                << request->error;
            // Only the flood is large enough to tell. A short body can be sent completely before
            // the client hangs up, while half of kFlood, 24 MiB, leaves room for what the sockets
            // had already buffered.
            if (c.bodyBytes == kFlood) {
                EXPECT_LT(server.bodyBytesSent(), kFlood / 2)
                    << "the transfer stops instead of draining the answer";
            }
        }
    }
}

TEST(WebClient, ALimitOfZeroWantsNoBodyAtAll) {
    struct Case {
        const char* name;
        std::string head;
        size_t bodyBytes;
        bool ok;
    };
    // An empty body fits a limit of zero, whatever the status code; a single byte is already too
    // much.
    const Case cases[] = {
        {"no content", "HTTP/1.1 204 No Content\r\nConnection: close\r\nContent-Length: 0", 0,
         true},
        {"an empty 200", "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 0", 0, true},
        {"one byte", "HTTP/1.1 200 OK\r\nConnection: close\r\nContent-Length: 1", 1, false},
        {"a flood", "HTTP/1.1 200 OK\r\nConnection: close", kFlood, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackHttpServer server(c.head, c.bodyBytes);
        WebClient web;
        // An explicit 0 is a real limit here and does not fall back to the default.
        std::shared_ptr<WebRequest> request = web.Get(server.url(), 0);
        Finish(web, *request);
        EXPECT_EQ(request->body, "");
        // One comparison covers both ways: an error where none is due, and none where one is.
        EXPECT_EQ(request->error.empty(), c.ok) << request->error;
    }
}

}  // namespace
