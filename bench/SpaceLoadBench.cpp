// Creating and loading a space of 1,000 code and Unknown spots through KorvanSDK: time and heap
// per spot. Each spot is a template instance with its own sub-container, model and controller.

#include <malloc.h>

#include <algorithm>
#include <cstddef>
#include <memory>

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

namespace {

using namespace korvan;

constexpr int kSpots = 1000;

std::shared_ptr<SpaceResponse> SpaceOfSpots(int count) {
    auto space = std::make_shared<SpaceResponse>(Guid::NewGuid());
    space->Title = "Bench";
    for (int i = 0; i < count; ++i) {
        std::shared_ptr<SpotResponse> spot;
        if (i % 2 == 0)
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

void Report(benchmark::State& state, size_t peakBytes) {
    state.counters["spots"] = kSpots;
    state.counters["time_per_spot"] =
        benchmark::Counter(kSpots, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["peak_heap_bytes_per_spot"] = static_cast<double>(peakBytes) / kSpots;
}

void BM_CreateSpace(benchmark::State& state) {
    Log::SetEnabled(false);
    Runtime runtime;
    auto data = SpaceOfSpots(kSpots);
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto space = KorvanSDK::LoadSpace(data);
        benchmark::DoNotOptimize(space->GetSpaceModel()->Spots().Count());
        peak = std::max(peak, HeapInUse() - before);
        state.PauseTiming();
        runtime.Unload(space);
        state.ResumeTiming();
    }
    Report(state, peak);
    Log::SetEnabled(true);
}

void BM_CreateAndLoadSpace(benchmark::State& state) {
    Log::SetEnabled(false);
    Runtime runtime;
    auto data = SpaceOfSpots(kSpots);
    size_t peak = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        auto space = KorvanSDK::LoadSpace(data);
        auto model = space->GetSpaceModel();
        space->Load();
        while (model->LoadState().Value() == LoadStates::Loading) runtime.runtime.Tick();
        if (model->LoadState().Value() != LoadStates::Loaded) state.SkipWithError("the space did not load");
        peak = std::max(peak, HeapInUse() - before);
        state.PauseTiming();
        runtime.Unload(space);
        state.ResumeTiming();
    }
    Report(state, peak);
    Log::SetEnabled(true);
}

}  // namespace

BENCHMARK(BM_CreateSpace)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateAndLoadSpace)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
