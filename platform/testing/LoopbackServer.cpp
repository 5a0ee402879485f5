/*
 * Runs an httplib server on a background thread and answers requests from scripts that a test sets
 * up. One handler serves all paths: it records the request, takes the matching script under the
 * mutex and works on a copy, so a slow answer holds up neither other requests nor the test. Delays
 * and paced bodies sleep on a condition variable that Stop() signals before it stops the library
 * and joins the thread. A drop without an answer shuts the socket down; a drop inside a body makes
 * the content provider fail.
 */
#include "platform/testing/LoopbackServer.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <list>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <httplib.h>

namespace korvan::testing {
namespace {

// Names of different length compare unequal, since std::equal gets both ends. The characters are
// taken as unsigned because std::tolower is undefined for negative values.
bool NameEquals(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
        return std::tolower(x) == std::tolower(y);
    });
}

// Joins the values of a repeated name in stored order: "1" and "2" give "1, 2". An absent name
// gives nullopt, while a name with an empty value gives an empty string.
std::optional<std::string> Find(const HeaderPairs& pairs, std::string_view name, bool ignoreCase) {
    std::optional<std::string> found;
    for (const auto& [key, value] : pairs) {
        if (ignoreCase ? !NameEquals(key, name) : key != name) continue;
        if (found)
            *found += ", " + value;
        else
            found = value;
    }
    return found;
}

// Returns the port in host byte order, or -1 for anything but IPv4, which matches no real port.
// The server binds to an IPv4 address, so its own connections pass.
int PortOf(const sockaddr_storage& address) {
    if (address.ss_family != AF_INET) return -1;
    return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
}

