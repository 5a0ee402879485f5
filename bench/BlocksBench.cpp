// Script calls of a host function, ours (an engine interpreter's published function) beside a
// bare interpreter's C function doing the same sum; and one frame of 100 code spots whose scripts
// each run an Update function, with the engines' per-frame state watch.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "blocks/Interpreter.h"
#include "blocks/duktape/DuktapeConfig.h"
#include <duktape.h>

#include "blocks/tests/TestHost.h"
#include "platform/engine/Log.h"

namespace {

using namespace korvan;
using namespace korvan::blocks;

// Both call benchmarks run this same source and report 100000 items per iteration, so the loop's
// count and those two figures must change together.
constexpr const char* kLoop = "var total = 0; for (var i = 0; i < 100000; i++) add(i);";

void OursHostCalls(benchmark::State& state) {
    Interpreter::Settings settings;
    // 2^40 is about 1.1e12, some 11 million instructions for each of the 100000 calls in a pass,
    // so neither this limit nor the timeout should cut the loop short.
    settings.instructionBudget = int64_t{1} << 40;
    settings.timeoutSeconds = 1e9;
    Interpreter interpreter(settings);
    double total = 0.0;
    interpreter.SetFunction("add", [&total](HostCall& call) { total += call.Number(0); });
    for (auto _ : state) {
        interpreter.Execute(kLoop);
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(OursHostCalls)->Unit(benchmark::kMillisecond);

// A Duktape C function is a plain pointer that captures nothing, so the sum lives at namespace
// scope and carries on across iterations.
double bareTotal = 0.0;
duk_ret_t BareAdd(duk_context* ctx) {
    bareTotal += duk_get_number(ctx, 0);
    return 0;
}

void BareHostCalls(benchmark::State& state) {
    duk_context* ctx = duk_create_heap_default();
    duk_push_c_function(ctx, &BareAdd, DUK_VARARGS);
    duk_put_global_string(ctx, "add");
    for (auto _ : state) {
        // The compile call takes this file name off the stack and leaves a function or an error;
        // the call then swaps the function for its result or an error. Either way one value
        // remains for the single pop below. Compiling is part of the timed work.
        duk_push_string(ctx, "code");
        if (duk_pcompile_string_filename(ctx, 0, kLoop) != 0 || duk_pcall(ctx, 0) != DUK_EXEC_SUCCESS)
            state.SkipWithError(duk_safe_to_string(ctx, -1));
        duk_pop(ctx);
        benchmark::DoNotOptimize(bareTotal);
    }
    duk_destroy_heap(ctx);
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BareHostCalls)->Unit(benchmark::kMillisecond);

void FrameOf100CodeSpots(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    blocks::testing::TestHost host;
    // The spots count in step: 59 frames leave state alone, then on the 60th all 100 change it
    // together.
    const std::string code =
        R"({"globalEvents": {"init": "var state = {frames: 0}; var t = 0; function Update() { t += 1; if (t % 60 === 0) state.frames++; }"}})";
    for (int i = 0; i < 100; ++i) host.Engine(code);
    host.runtime.Tick();
    for (auto _ : state) {
        for (const auto& engine : host.engines) host.InvokeJSWithContext(engine.get(), "Update", {});
        host.runtime.Tick();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(FrameOf100CodeSpots)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
