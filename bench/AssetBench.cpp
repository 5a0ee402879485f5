// 200 spots of one space sharing 20 texture URLs, downloaded from a loopback server through the
// installed runtime (each spot asks its own container's texture downloader, as spots do), beside
// 20 bare libcurl downloads of the same files on one multi handle, each body decoded with bare
// stb_image as it arrives (the spots get decoded textures, so the bare side does the same decoding).
// Prints both, the ratio of their medians and the number of requests the server saw per run
// (exactly 20 when the spots share). The repetitions come from --benchmark_repetitions (10 unless
// given) and run interleaved in random order, so that a slow stretch of a shared machine falls on
// every side alike rather than on whichever ran then.
//
// Frames are stepped back to back, so what is measured is the pipeline's own cost (shared
// requests, the web layer's worker hand-off, one poll a frame, PNG decoding) and not a frame rate.
// The web layer's row (the 20 requests alone, frames stepped until done) tells the asset
// pipeline's share from the web layer's.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <stdexcept>
#include <thread>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <stb_image.h>

#include "core/data/UnknownSpotResponse.h"
#include "platform/di/GameObjectContext.h"
#include "platform/di/ProjectContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/Texture.h"
#include "platform/testing/TestRuntime.h"
#include "platform/web/WebRequest.h"
#include "sdk/BuiltInSpotTemplates.h"
#include "sdk/KorvanCoreInstaller.h"
#include "sdk/KorvanSDK.h"
#include "spots/assets/IAssetDownloader.h"

namespace {

using namespace korvan;

constexpr int kSpots = 200;
constexpr int kUrls = 20;
constexpr int kSide = 48;

// A PNG of kSide x kSide varied pixels, so that it neither compresses to nothing nor decodes for free.
std::string Image(int seed) {
    render::Texture2D image(kSide, kSide);
    std::vector<Color32> pixels(kSide * kSide);
    uint32_t state = 2463534242u + static_cast<uint32_t>(seed);
    for (auto& pixel : pixels) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        pixel = Color32(static_cast<uint8_t>(state), static_cast<uint8_t>(state >> 8), static_cast<uint8_t>(state >> 16), 255);
    }
    image.SetPixels32(pixels);
    auto bytes = image.EncodeToPNG();
    return {bytes.begin(), bytes.end()};
}

std::string Path(int index) { return "/textures/" + std::to_string(index) + ".png"; }

