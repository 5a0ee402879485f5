// 2,000 sequential GETs of a 10 KB JSON record from a loopback server: through the request
// pipeline (main-thread frames polling the web layer's worker), and with bare libcurl, one easy
// handle performing each request. Prints both and their ratio.
//
// The pipeline's frames are stepped back to back, as fast as the loop can go, so what is measured
// is the pipeline's own cost (request set-up, the worker hand-off, one poll a frame) rather than a
// frame rate.

#include <cstdio>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include "backend/http/Api.h"
#include "backend/http/BackendErrorHandler.h"
#include "core/json/CoreJsonConverters.h"
#include "core/json/JsonDotNetSerializer.h"
#include "platform/engine/Log.h"
#include "platform/rx/ManualFrameScheduler.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/web/WebRequest.h"

namespace {

constexpr int kRequests = 2000;

// About 10 KB of JSON: a record with a list of items.
std::string Record() {
    std::string json = R"({"id":"6f1c2b9e-0d4a-4c57-9a61-2f3e8b7d5c10","name":"Bench","items":[)";
    // Leaves room for one last item and the closing "]}". With a three-digit index an item and its
    // comma take 73 bytes, so the text ends at 10,159 + 73 + 2 = 10,234 bytes at most, below
    // 10,240.
    for (int i = 0; json.size() < 10 * 1024 - 80; ++i) {
        if (i > 0) json += ",";
        json += R"({"index":)" + std::to_string(i) + R"(,"url":"https://cdn.example/asset/)" + std::to_string(i) +
                R"(.bundle","size":123456})";
    }
    return json + "]}";
}

// The first call starts the server and later calls return the same one, so the three benchmarks
// fetch the same record from the same place.
korvan::testing::LoopbackServer& Server() {
    static korvan::testing::LoopbackServer server;
    // A static initialiser runs once, which registers the route a single time however often
    // Server() is called. It stands after the server because the lambda uses it.
    static const bool routed = [] {
        server.On("GET", "/api/v2/record").Reply(200, Record(), "application/json");
        return true;
    }();
    (void)routed;
    return server;
}

