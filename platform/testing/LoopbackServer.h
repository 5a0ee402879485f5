#pragma once
// A scriptable HTTP server on 127.0.0.1 for tests: answers per route (method and path), records
// every request, and can delay, trickle, redirect or drop.
//
//   LoopbackServer server;                                   // listening on a free port
//   server.On("GET", "/api/v2/spaces/x").Reply(200, json, "application/json");
//   server.On("POST", "/upload").Reply(500).Times(2);        // the first two calls fail,
//   server.On("POST", "/upload").Reply(200, "ok");           // later ones succeed
//   ... send requests to server.Url("/api/v2/spaces/x") ...
//   EXPECT_EQ(server.Requests("GET", "/api/v2/spaces/x").size(), 1u);
//
// Requests are served on the server's own threads; every member may be called from any thread.
// Each answer closes its connection, so stopping never waits for idle keep-alive connections.

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace korvan::testing {

using HeaderPairs = std::vector<std::pair<std::string, std::string>>;

// One part of a multipart/form-data request body.
struct RecordedPart {
    std::string Name;
    std::string FileName;
    std::string ContentType;
    std::string Content;
};

// A request as the server received it.
struct RecordedRequest {
    std::string Method;
    std::string Path;    // decoded, without the query
    std::string Query;   // as sent, without "?"
    std::string Target;  // path and query as sent
    HeaderPairs Headers;  // grouped by name in name order: the server library keeps no other order
    HeaderPairs Params;   // decoded query parameters
    std::string Body;     // empty for multipart bodies, whose parts are in Parts
    std::vector<RecordedPart> Parts;

    // Case-insensitive; several values joined by ", ".
    std::optional<std::string> Header(std::string_view name) const;
    std::optional<std::string> Param(std::string_view name) const;
    const RecordedPart* Part(std::string_view name) const;
};

// The answer a Handle() callback may change; it starts from the route's scripted reply.
struct LoopbackReply {
    int Status = 200;
    std::string Body;
    std::string ContentType = "text/plain";
    HeaderPairs Headers;
};

class LoopbackServer {
public:
    // The scripted behaviour of one route. Set up from the test; a reference stays valid for the
    // server's life.
    class Route {
    public:
        Route& Reply(int status, std::string body = {}, std::string contentType = "text/plain");
        Route& Header(std::string name, std::string value);
        // Waits before answering (cut short when the server stops).
        Route& Delay(std::chrono::milliseconds delay);
        // Sends the body with its full length announced, `chunkBytes` at a time, `interval` apart.
        Route& SlowBody(size_t chunkBytes, std::chrono::milliseconds interval);
        // Answers `status` with "Location: <location>" (a path or a full URL).
        Route& Redirect(std::string location, int status = 302);
        // Closes the connection without any answer.
        Route& Drop();
        // Sends the status, the headers with the body's full length and the first `bodyBytes` of
        // the body, then closes the connection.
        Route& DropAfter(size_t bodyBytes);
        // Sends the status and headers, then the reply's body over and over (16 KiB of "x" when
        // it is empty) in chunks without a length, until the client goes away or the server stops.
        Route& EndlessBody();
        // Lets `handler` shape the answer from the request; runs on a server thread.
        Route& Handle(std::function<void(const RecordedRequest&, LoopbackReply&)> handler);
        // This script serves `count` requests; then the route's next script (the next On() for the
        // same method and path) takes over. The last script serves all remaining requests.
        Route& Times(size_t count);

    private:
        friend class LoopbackServer;
        struct Script;
        explicit Route(LoopbackServer& server);
        LoopbackServer& server_;
        std::shared_ptr<Script> script_;
    };

    // Starts listening on 127.0.0.1 at a free port.
    LoopbackServer();
    // Stops: pending delays and slow bodies are cut short, then the server threads are joined.
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" followed by `path`.
    std::string Url(std::string_view path = "/") const;

    // A new script for `method` (upper case, e.g. "GET") and `path` (without query). Without any
    // script a request gets 404 "no route for <method> <path>"; HEAD falls back to GET's scripts.
    Route& On(std::string method, std::string path);

    std::vector<RecordedRequest> Requests() const;
    std::vector<RecordedRequest> Requests(std::string_view method, std::string_view path) const;

    void Stop();

    // A URL on 127.0.0.1 at a port with nothing listening, for refused connections.
    static std::string RefusedUrl(std::string_view path = "/");

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace korvan::testing
