#include "platform/web/detail/Transfer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <system_error>
#include <unordered_map>
#include <utility>
#include <vector>

#include <curl/curl.h>
#include <fmt/format.h>

#include "platform/engine/Log.h"
#include "platform/engine/Processors.h"
#include "platform/web/WebRequest.h"

namespace korvan::web::detail {

class Transfer {
public:
    explicit Transfer(TransferOptions options) : options(std::move(options)) {}
    ~Transfer() { Release(); }

    // Frees what is left of the curl handle and closes the files; worker thread (or the last owner).
    void Release() {
        if (easy) curl_easy_cleanup(easy);
        easy = nullptr;
        if (headerList) curl_slist_free_all(headerList);
        headerList = nullptr;
        if (sinkFd >= 0) ::close(sinkFd);
        sinkFd = -1;
        if (bodyFd >= 0) ::close(bodyFd);
        bodyFd = -1;
    }

    const TransferOptions options;

    // Written by curl's progress callback, read by the request's thread.
    std::atomic<int64_t> uploadNow{0}, uploadTotal{0}, downloadNow{0}, downloadTotal{0};

    // Hand-over of the end of the transfer.
    std::mutex mutex;
    std::condition_variable ended;
    bool finished = false;
    // Set with `finished`, so that the request's thread polls a running transfer without taking the lock.
    std::atomic<bool> hasEnded{false};
    std::optional<TransferOutcome> outcome;

    // Worker thread only.
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    int sinkFd = -1;
    bool sinkIsRegularFile = false;
    int bodyFd = -1;
    int64_t bodyLength = 0;
    int64_t bodyPosition = 0;  // memory body
    std::string localError;    // a failure of our own file handling, which wins over curl's text
    std::string statusLine;
    HeaderList responseHeaders;
    bool bodyStarted = false;
    bool keepWholeBody = true;  // false for the body of an error answer, of which only the start is kept
    std::string received;
};

namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

std::string WriteFailure(int error) { return fmt::format("Unable to write data: {}", ErrnoText(error)); }

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && text.substr(0, prefix.size()) == prefix;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' ||
                             text.back() == '\n'))
        text.remove_suffix(1);
    return text;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    std::string_view line(data, size * count);
    bool continuation = !line.empty() && (line.front() == ' ' || line.front() == '\t');
    line = Trim(line);
    if (StartsWith(line, "HTTP/")) {
        // A new answer (after a redirect or an interim 1xx) replaces the headers seen so far.
        t.statusLine = std::string(line);
        t.responseHeaders.clear();
    } else if (continuation && !t.responseHeaders.empty() && !line.empty()) {
        t.responseHeaders.back().second += " ";
        t.responseHeaders.back().second += line;
    } else if (auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
        t.responseHeaders.emplace_back(std::string(Trim(line.substr(0, colon))),
                                       std::string(Trim(line.substr(colon + 1))));
    }
    return size * count;
}

// Held back from a single reservation when the answer announces more and no limit is set.
constexpr int64_t kLargestReservation = 64 * 1024 * 1024;

void RefuseOversizedBody(Transfer& t) {
    t.localError = fmt::format("The answer is larger than the limit of {} bytes", t.options.maxBodyBytes);
    t.received = std::string();
}

// At the first bytes of a body in memory: a success is kept whole (up to the limit, which an
// announced length may already break), an error answer only as far as its error record needs.
void StartMemoryBody(Transfer& t) {
    t.bodyStarted = true;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.keepWholeBody = status == 0 || (status >= 200 && status <= 299);  // file:// has no status
    curl_off_t length = -1;
    curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (length <= 0) return;
    const int64_t limit = t.options.maxBodyBytes;
    if (t.keepWholeBody && limit > 0 && length > limit) return RefuseOversizedBody(t);
    int64_t reserve = t.keepWholeBody ? std::min<int64_t>(length, limit > 0 ? limit : kLargestReservation)
                                      : std::min<int64_t>(length, kFailedBodyKeptBytes);
    t.received.reserve(static_cast<size_t>(reserve));
}

