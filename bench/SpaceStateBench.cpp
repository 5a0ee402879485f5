// Capturing and writing the state of a space of 1,000 animated spots (an animator, a clip
// animation and a particle system each), as a group member does before sending it; beside it the
// same capture written by building the JSON library's document and dumping it, which gives the
// same bytes.

#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/space/SpaceModel.h"
#include "core/space/SpaceStateController.h"
#include "core/tests/spots/AnimatedSpots.h"
#include "platform/engine/Log.h"
#include "platform/testing/TestRuntime.h"

namespace {

using namespace korvan;
using namespace korvan::testing;

enum class Writer { Direct, Document };

void CaptureAndWrite(benchmark::State& state, Writer writer) {
    const int spotCount = static_cast<int>(state.range(0));
    Log::SetMinimumLevel(LogLevel::Error);
    TestRuntime runtime;
    auto project = di::DiContainer::Create();
    project->Initialize();
    {
        auto space = std::make_shared<SpaceModel>(
            std::make_shared<engine::Ref<engine::GameObject>>(engine::GameObject::Create("space")));
        space->Data().SetValue(std::make_shared<SpaceResponse>(Guid::NewGuid()));
        SpaceStateController controller(space);
        std::vector<std::unique_ptr<AnimatedSpot>> spots;
        for (int i = 0; i < spotCount; ++i) {
            spots.push_back(std::make_unique<AnimatedSpot>(*project, Guid::NewGuid()));
            space->Spots().Add(spots.back()->spot);
        }
        runtime.Tick(10);

        auto result = std::make_shared<SpaceStateResult>();
        size_t bytes = 0;
        for (auto _ : state) {
            space->GetState().Execute(result);
            const std::string json =
                writer == Writer::Direct
                    ? StatesSerializer().Serialize(*result->Value())
                    : JsonMapper::Dump(StatesSerializer().Mapper().Write(*result->Value()));
            bytes = json.size();
            benchmark::DoNotOptimize(json.data());
        }
        state.counters["bytes"] = static_cast<double>(bytes);
        state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
        controller.Dispose();
        spots.clear();
        space->Dispose();
    }
    project->Dispose();
}

void BM_CaptureAndWriteSpaceState(benchmark::State& state) { CaptureAndWrite(state, Writer::Direct); }
void BM_CaptureAndWriteSpaceStateThroughDocument(benchmark::State& state) { CaptureAndWrite(state, Writer::Document); }

BENCHMARK(BM_CaptureAndWriteSpaceState)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CaptureAndWriteSpaceStateThroughDocument)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
