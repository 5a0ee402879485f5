// Creating and loading a space of code and Unknown spots through KorvanSDK, at 1,000 and 20,000
// spots: time, heap and allocations per spot. Each spot is a template instance with its own
// sub-container, model and controller. The cost per spot should not depend on the spot count.

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#include <benchmark/benchmark.h>

#include "core/data/BlocksSpotResponse.h"
#include "core/data/UnknownSpotResponse.h"
#include "sdk/KorvanCoreInstaller.h"
#include "sdk/KorvanSDK.h"
#include "platform/di/ProjectContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Runtime.h"
#include "platform/testing/TestRuntime.h"
#include "sdk/BuiltInSpotTemplates.h"

// Every operator new of the program is counted, so that the allocations of one space can be told
// per spot. The library's array and nothrow forms call this one.
namespace {
std::atomic<size_t> allocations{0};
}  // namespace

// The replacements pair malloc with free on purpose; the compiler cannot see that they match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace {

using namespace korvan;

std::shared_ptr<SpaceResponse> SpaceOfSpots(int count, bool codeOnly) {
    auto space = std::make_shared<SpaceResponse>(Guid::NewGuid());
    space->Title = "Bench";
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<SpotResponse> spot;
        if (codeOnly || i % 2 == 0)
            spot = std::make_shared<BlocksSpotResponse>();
        else
            spot = std::make_shared<UnknownSpotResponse>(99);
        spot->Uuid = Guid::NewGuid();
        spot->ShowOnStart = true;
        space->Spots.push_back(spot);
    }
    return space;
}

size_t HeapInUse() { return mallinfo2().uordblks; }

// A stepped runtime with the project container installed as the program installs it.
struct Runtime {
    Runtime() {
        KorvanCoreInstaller::Settings settings;
        settings.SpotsSettings = std::make_shared<SpotsSettingsAsset>(BuiltInSpotTemplates());
        settings.RuntimeShaders.ListFromBackend = false;  // nothing reaches a backend
        engine::Resources::Add("Installers/KorvanCoreInstaller", std::make_shared<KorvanCoreInstaller>(settings));
        KorvanSDK::Initialize();
        di::ProjectContext::Instance().Install();
        di::ProjectContext::Instance().Initialize();
    }
    ~Runtime() {
        KorvanSDK::Shutdown();
        di::ProjectContext::ResetInstance();
    }
    void Unload(engine::Ref<KorvanSpace> space) {
        engine::Object::DestroyImmediate(engine::Ref<engine::Object>(&space->GetGameObject()));
        runtime.Tick(2);  // the content object and the spots go at the end of the frame
    }
    testing::TestRuntime runtime;
};

// What one loaded space holds and took, against the heap before it was created.
struct Footprint {
    size_t heapBytes = 0;
    size_t allocations = 0;
};

void Report(benchmark::State& state, int spots, const Footprint& footprint) {
    state.counters["spots"] = spots;
    state.counters["time_per_spot"] =
        benchmark::Counter(spots, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["heap_bytes_per_spot"] = static_cast<double>(footprint.heapBytes) / spots;
    state.counters["allocs_per_spot"] = static_cast<double>(footprint.allocations) / spots;
}

// Arguments: the number of spots; 1 for code spots only, 0 for code and Unknown spots in turn.
void BM_CreateSpace(benchmark::State& state) {
    const int spots = static_cast<int>(state.range(0));
    Log::SetEnabled(false);
    Runtime runtime;
    auto data = SpaceOfSpots(spots, state.range(1) != 0);
    Footprint footprint;
    for (auto _ : state) {
        const size_t heapBefore = HeapInUse();
        const size_t allocationsBefore = allocations.load();
        auto space = KorvanSDK::LoadSpace(data);
        benchmark::DoNotOptimize(space->GetSpaceModel()->Spots().Count());
        footprint.heapBytes = std::max(footprint.heapBytes, HeapInUse() - heapBefore);
        footprint.allocations = allocations.load() - allocationsBefore;
        state.PauseTiming();
        runtime.Unload(space);
        state.ResumeTiming();
    }
    Report(state, spots, footprint);
    Log::SetEnabled(true);
}

void BM_CreateAndLoadSpace(benchmark::State& state) {
    const int spots = static_cast<int>(state.range(0));
    Log::SetEnabled(false);
    Runtime runtime;
    auto data = SpaceOfSpots(spots, state.range(1) != 0);
    Footprint footprint;
    for (auto _ : state) {
        const size_t heapBefore = HeapInUse();
        const size_t allocationsBefore = allocations.load();
        auto space = KorvanSDK::LoadSpace(data);
        auto model = space->GetSpaceModel();
        space->Load();
        while (model->LoadState().Value() == LoadStates::Loading) runtime.runtime.Tick();
        if (model->LoadState().Value() != LoadStates::Loaded) state.SkipWithError("the space did not load");
        footprint.heapBytes = std::max(footprint.heapBytes, HeapInUse() - heapBefore);
        footprint.allocations = allocations.load() - allocationsBefore;
        state.PauseTiming();
        runtime.Unload(space);
        state.ResumeTiming();
    }
    Report(state, spots, footprint);
    Log::SetEnabled(true);
}

void SpotCounts(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"spots", "code_only"});
    bench->Args({1000, 0})->Args({20000, 0})->Args({1000, 1})->Args({20000, 1});
    bench->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_CreateSpace)->Apply(SpotCounts);
BENCHMARK(BM_CreateAndLoadSpace)->Apply(SpotCounts);

BENCHMARK_MAIN();