size_t OnWrite(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t total = size * count;
    switch (t.options.sink) {
        case TransferOptions::Sink::None:
            return total;
        case TransferOptions::Sink::Memory: {
            if (!t.bodyStarted) StartMemoryBody(t);
            if (!t.localError.empty()) return 0;  // makes curl stop with a write error
            if (!t.keepWholeBody) {
                size_t room = kFailedBodyKeptBytes - std::min(t.received.size(), kFailedBodyKeptBytes);
                t.received.append(data, std::min(room, total));
                return total;  // read on, so that the answer still ends as the error it is
            }
            const int64_t limit = t.options.maxBodyBytes;
            if (limit > 0 && static_cast<int64_t>(t.received.size() + total) > limit) {
                RefuseOversizedBody(t);
                return 0;
            }
            t.received.append(data, total);
            return total;
        }
        case TransferOptions::Sink::File: {
            size_t done = 0;
            while (done < total) {
                ssize_t written = ::write(t.sinkFd, data + done, total - done);
                if (written < 0) {
                    if (errno == EINTR) continue;
                    t.localError = WriteFailure(errno);
                    return 0;  // makes curl stop with a write error
                }
                done += static_cast<size_t>(written);
            }
            return total;
        }
    }
    return total;
}

size_t OnRead(char* buffer, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    size_t capacity = size * count;
    if (t.options.body == TransferOptions::Body::Memory) {
        const Bytes& data = *t.options.bodyData;
        size_t n = std::min(capacity, data.size() - static_cast<size_t>(t.bodyPosition));
        std::memcpy(buffer, data.data() + t.bodyPosition, n);
        t.bodyPosition += static_cast<int64_t>(n);
        return n;
    }
    for (;;) {
        ssize_t n = ::read(t.bodyFd, buffer, capacity);
        if (n >= 0) return static_cast<size_t>(n);
        if (errno == EINTR) continue;
        t.localError = fmt::format("Unable to read file '{}': {}", t.options.bodyPath, ErrnoText(errno));
        return CURL_READFUNC_ABORT;
    }
}

// Curl rewinds the body when it has to send it again (a 307 redirect, a reused dead connection).
int OnSeek(void* user, curl_off_t offset, int origin) {
    auto& t = *static_cast<Transfer*>(user);
    if (origin != SEEK_SET || offset < 0 || offset > t.bodyLength) return CURL_SEEKFUNC_CANTSEEK;
    if (t.options.body == TransferOptions::Body::Memory) {
        t.bodyPosition = offset;
        return CURL_SEEKFUNC_OK;
    }
    return ::lseek(t.bodyFd, offset, SEEK_SET) < 0 ? CURL_SEEKFUNC_FAIL : CURL_SEEKFUNC_OK;
}

int OnProgress(void* user, curl_off_t downloadTotal, curl_off_t downloadNow, curl_off_t uploadTotal,
               curl_off_t uploadNow) {
    auto& t = *static_cast<Transfer*>(user);
    t.downloadTotal = downloadTotal;
    t.downloadNow = downloadNow;
    t.uploadTotal = uploadTotal;
    t.uploadNow = uploadNow;
    return 0;
}

bool IsBodyMethod(const std::string& method) {
    return method == "POST" || method == "PUT" || method == "PATCH";
}

WebRequestResult ResultOf(CURLcode code) {
    switch (code) {
        case CURLE_WRITE_ERROR:
        case CURLE_READ_ERROR:
        case CURLE_ABORTED_BY_CALLBACK:
        case CURLE_BAD_CONTENT_ENCODING:
        case CURLE_FILESIZE_EXCEEDED:
        case CURLE_OUT_OF_MEMORY:
            return WebRequestResult::DataProcessingError;
        case CURLE_TOO_MANY_REDIRECTS:
            return WebRequestResult::ProtocolError;
        default:
            return WebRequestResult::ConnectionError;
    }
}