// The library gives handlers no access to their connection. The connection is found among this
// process's sockets by its two ports and shut down, so the client sees it closed without an answer.
void ShutDownConnection(int serverPort, int clientPort) {
    // Linux lists the process's open descriptors here, one entry named by number for each.
    DIR* fds = ::opendir("/proc/self/fd");
    if (!fds) return;
    while (dirent* entry = ::readdir(fds)) {
        char* end = nullptr;
        long fd = std::strtol(entry->d_name, &end, 10);
        // Skips "." and "..", which are not numbers, and the descriptor of this listing itself.
        if (end == entry->d_name || *end != '\0' || fd == ::dirfd(fds)) continue;
        sockaddr_storage local{}, peer{};
        socklen_t localLength = sizeof local, peerLength = sizeof peer;
        // Fails for descriptors that are not sockets; getpeername below then rules out listening
        // sockets, which have no peer.
        if (::getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
        if (::getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
        // A client in the same process has a socket with the same two ports the other way round,
        // so the order of the comparison picks the server's end. The socket is only shut down, not
        // closed: its descriptor still belongs to the library.
        if (PortOf(local) == serverPort && PortOf(peer) == clientPort) {
            ::shutdown(static_cast<int>(fd), SHUT_RDWR);
            break;
        }
    }
    ::closedir(fds);
}

}  // namespace

std::optional<std::string> RecordedRequest::Header(std::string_view name) const {
    return Find(Headers, name, true);
}

// Unlike header names, parameter names must match in case; repeated ones are joined in the same
// way.
std::optional<std::string> RecordedRequest::Param(std::string_view name) const {
    return Find(Params, name, false);
}

// The first part of that name wins; null when there is none. The pointer leads into Parts, so it
// must not outlive this record, which matters for records in the temporary copies Requests()
// returns.
const RecordedPart* RecordedRequest::Part(std::string_view name) const {
    for (const auto& part : Parts)
        if (part.Name == name) return &part;
    return nullptr;
}

// What one route does and how often it has done it. The stored script is guarded by the server's
// mutex; Serve() works on a copy.
struct LoopbackServer::Route::Script {
    LoopbackReply reply;
    std::chrono::milliseconds delay{0};
    size_t chunkBytes = 0;  // 0: the body at once
    std::chrono::milliseconds interval{0};
    bool drop = false;
    // Body bytes to send before the drop. Zero is a real setting, distinct from none, and sends no
    // body bytes.
    std::optional<size_t> dropAfter;
    bool endless = false;
    std::function<void(const RecordedRequest&, LoopbackReply&)> handler;
    std::optional<size_t> times;  // none: unlimited
    // Raised only in Take(), on the stored script rather than on the copy it hands out.
    size_t served = 0;
};

namespace {
// A wish rather than a guarantee: the kernel quietly lowers it to its own limit.
constexpr int kListenQueue = 1024;
}  // namespace

// State shared by the test's thread and the server's threads. It lives on the heap, so the
// pointers captured by the callbacks stay good until Stop() has joined the thread.
struct LoopbackServer::Impl {
    httplib::Server server;
    int listener = -1;  // the listening socket, owned by the server
    std::thread thread;
    // Guards `stopping`, `requests`, and `routes` with the scripts inside; the Route setters take
    // it too.
    mutable std::mutex mutex;
    std::condition_variable stopped;
    bool stopping = false;
    // Keyed by exact method and path, with scripts in the order of the On() calls. Each Route is
    // held by pointer so that the reference On() returned survives growth of the vector.
    std::map<std::pair<std::string, std::string>, std::vector<std::unique_ptr<Route>>> routes;
    std::vector<RecordedRequest> requests;

    // Sleeps unless the server stops first; false when it does.
    bool Wait(std::chrono::milliseconds duration) {
        // The mutex is released during the sleep, so other requests go on. The predicate covers
        // spurious wakeups as well as a stop that came before the wait began.
        std::unique_lock lock(mutex);
        return !stopped.wait_for(lock, duration, [&] { return stopping; });
    }

    static RecordedRequest Record(const httplib::Request& req) {
        RecordedRequest record;
        record.Method = req.method;
        record.Path = req.path;
        record.Target = req.target;
        // "/a?x=1&y=2" gives "x=1&y=2"; a target without "?" leaves the query empty.
        if (auto q = req.target.find('?'); q != std::string::npos) record.Query = req.target.substr(q + 1);
        for (const auto& [name, value] : req.headers) {
            // Connection details the library files among the headers.
            if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT")
                continue;
            record.Headers.emplace_back(name, value);
        }
        for (const auto& [name, value] : req.params) record.Params.emplace_back(name, value);
        record.Body = req.body;
        for (const auto& [name, file] : req.files)
            record.Parts.push_back({file.name, file.filename, file.content_type, file.content});
        return record;
    }

    // Picks the script for a request and counts it as served; nothing when the route is unknown.
    std::optional<Route::Script> Take(const std::string& method, const std::string& path) {
        // The caller must hold the mutex. HEAD turns to GET's scripts only when it has no route of
        // its own, and then uses up their counts.
        auto it = routes.find({method, path});
        if (it == routes.end() && method == "HEAD") it = routes.find({"GET", path});
        if (it == routes.end() || it->second.empty()) return std::nullopt;
        auto& scripts = it->second;
        for (size_t i = 0; i < scripts.size(); ++i) {
            auto& script = *scripts[i]->script_;
            bool last = i + 1 == scripts.size();
            // With Times(2) on the first of two scripts, requests one and two raise its count to
            // 2, and the third moves on to the second script. The last script ignores its own
            // limit.
            if (last || !script.times || script.served < *script.times) {
                ++script.served;
                // Copied while the lock is held, so later setter calls cannot change an answer
                // under way.
                return script;
            }
        }
        return std::nullopt;
    }

    void Serve(const httplib::Request& req, httplib::Response& res) {
        RecordedRequest record = Record(req);
        std::optional<Route::Script> script;
        {
            std::lock_guard lock(mutex);
            // Stored before the route is looked up and before anything is answered: unrouted
            // requests are recorded too, and a client that has its answer can already find its
            // request.
            requests.push_back(record);
            script = Take(req.method, req.path);
        }
        if (!script) {
            res.status = 404;
            res.set_content("no route for " + req.method + " " + req.path, "text/plain");
            return;
        }
        // A stop during the delay closes the connection instead of sending a late answer.
        if (script->delay.count() > 0 && !Wait(script->delay)) {
            ShutDownConnection(req.local_port, req.remote_port);
            return;
        }
        // Checked after the delay, so Delay() and Drop() combine; the handler does not run for a
        // dropped request.
        if (script->drop) {
            ShutDownConnection(req.local_port, req.remote_port);
            return;
        }

        LoopbackReply reply = script->reply;
        // Runs without the mutex, so it may call Requests() on the server. The function was copied
        // along with the script: state captured by value starts afresh for each request, and only
        // state held by reference or pointer carries over.
        if (script->handler) script->handler(record, reply);
        res.status = reply.Status;
        for (const auto& [name, value] : reply.Headers) res.set_header(name, value);

        // Comes before the other body modes, so SlowBody() and DropAfter() have no effect on an
        // endless body.
        if (script->endless) {
            // The body's text again and again, chunked, until the client or the server stops.
            auto piece = std::make_shared<std::string>(reply.Body.empty() ? std::string(16 * 1024, 'x') : reply.Body);
            // The library calls this after Serve() has returned, hence the shared ownership of the
            // text.
            res.set_chunked_content_provider(reply.ContentType, [this, piece](size_t, httplib::DataSink& sink) {
                {
                    std::lock_guard lock(mutex);
                    if (stopping) return false;
                }
                return sink.write(piece->data(), piece->size());
            });
            return;
        }
        std::optional<size_t> cut = script->dropAfter;
        if (!cut && script->chunkBytes == 0) {
            res.set_content(reply.Body, reply.ContentType);
            return;
        }
        auto body = std::make_shared<std::string>(std::move(reply.Body));
        // Without SlowBody() the part before a cut goes out in one piece.
        size_t chunk = script->chunkBytes == 0 ? body->size() : script->chunkBytes;
        auto interval = script->interval;
        // For a body of 100 bytes, a cut at 30 gives 30, and a cut at 500 gives 100, so the whole
        // body is sent.
        size_t limit = cut ? std::min(*cut, body->size()) : body->size();
        // Announces the whole body's length even when a cut is set, which lets the client notice
        // the missing bytes.
        res.set_content_provider(
            body->size(), reply.ContentType,
            [this, body, chunk, interval, limit](size_t offset, size_t, httplib::DataSink& sink) {
                if (offset >= limit) return false;  // the scripted drop
                // The first piece goes out without a wait: 10 bytes in chunks of 4 leave as 4, 4
                // and 2 with two waits between. A stop ends the body early.
                if (offset > 0 && interval.count() > 0 && !Wait(interval)) return false;
                size_t n = std::min(chunk, limit - offset);
                return sink.write(body->data() + offset, n);
            });
    }
};

LoopbackServer::Route::Route(LoopbackServer& server)
    : server_(server), script_(std::make_shared<Script>()) {}

// Replaces status, body and content type but keeps headers added earlier. Like the other setters
// it takes the mutex, because server threads may be copying the script.
LoopbackServer::Route& LoopbackServer::Route::Reply(int status, std::string body, std::string contentType) {
    std::lock_guard lock(server_.impl_->mutex);
    script_->reply.Status = status;
    script_->reply.Body = std::move(body);
    script_->reply.ContentType = std::move(contentType);
    return *this;
}

LoopbackServer::Route& LoopbackServer::Route::Header(std::string name, std::string value) {
    std::lock_guard lock(server_.impl_->mutex);
    script_->reply.Headers.emplace_back(std::move(name), std::move(value));
    return *this;
}

LoopbackServer::Route& LoopbackServer::Route::Delay(std::chrono::milliseconds delay) {
    std::lock_guard lock(server_.impl_->mutex);
    script_->delay = delay;
    return *this;
}

LoopbackServer::Route& LoopbackServer::Route::SlowBody(size_t chunkBytes, std::chrono::milliseconds interval) {
    // Zero is the script's mark for sending the body at once, so it cannot serve as a chunk size.
    if (chunkBytes == 0) throw std::invalid_argument("SlowBody needs a chunk of at least one byte");
    std::lock_guard lock(server_.impl_->mutex);
    script_->chunkBytes = chunkBytes;
    script_->interval = interval;
    return *this;
}

// Keeps the body and content type, and adds a further Location header on every call.
LoopbackServer::Route& LoopbackServer::Route::Redirect(std::string location, int status) {
    std::lock_guard lock(server_.impl_->mutex);
    script_->reply.Status = status;
    script_->reply.Headers.emplace_back("Location", std::move(location));
    return *this;
}

LoopbackServer::Route& LoopbackServer::Route::Drop() {
    std::lock_guard lock(server_.impl_->mutex);
    script_->drop = true;
    return *this;
}

LoopbackServer::Route& LoopbackServer::Route::DropAfter(size_t bodyBytes) {
    std::lock_guard lock(server_.impl_->mutex);
    script_->dropAfter = bodyBytes;
    return *this;
}

LoopbackServer::Route& LoopbackServer::Route::EndlessBody() {
    std::lock_guard lock(server_.impl_->mutex);
    script_->endless = true;
    return *this;
}

LoopbackServer::Route& LoopbackServer::Route::Handle(
    std::function<void(const RecordedRequest&, LoopbackReply&)> handler) {
    std::lock_guard lock(server_.impl_->mutex);
    script_->handler = std::move(handler);
    return *this;
}

// The limit applies to all requests the script has served so far, including those before this
// call.
LoopbackServer::Route& LoopbackServer::Route::Times(size_t count) {
    std::lock_guard lock(server_.impl_->mutex);
    script_->times = count;
    return *this;
}

LoopbackServer::LoopbackServer() : impl_(std::make_unique<Impl>()) {
    auto& server = impl_->server;
    server.set_keep_alive_max_count(1);
    auto serve = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) { impl->Serve(req, res); };
    server.Get(".*", serve);  // also serves HEAD
    server.Post(".*", serve);
    server.Put(".*", serve);
    server.Patch(".*", serve);
    server.Delete(".*", serve);
    server.Options(".*", serve);
    // This callback replaces the library's default, so the default options are applied by hand. It
    // must be set before the bind, which creates the socket, so that the descriptor is caught for
    // the second listen().
    server.set_socket_options([impl = impl_.get()](socket_t sock) {
        httplib::default_socket_options(sock);
        impl->listener = sock;
    });
    port_ = server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server: no free port on 127.0.0.1");
    // The library listens with a queue of 5, which drops connections (and makes clients wait for
    // their retry) when many connect at once; listening again on the socket only lengthens it.
    if (impl_->listener >= 0 && ::listen(impl_->listener, kListenQueue) != 0)
        throw std::runtime_error("loopback server: cannot lengthen the listen queue");
    impl_->thread = std::thread([impl = impl_.get()] { impl->server.listen_after_bind(); });
    // The library's stop() does nothing until its accept loop runs, so wait for that.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server.is_running()) {
        Stop();
        throw std::runtime_error("loopback server: did not start listening");
    }
}