// The asset server: one thread answering GETs of the images on 127.0.0.1, each answer written in
// one piece with its length, then the connection closed. Its listen queue takes every connection
// of a run at once (a short queue would drop connections and make both sides wait for the
// client's retry).
class AssetServer {
public:
    AssetServer() {
        for (int i = 0; i < kUrls; ++i) {
            const std::string body = Image(i);
            answers_[Path(i)] = "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: " +
                                std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
        }
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
            ::listen(listener_, 1024) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("the asset server cannot listen on 127.0.0.1");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~AssetServer() {
        stopping_ = true;
        ::shutdown(listener_, SHUT_RDWR);
        thread_.join();
        ::close(listener_);
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    size_t Requests() const { return requests_.load(); }

private:
    void Serve() {
        while (!stopping_) {
            const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (connection < 0) continue;
            std::string request;
            char buffer[4096];
            while (request.find("\r\n\r\n") == std::string::npos) {
                const ssize_t n = ::recv(connection, buffer, sizeof(buffer), 0);
                if (n <= 0) break;
                request.append(buffer, static_cast<size_t>(n));
            }
            const auto start = request.find(' ') + 1;
            const auto path = request.substr(start, request.find(' ', start) - start);
            auto found = answers_.find(path);
            const std::string& answer = found != answers_.end() ? found->second : notFound_;
            ++requests_;
            for (size_t sent = 0; sent < answer.size();) {
                const ssize_t n = ::send(connection, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<size_t>(n);
            }
            ::close(connection);
        }
    }

    std::map<std::string, std::string> answers_;
    const std::string notFound_ = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::atomic<size_t> requests_{0};
    std::thread thread_;
};

AssetServer& Server() {
    static AssetServer server;
    return server;
}

std::shared_ptr<SpaceResponse> SpaceOfSpots() {
    auto space = std::make_shared<SpaceResponse>(Guid::NewGuid());
    space->Title = "Bench";
    for (int i = 0; i < kSpots; ++i) {
        auto spot = std::make_shared<UnknownSpotResponse>(99);
        spot->Uuid = Guid::NewGuid();
        spot->ShowOnStart = true;
        space->Spots.push_back(spot);
    }
    return space;
}

// A stepped runtime with the project container installed as the program installs it.
struct Installed {
    Installed() {
        KorvanCoreInstaller::Settings settings;
        settings.SpotsSettings = std::make_shared<SpotsSettingsAsset>(BuiltInSpotTemplates());
        // Nothing reaches a backend: the shader list would be fetched from the real one with every
        // space, on the web layer's worker, beside the downloads measured here.
        settings.RuntimeShaders.ListFromBackend = false;
        engine::Resources::Add("Installers/KorvanCoreInstaller", std::make_shared<KorvanCoreInstaller>(settings));
        KorvanSDK::Initialize();
        di::ProjectContext::Instance().Install();
        di::ProjectContext::Instance().Initialize();
    }
    ~Installed() {
        KorvanSDK::Shutdown();
        di::ProjectContext::ResetInstance();
    }
    testing::TestRuntime runtime;
};

void SpotsShareTextures(benchmark::State& state) {
    Log::SetEnabled(false);
    Installed installed;
    auto data = SpaceOfSpots();
    std::vector<std::string> urls;
    for (int i = 0; i < kUrls; ++i) urls.push_back(Server().Url(Path(i)));
    size_t requests = 0, runs = 0, frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto space = KorvanSDK::LoadSpace(data);
        std::vector<std::shared_ptr<IAssetDownloader<render::Texture2D>>> downloaders;
        for (const auto& spot : space->GetSpaceModel()->Spots())
            downloaders.push_back(spot->SceneObject()
                                      ->GetComponent<di::GameObjectContext>()
                                      ->Container()
                                      ->Resolve<IAssetDownloader<render::Texture2D>>());
        const size_t requestsBefore = Server().Requests();
        state.ResumeTiming();

        int delivered = 0, textures = 0;
        std::vector<DisposablePtr> subscriptions;
        for (int i = 0; i < static_cast<int>(downloaders.size()); ++i)
            subscriptions.push_back(downloaders[i]->DownloadAsset(urls[i % kUrls], {}).Subscribe(
                [&](const std::shared_ptr<render::Texture2D>& texture) {
                    ++delivered;
                    textures += texture != nullptr;
                },
                [&](std::exception_ptr) { ++delivered; }));
        while (delivered < kSpots) {
            installed.runtime.Tick();
            ++frames;
        }

        state.PauseTiming();
        if (textures != kSpots) state.SkipWithError("a spot got no texture");
        requests += Server().Requests() - requestsBefore;
        ++runs;
        for (auto& subscription : subscriptions) subscription->Dispose();
        engine::Object::DestroyImmediate(engine::Ref<engine::Object>(&space->GetGameObject()));
        installed.runtime.Tick(2);
        state.ResumeTiming();
    }
    state.counters["requests_per_run"] = runs ? static_cast<double>(requests) / runs : 0;
    state.counters["frames_per_run"] = runs ? static_cast<double>(frames) / runs : 0;
    Log::SetEnabled(true);
}

// The web layer alone: the 20 downloads as web requests, frames stepped until all are done.
void WebRequestDownloads(benchmark::State& state) {
    testing::TestRuntime runtime;
    std::vector<std::string> urls;
    for (int i = 0; i < kUrls; ++i) urls.push_back(Server().Url(Path(i)));
    for (auto _ : state) {
        std::vector<std::unique_ptr<web::WebRequest>> requests;
        for (const auto& url : urls) {
            requests.push_back(web::WebRequest::Get(url));
            requests.back()->SendWebRequest();
        }
        auto done = [&] {
            for (auto& request : requests)
                if (!request->IsDone()) return false;
            return true;
        };
        while (!done()) runtime.Tick();
    }
}

size_t Append(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

void BareCurlDownloads(benchmark::State& state) {
    CURLM* multi = curl_multi_init();
    std::vector<CURL*> easies(kUrls);
    std::vector<std::string> bodies(kUrls), urls(kUrls);
    for (int i = 0; i < kUrls; ++i) {
        urls[i] = Server().Url(Path(i));
        easies[i] = curl_easy_init();
        curl_easy_setopt(easies[i], CURLOPT_URL, urls[i].c_str());
        curl_easy_setopt(easies[i], CURLOPT_WRITEFUNCTION, &Append);
        curl_easy_setopt(easies[i], CURLOPT_WRITEDATA, &bodies[i]);
        curl_easy_setopt(easies[i], CURLOPT_TIMEOUT, 10L);
        // As a program with threads must (the web layer does too): without it libcurl swaps the
        // SIGPIPE handler around every call.
        curl_easy_setopt(easies[i], CURLOPT_NOSIGNAL, 1L);
    }
    for (auto _ : state) {
        for (int i = 0; i < kUrls; ++i) {
            bodies[i].clear();
            curl_multi_add_handle(multi, easies[i]);
        }
        int running = kUrls, decoded = 0;
        while (running > 0) {
            curl_multi_perform(multi, &running);
            int left = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
                if (message->msg != CURLMSG_DONE) continue;
                if (message->data.result != CURLE_OK) {
                    state.SkipWithError("a download failed");
                    continue;
                }
                const auto& body = bodies[std::find(easies.begin(), easies.end(), message->easy_handle) - easies.begin()];
                int width = 0, height = 0, channels = 0;
                stbi_uc* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(body.data()),
                                                        static_cast<int>(body.size()), &width, &height, &channels, 4);
                if (!pixels || width != kSide || height != kSide) state.SkipWithError("a body is not the image");
                decoded += pixels != nullptr;
                stbi_image_free(pixels);
            }
            if (running > 0) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        if (decoded != kUrls) state.SkipWithError("not every image was decoded");
        for (int i = 0; i < kUrls; ++i) curl_multi_remove_handle(multi, easies[i]);
    }
    for (auto* easy : easies) curl_easy_cleanup(easy);
    curl_multi_cleanup(multi);
}

BENCHMARK(SpotsShareTextures)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(WebRequestDownloads)->Iterations(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BareCurlDownloads)->Iterations(50)->Unit(benchmark::kMillisecond);

// Keeps the median time of a run of each benchmark (or the time of its only repetition) for the
// ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool only = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!median && !only) continue;
            medianSeconds_[run.run_name.function_name] = run.GetAdjustedRealTime() / 1e3;
            if (auto found = run.counters.find("requests_per_run"); found != run.counters.end())
                requests_ = found->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto ours = medianSeconds_.find("SpotsShareTextures");
        auto curl = medianSeconds_.find("BareCurlDownloads");
        if (ours == medianSeconds_.end() || curl == medianSeconds_.end() || curl->second <= 0) return;
        std::printf("\n%d spots sharing %d texture URLs (%d x %d PNGs of %zu bytes):\n", kSpots, kUrls, kSide, kSide,
                    Image(0).size());
        std::printf("  spots      %8.2f ms a run, %.0f requests a run\n", ours->second * 1e3, requests_);
        if (auto web = medianSeconds_.find("WebRequestDownloads"); web != medianSeconds_.end())
            std::printf("  web layer  %8.2f ms for %d web requests (spots / web layer: %.2f)\n", web->second * 1e3,
                        kUrls, ours->second / web->second);
        std::printf("  bare curl  %8.2f ms for %d downloads and decodes\n", curl->second * 1e3, kUrls);
        std::printf("  ratio      %8.2f (target: at most 1.20)\n", ours->second / curl->second);
    }

private:
    std::map<std::string, double> medianSeconds_;
    double requests_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    std::vector<char*> arguments(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=10", interleaved = "--benchmark_enable_random_interleaving=true";
    auto given = [&arguments](std::string_view flag) {
        return std::any_of(arguments.begin(), arguments.end(),
                           [flag](const char* argument) { return std::string_view(argument).starts_with(flag); });
    };
    if (!given("--benchmark_repetitions")) arguments.insert(arguments.begin() + 1, repetitions.data());
    if (!given("--benchmark_enable_random_interleaving")) arguments.insert(arguments.begin() + 1, interleaved.data());
    argc = static_cast<int>(arguments.size());
    arguments.push_back(nullptr);
    argv = arguments.data();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