void PipelineGets(benchmark::State& state) {
    korvan::rx::ManualFrameScheduler frames;
    auto serializer = std::make_shared<korvan::JsonDotNetSerializer>(korvan::CoreJsonConverters());
    korvan::Api api(serializer, std::make_shared<korvan::BackendErrorHandler>(serializer),
                    std::make_shared<korvan::BackendSettings>());
    // The same two headers go out in the other two benchmarks; change them together, or the
    // requests no longer match.
    auto headers = std::make_shared<korvan::RequestHeaders>(
        korvan::RequestHeaders{{"Content-Type", "application/json"}, {"Accept", "text/json"}});
    const std::string url = Server().Url("/api/v2/record");
    size_t bytes = 0;
    for (auto _ : state) {
        // The wait below ends on this flag alone, so the error callback has to set it as well as
        // the completion callback. Both write to locals of this pass, which stay alive because the
        // pass does not go on until one of them has run.
        bool done = false;
        std::string failure;
        auto subscription = api.GetRaw(url, headers).Subscribe([&](const std::string& text) { bytes += text.size(); },
                                                               [&](std::exception_ptr error) {
                                                                   failure = korvan::Log::Describe(error);
                                                                   done = true;
                                                               },
                                                               [&] { done = true; });
        while (!done) frames.Step(0);
        if (!failure.empty()) {
            const std::string error = "a request failed: " + failure;
            // Marks the run as failed but does not leave the loop, hence the break.
            state.SkipWithError(error.c_str());
            break;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// The web layer alone, without the pipeline around it: where the pipeline's own share ends.
void WebRequestGets(benchmark::State& state) {
    korvan::rx::ManualFrameScheduler frames;
    const std::string url = Server().Url("/api/v2/record");
    size_t bytes = 0;
    for (auto _ : state) {
        auto request = korvan::web::WebRequest::Get(url);
        request->SetRequestHeader("Content-Type", "application/json");
        request->SetRequestHeader("Accept", "text/json");
        // Keep equal to the timeout given to curl in BareCurlGets.
        request->SetTimeout(10);
        request->SendWebRequest();
        while (!request->IsDone()) frames.Step(0);
        if (request->Result() != korvan::web::WebRequestResult::Success) {
            const std::string error = "a request failed: " + request->Error();
            state.SkipWithError(error.c_str());
            break;
        }
        bytes += request->Text().size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}

// libcurl may deliver a body in several pieces, so each is appended. The data has no terminating
// zero, which is why its length is passed. Returning anything other than the full byte count would
// make libcurl abort the transfer.
size_t Append(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

void BareCurlGets(benchmark::State& state) {
    // Reusing one handle lets libcurl keep its connection between requests if the server leaves it
    // open.
    CURL* easy = curl_easy_init();
    curl_slist* headers = nullptr;
    // The append returns the head of the list, which must be kept. The handle refers to this list
    // without copying it, so it is freed only after the last request.
    headers = curl_slist_append(headers, "Content-Type: application/json");
    headers = curl_slist_append(headers, "Accept: text/json");
    const std::string url = Server().Url("/api/v2/record");
    std::string body;
    size_t bytes = 0;
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Append);
    // The handle stores this address, so the string lives outside the loop and is emptied, not
    // replaced, for each request.
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &body);
    // The option is read as a long from variadic arguments, so the L suffix matters.
    curl_easy_setopt(easy, CURLOPT_TIMEOUT, 10L);
    for (auto _ : state) {
        body.clear();
        long status = 0;
        // An HTTP error such as 404 still returns CURLE_OK, so the status is checked too. The
        // comma expression first fills status, then compares it, and runs only if the transfer
        // succeeded.
        if (curl_easy_perform(easy) != CURLE_OK ||
            (curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status), status != 200)) {
            state.SkipWithError("a request failed");
            break;
        }
        bytes += body.size();
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    curl_slist_free_all(headers);
    curl_easy_cleanup(easy);
}

// The reporter below picks up the "mean" row, which the library produces only for repeated runs.
// Without Repetitions there would be no ratio.
BENCHMARK(PipelineGets)->Iterations(kRequests)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(WebRequestGets)->Iterations(kRequests)->Repetitions(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareCurlGets)->Iterations(kRequests)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// Keeps the mean time per request of each benchmark for the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            // The three single runs are passed over and their mean is kept. Times come in the
            // benchmark's own unit, so 1e6 turns microseconds into seconds and must change if Unit
            // does. The function name has no "/iterations" suffix, so Finalize can look it up
            // plainly.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean")
                meanSeconds_[run.run_name.function_name] = run.GetAdjustedRealTime() / 1e6;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto pipeline = meanSeconds_.find("PipelineGets");
        auto curl = meanSeconds_.find("BareCurlGets");
        // A benchmark filter can leave out either side; then there is nothing to compare and the
        // summary is omitted.
        if (pipeline == meanSeconds_.end() || curl == meanSeconds_.end() || curl->second <= 0) return;
        std::printf("\n%d sequential GETs of a %zu-byte record:\n", kRequests, Record().size());
        // The stored mean is for one request: 0.0001 s prints as 200.0 ms for the 2,000 requests
        // and 100.0 us for one.
        std::printf("  pipeline   %8.1f ms (%.1f us a request)\n", pipeline->second * kRequests * 1e3,
                    pipeline->second * 1e6);
        auto web = meanSeconds_.find("WebRequestGets");
        if (web != meanSeconds_.end())
            std::printf("  web layer  %8.1f ms (%.1f us a request)\n", web->second * kRequests * 1e3, web->second * 1e6);
        std::printf("  bare curl  %8.1f ms (%.1f us a request)\n", curl->second * kRequests * 1e3, curl->second * 1e6);
        // The target is printed for the reader; missing it does not change the exit code.
        std::printf("  ratio      %8.2f (target: at most 1.30)\n", pipeline->second / curl->second);
    }

private:
    std::map<std::string, double> meanSeconds_;
};

}  // namespace

int main(int argc, char** argv) {
    // Global set-up comes before the benchmarks start the server and the web layer, since libcurl
    // wants it done before other threads use the library.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    // Takes the library's own flags out of argv, so whatever remains is reported as unrecognised
    // by the next call.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