// Whether the transfer got as far as a connection, so that the server may have seen the request.
bool MadeConnection(CURL* easy, CURLcode code, long status) {
    if (status != 0) return true;
    switch (code) {
        case CURLE_COULDNT_RESOLVE_PROXY:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_CONNECT:
            return false;
        default:
            break;
    }
    curl_off_t connectTime = 0;
    curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime);
    long requestSize = 0;
    curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestSize);
    return connectTime > 0 || requestSize > 0;
}

// The scheme of a redirect target that curl would not follow (only http and https are), or none
// when the transfer did not end that way.
std::optional<std::string> RefusedRedirectScheme(CURL* easy, CURLcode code, long status, const HeaderList& headers) {
    if (code != CURLE_UNSUPPORTED_PROTOCOL || status < 300 || status > 399) return std::nullopt;
    std::string target;
    char* redirect = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &redirect) == CURLE_OK && redirect) target = redirect;
    if (target.empty()) target = FindHeader(headers, "Location").value_or("");
    auto colon = target.find(':');
    if (colon == std::string::npos || colon == 0) return std::string("(unknown)");
    std::string scheme = target.substr(0, colon);
    for (char& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

// Makes the outcome the transfer's and wakes whoever waits for its end, unless it has already
// ended (aborted while its body was being decoded); any thread.
void Publish(Transfer& t, TransferOutcome outcome) {
    std::lock_guard lock(t.mutex);
    if (t.finished) return;
    t.outcome = std::move(outcome);
    t.finished = true;
    t.hasEnded.store(true, std::memory_order_release);
    t.ended.notify_all();
}

// Runs the transfer's decoder over the body of its successful outcome; a failure to decode turns
// the outcome into a data-processing error.
void Decode(const Transfer& t, TransferOutcome& outcome) {
    try {
        outcome.decoded = t.options.decode(std::span<const uint8_t>(
            reinterpret_cast<const uint8_t*>(outcome.body.data()), outcome.body.size()));
    } catch (const std::exception& error) {
        outcome.result = WebRequestResult::DataProcessingError;
        outcome.error = fmt::format("The answer could not be decoded: {}", error.what());
    } catch (...) {
        outcome.result = WebRequestResult::DataProcessingError;
        outcome.error = "The answer could not be decoded";
    }
}

// The threads that decode the bodies of finished transfers, so that the worker goes on driving the
// other transfers meanwhile, and several bodies decode side by side. Started with the first body;
// bodies are taken in the order handed over.
class Decoders {
public:
    // A transfer whose curl handle and files are let go, with the successful outcome whose body
    // is decoded before the outcome ends the transfer.
    struct Job {
        std::shared_ptr<Transfer> transfer;
        TransferOutcome outcome;
    };

    ~Decoders() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (auto& thread : threads_) thread.join();
    }

    // Worker thread: the bodies of one round of finished transfers, handed over at once, so that a
    // burst of them wakes each decoder once rather than once a body. When no decoder thread can be
    // had, the jobs run here.
    void Add(std::vector<Job>& jobs) {
        if (jobs.empty()) return;
        if (threads_.empty()) Start();
        if (threads_.empty()) {
            for (auto& job : jobs) Run(job);
            jobs.clear();
            return;
        }
        const size_t count = jobs.size();
        {
            std::lock_guard lock(mutex_);
            for (auto& job : jobs) jobs_.push_back(std::move(job));
        }
        jobs.clear();
        if (count >= threads_.size()) wake_.notify_all();
        else
            for (size_t i = 0; i < count; ++i) wake_.notify_one();
    }

private:
    // Two threads fewer than the processors, leaving one each to the main thread and the worker, at
    // least one, and no more than this: more gain little on a few images at once and crowd a shared
    // machine.
    static constexpr unsigned kMaxThreads = 4;

    void Start() {
        const unsigned usable = engine::UsableProcessors();
        const unsigned wanted = std::clamp(usable > 2 ? usable - 2 : 1u, 1u, kMaxThreads);
        for (unsigned i = 0; i < wanted; ++i) {
            try {
                threads_.emplace_back([this] { Loop(); });
            } catch (const std::system_error&) {
                break;  // no more threads to be had: those started do the work
            }
        }
    }

    static void Run(Job& job) {
        Decode(*job.transfer, job.outcome);
        Publish(*job.transfer, std::move(job.outcome));
    }

    // Runs the jobs until stopped; the jobs handed over before that are all run.
    void Loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty()) return;
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            lock.unlock();
            Run(job);
            job = {};  // the transfer goes with the job, outside the lock
            lock.lock();
        }
    }

    std::vector<std::thread> threads_;  // worker thread only, until destroyed
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    bool stopping_ = false;
};