LoopbackServer::~LoopbackServer() { Stop(); }

// The flag makes a repeated call return at once, such as the destructor's after an explicit
// Stop(). The lock is released before the join, because handlers still running need it to finish.
void LoopbackServer::Stop() {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->stopping) return;
        impl_->stopping = true;
    }
    impl_->stopped.notify_all();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

// The path is appended as it stands, so it should begin with "/" and be encoded already.
std::string LoopbackServer::Url(std::string_view path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

// The route is live from here on and answers 200 with an empty body until it is scripted. An
// earlier script for the same key without Times() keeps taking every request, so a new one is then
// not reached.
LoopbackServer::Route& LoopbackServer::On(std::string method, std::string path) {
    std::lock_guard lock(impl_->mutex);
    auto& scripts = impl_->routes[{std::move(method), std::move(path)}];
    // Route's constructor is private, which std::make_unique could not call.
    scripts.push_back(std::unique_ptr<Route>(new Route(*this)));
    return *scripts.back();
}

std::vector<RecordedRequest> LoopbackServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

// Matches the method as received: a HEAD request answered by GET's script is listed under "HEAD".
std::vector<RecordedRequest> LoopbackServer::Requests(std::string_view method, std::string_view path) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<RecordedRequest> matching;
    for (const auto& request : impl_->requests)
        if (request.Method == method && request.Path == path) matching.push_back(request);
    return matching;
}

std::string LoopbackServer::RefusedUrl(std::string_view path) {
    // Bind a free port and let it go again: nothing listens there afterwards.
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("loopback server: no socket for a refused address");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname then reads the choice back.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    int port = -1;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(fd);
    if (port <= 0) throw std::runtime_error("loopback server: no free port for a refused address");
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

}  // namespace korvan::testing