// The process-wide worker: one thread, one multi handle, fed through a command queue.
class Driver {
public:
    static Driver& Instance() {
        static Driver driver;
        return driver;
    }

    void Start(std::shared_ptr<Transfer> transfer) { Enqueue({Command::Kind::Start, std::move(transfer)}); }

    void Abort(const std::shared_ptr<Transfer>& transfer) {
        std::unique_lock lock(transfer->mutex);
        if (transfer->finished) return;
        lock.unlock();
        // The command holds the transfer: it may end on its own before the worker takes the
        // command, and its last owner may let it go as soon as this returns.
        Enqueue({Command::Kind::Abort, transfer});
        lock.lock();
        transfer->ended.wait(lock, [&] { return transfer->finished; });
    }

private:
    struct Command {
        enum class Kind { Start, Abort } kind;
        std::shared_ptr<Transfer> transfer;
    };

    Driver() {
        if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
            throw std::runtime_error("libcurl could not be initialised");
        multi_ = curl_multi_init();
        if (!multi_) throw std::runtime_error("libcurl multi handle could not be created");
        // Host names and TLS sessions are remembered across transfers (connections already are,
        // by the multi handle). Only the worker thread uses the share, so it needs no locks.
        share_ = curl_share_init();
        if (share_) {
            curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
            curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
        }
        thread_ = std::thread([this] { Run(); });
    }

    ~Driver() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        curl_multi_wakeup(multi_);
        thread_.join();
        decoders_.reset();  // the bodies still being decoded end their transfers first
        for (CURL* easy : idle_) curl_easy_cleanup(easy);
        idle_.clear();
        curl_multi_cleanup(multi_);
        if (share_) curl_share_cleanup(share_);
        curl_global_cleanup();
    }

    // A cleared easy handle from the pool, or a new one.
    CURL* TakeHandle() {
        if (idle_.empty()) return curl_easy_init();
        CURL* easy = idle_.back();
        idle_.pop_back();
        return easy;
    }

    // Clears a finished transfer's handle for the next one; keeps only a few.
    void Recycle(Transfer& t) {
        CURL* easy = std::exchange(t.easy, nullptr);
        if (!easy) return;
        if (idle_.size() >= kIdleHandles) {
            curl_easy_cleanup(easy);
            return;
        }
        curl_easy_reset(easy);
        idle_.push_back(easy);
    }

    // Wakes the worker only for the first command it has not taken yet: it takes all of them at
    // once, and a burst of requests then costs one wake-up rather than one each.
    void Enqueue(Command command) {
        bool wake;
        {
            std::lock_guard lock(mutex_);
            wake = commands_.empty();
            commands_.push_back(std::move(command));
        }
        if (wake) curl_multi_wakeup(multi_);
    }

    void Run() {
        for (;;) {
            std::deque<Command> commands;
            bool stopping;
            {
                std::lock_guard lock(mutex_);
                commands.swap(commands_);
                stopping = stopping_;
            }
            for (auto& command : commands) {
                if (command.kind == Command::Kind::Start)
                    Begin(std::move(command.transfer));
                else
                    AbortActive(*command.transfer);
            }
            if (stopping) {
                while (!active_.empty()) AbortActive(*active_.begin()->second);
                return;
            }
            int running = 0;
            CURLMcode code = curl_multi_perform(multi_, &running);
            if (code != CURLM_OK) Log::Error("web: curl_multi_perform failed: {}", curl_multi_strerror(code));
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
                if (message->msg != CURLMSG_DONE) continue;
                auto it = active_.find(message->easy_handle);
                if (it == active_.end()) continue;
                auto transfer = it->second;
                CURLcode result = message->data.result;
                Detach(*transfer);
                Complete(transfer, result);
            }
            if (!decodes_.empty()) {
                if (!decoders_) decoders_ = std::make_unique<Decoders>();
                decoders_->Add(decodes_);
            }
            code = curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
            if (code != CURLM_OK) {
                Log::Error("web: curl_multi_poll failed: {}", curl_multi_strerror(code));
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
    }

    void Begin(std::shared_ptr<Transfer> transfer) {
        Transfer& t = *transfer;
        const TransferOptions& options = t.options;

        if (options.body == TransferOptions::Body::File) {
            t.bodyFd = ::open(options.bodyPath.c_str(), O_RDONLY | O_CLOEXEC);
            struct stat info {};
            if (t.bodyFd < 0 || ::fstat(t.bodyFd, &info) != 0)
                return Fail(t, WebRequestResult::DataProcessingError,
                            fmt::format("Unable to read file '{}': {}", options.bodyPath, ErrnoText(errno)));
            t.bodyLength = info.st_size;
        } else if (options.body == TransferOptions::Body::Memory) {
            t.bodyLength = static_cast<int64_t>(options.bodyData->size());
        }

        if (options.sink == TransferOptions::Sink::File) {
            t.sinkFd = ::open(options.sinkPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
            if (t.sinkFd < 0) {
                int error = errno;
                // Running out of space or quota already here is still a full disk to callers.
                std::string text = (error == ENOSPC || error == EDQUOT)
                                       ? WriteFailure(error)
                                       : fmt::format("Unable to create file '{}': {}", options.sinkPath,
                                                     ErrnoText(error));
                return Fail(t, WebRequestResult::DataProcessingError, std::move(text));
            }
            struct stat info {};
            t.sinkIsRegularFile = ::fstat(t.sinkFd, &info) == 0 && S_ISREG(info.st_mode);
        }

        t.easy = TakeHandle();
        if (!t.easy) return Fail(t, WebRequestResult::ConnectionError, "Unable to create a transfer");
        if (!Configure(t)) return Fail(t, WebRequestResult::ConnectionError, "Unable to set up the transfer");

        CURLMcode code = curl_multi_add_handle(multi_, t.easy);
        if (code != CURLM_OK) return Fail(t, WebRequestResult::ConnectionError, curl_multi_strerror(code));
        active_.emplace(t.easy, std::move(transfer));
    }

    bool Configure(Transfer& t) {
        CURL* e = t.easy;
        const TransferOptions& options = t.options;
        bool ok = true;
        auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(e, option, value) == CURLE_OK; };

        set(CURLOPT_URL, options.url.c_str());
        if (share_) set(CURLOPT_SHARE, share_);
        set(CURLOPT_PRIVATE, &t);
        set(CURLOPT_NOSIGNAL, 1L);
        set(CURLOPT_ERRORBUFFER, t.errorBuffer);
        set(CURLOPT_PROTOCOLS_STR, "http,https,file");
        // A remote answer must never send the request to a local file.
        set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        set(CURLOPT_FOLLOWLOCATION, 1L);
        set(CURLOPT_MAXREDIRS, 32L);
        set(CURLOPT_SSL_VERIFYPEER, 1L);
        set(CURLOPT_SSL_VERIFYHOST, 2L);
        if (options.timeoutSeconds > 0) set(CURLOPT_TIMEOUT, options.timeoutSeconds);
        set(CURLOPT_USERAGENT, options.userAgent.c_str());
        set(CURLOPT_HEADERFUNCTION, &OnHeader);
        set(CURLOPT_HEADERDATA, &t);
        set(CURLOPT_WRITEFUNCTION, &OnWrite);
        set(CURLOPT_WRITEDATA, &t);
        set(CURLOPT_NOPROGRESS, 0L);
        set(CURLOPT_XFERINFOFUNCTION, &OnProgress);
        set(CURLOPT_XFERINFODATA, &t);

        const std::string& method = options.method;
        bool hasBody = options.body != TransferOptions::Body::None;
        if (method == "HEAD") {
            set(CURLOPT_NOBODY, 1L);
        } else if (!hasBody) {
            if (method == "GET") {
                set(CURLOPT_HTTPGET, 1L);
            } else if (IsBodyMethod(method)) {
                // No body, but an explicit "Content-Length: 0" as these methods expect one.
                set(CURLOPT_POSTFIELDS, "");
                set(CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t{0});
                if (method != "POST") set(CURLOPT_CUSTOMREQUEST, method.c_str());
            } else {
                set(CURLOPT_CUSTOMREQUEST, method.c_str());
            }
        } else {
            set(CURLOPT_READFUNCTION, &OnRead);
            set(CURLOPT_READDATA, &t);
            set(CURLOPT_SEEKFUNCTION, &OnSeek);
            set(CURLOPT_SEEKDATA, &t);
            if (method == "POST") {
                // Curl's own POST, so that 301/302/303 redirects turn into GET as browsers do.
                set(CURLOPT_POST, 1L);
                set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.bodyLength));
            } else {
                set(CURLOPT_UPLOAD, 1L);
                set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(t.bodyLength));
                if (method != "PUT") set(CURLOPT_CUSTOMREQUEST, method.c_str());
            }
        }

        bool hasContentType = false, hasExpect = false;
        auto append = [&](const std::string& line) {
            curl_slist* list = curl_slist_append(t.headerList, line.c_str());
            if (!list) ok = false;
            else t.headerList = list;
        };
        for (const auto& [name, value] : options.headers) {
            hasContentType = hasContentType || HeaderNameEquals(name, "Content-Type");
            hasExpect = hasExpect || HeaderNameEquals(name, "Expect");
            // "Name:" would tell curl to drop the header; "Name;" sends it with an empty value.
            append(value.empty() ? name + ";" : name + ": " + value);
        }
        if (!hasContentType)
            append(options.bodyContentType.empty() ? "Content-Type:" : "Content-Type: " + options.bodyContentType);
        // Waiting for "100 Continue" only delays uploads to servers that never send it.
        if (!hasExpect) append("Expect:");
        set(CURLOPT_HTTPHEADER, t.headerList);
        return ok;
    }

    void Detach(Transfer& t) {
        curl_multi_remove_handle(multi_, t.easy);
        active_.erase(t.easy);
    }

    void AbortActive(Transfer& t) {
        {
            std::lock_guard lock(t.mutex);
            if (t.finished) return;
        }
        if (t.easy && active_.count(t.easy)) Detach(t);
        Fail(t, WebRequestResult::ConnectionError, "Request aborted");
    }

    void Complete(const std::shared_ptr<Transfer>& transfer, CURLcode code) {
        Transfer& t = *transfer;
        long status = 0;
        curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        char* effectiveUrl = nullptr;
        curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &effectiveUrl);

        TransferOutcome outcome{WebRequestResult::Success, {}, status, std::move(t.responseHeaders),
                                {}, effectiveUrl ? effectiveUrl : t.options.url, false, false, nullptr};
        if (t.sinkFd >= 0) {
            // A full disk may only show when the last buffered data is flushed.
            int closed = ::close(t.sinkFd);
            int error = errno;
            t.sinkFd = -1;
            if (closed != 0 && code == CURLE_OK && t.localError.empty()) t.localError = WriteFailure(error);
        }

        if (!t.localError.empty()) {
            outcome.result = WebRequestResult::DataProcessingError;
            outcome.error = t.localError;
        } else if (auto scheme = RefusedRedirectScheme(t.easy, code, status, outcome.responseHeaders)) {
            // The server did answer; it is our rule that stops here, so this is no lost connection.
            outcome.result = WebRequestResult::ProtocolError;
            outcome.error = fmt::format("Redirect to a refused scheme {}", *scheme);
            outcome.redirectRefused = true;
        } else if (code != CURLE_OK) {
            outcome.result = ResultOf(code);
            outcome.error = t.errorBuffer[0] ? t.errorBuffer : curl_easy_strerror(code);
        } else if (status != 0 && (status < 200 || status > 299)) {
            outcome.result = WebRequestResult::ProtocolError;
            outcome.error = t.statusLine.empty() ? fmt::format("HTTP error {}", status) : t.statusLine;
        }
        outcome.connected = MadeConnection(t.easy, code, status);
        // Without a complete answer there is no status to report, even if a status line arrived.
        if (outcome.result == WebRequestResult::ConnectionError) outcome.responseCode = 0;
        outcome.body = std::move(t.received);
        if (outcome.result != WebRequestResult::Success && outcome.body.size() > kFailedBodyKeptBytes) {
            outcome.body.resize(kFailedBodyKeptBytes);
            outcome.body.shrink_to_fit();
        }
        if (outcome.result == WebRequestResult::Success && t.options.decode) {
            Recycle(t);
            t.Release();
            decodes_.push_back({transfer, std::move(outcome)});
            return;
        }
        Finish(t, std::move(outcome));
    }

    void Fail(Transfer& t, WebRequestResult result, std::string error) {
        TransferOutcome outcome{result, std::move(error), 0, std::move(t.responseHeaders), {}, t.options.url, false, false, nullptr};
        Finish(t, std::move(outcome));
    }

    void Finish(Transfer& t, TransferOutcome outcome) {
        bool failed = outcome.result != WebRequestResult::Success;
        Recycle(t);
        t.Release();
        if (failed && t.options.sink == TransferOptions::Sink::File && t.sinkIsRegularFile)
            ::unlink(t.options.sinkPath.c_str());
        Publish(t, std::move(outcome));
    }

    static constexpr size_t kIdleHandles = 64;

    CURLM* multi_ = nullptr;
    CURLSH* share_ = nullptr;
    std::vector<CURL*> idle_;  // worker thread only
    std::thread thread_;
    std::mutex mutex_;
    std::deque<Command> commands_;
    bool stopping_ = false;
    std::unordered_map<CURL*, std::shared_ptr<Transfer>> active_;  // worker thread only
    std::vector<Decoders::Job> decodes_;  // worker thread only: the bodies of this round, for the decoders
    std::unique_ptr<Decoders> decoders_;  // made by the worker with the first body to decode
};

float Fraction(int64_t now, int64_t total) {
    if (total <= 0) return 0;
    return std::clamp(static_cast<float>(static_cast<double>(now) / static_cast<double>(total)), 0.0f, 1.0f);
}

}  // namespace

std::shared_ptr<Transfer> StartTransfer(TransferOptions options) {
    auto transfer = std::make_shared<Transfer>(std::move(options));
    Driver::Instance().Start(transfer);
    return transfer;
}

TransferProgress ReadProgress(const Transfer& transfer) {
    return {Fraction(transfer.uploadNow, transfer.uploadTotal),
            Fraction(transfer.downloadNow, transfer.downloadTotal)};
}

std::optional<TransferOutcome> TakeOutcome(Transfer& transfer) {
    if (!transfer.hasEnded.load(std::memory_order_acquire)) return std::nullopt;
    std::lock_guard lock(transfer.mutex);
    if (!transfer.finished || !transfer.outcome) return std::nullopt;
    auto outcome = std::move(transfer.outcome);
    transfer.outcome.reset();
    return outcome;
}

void AbortTransfer(const std::shared_ptr<Transfer>& transfer) { Driver::Instance().Abort(transfer); }

}  // namespace korvan::web::detail
