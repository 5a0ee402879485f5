// One ray test and one camera test (at half of a 1920 x 1080 screen) through KorvanSDK over a
// space of 1,000 box spots, beside a bare ray-triangle loop over the same boxes' triangles.
// Goals: a ray test within 0.2 ms, a camera test within 10 ms.

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>

#include "core/hit-testing/RenderBasedHitTester.h"
#include "platform/engine/Log.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "sdk/KorvanCamera.h"
#include "sdk/tests/BoxSpots.h"
#include "sdk/tests/SpaceHarness.h"

namespace {

using namespace korvan;
using namespace korvan::testing;

// A 10 x 10 x 10 grid of unit boxes 2 m apart, in front of a camera at the origin looking along +z.
std::vector<Vector3> BoxCentres() {
    std::vector<Vector3> centres;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y)
            for (int z = 0; z < 10; ++z) centres.emplace_back(-9.0f + 2.0f * x, -9.0f + 2.0f * y, 5.0f + 2.0f * z);
    return centres;
}

// The ray of every test: from the origin along +z, meeting the box at (1, 1, 5) 4.5 m away.
const Ray kRay(Vector3(1, 1, 0), Vector3(0, 0, 1));
constexpr float kLimit = 100.0f;

class Scene {
public:
    Scene() : harness_(BoxSpotTemplates()) {
        engine::Screen::SetResolution(1920, 1080);
        std::vector<std::shared_ptr<SpotResponse>> spots;
        for (const auto& centre : BoxCentres()) spots.push_back(BoxSpot(centre));
        space_ = KorvanSDK::LoadSpace(Space(std::move(spots)));
        eyes_ = engine::GameObject::Create("eyes")->AddComponent<KorvanCamera>();
        eyes_->camera()->SetEnabled(false);
        harness_.Tick();
    }
    // What the hit tester's camera drew in its last render.
    const render::CameraRenderStats& LastRender() {
        return harness_.Project().Resolve<RenderBasedHitTester>()->RenderCamera()->LastRenderStats();
    }

private:
    SpaceHarness harness_;
    engine::Ref<KorvanSpace> space_;
    engine::Ref<KorvanCamera> eyes_;
};

void BM_RayTest(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    Scene scene;
    KorvanRaycastHitResult hit;
    for (auto _ : state) {
        KorvanSDK::Raycast(kRay, hit, -1, kLimit);
        benchmark::DoNotOptimize(hit);
    }
    if (!hit.HitSuccessful()) state.SkipWithError("the ray hit nothing");
    state.counters["distance"] = hit.Distance;
    state.counters["drawn"] = scene.LastRender().renderersDrawn;
}

void BM_CameraTest(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    Scene scene;
    KorvanCameraTestResult result;
    for (auto _ : state) {
        KorvanSDK::CameraTest(result);
        benchmark::DoNotOptimize(result);
    }
    state.counters["visible"] = static_cast<double>(result.Spots().size());
    state.counters["drawn"] = scene.LastRender().renderersDrawn;
    state.counters["fragments"] = scene.LastRender().fragments;
}

// Möller-Trumbore over every world-space triangle of the boxes, keeping the nearest hit.
void BM_BareRayTriangleLoop(benchmark::State& state) {
    const auto mesh = render::tests::BoxMesh();
    std::vector<Vector3> triangles;
    for (const auto& centre : BoxCentres())
        for (int index : mesh->Triangles()) triangles.push_back(mesh->Vertices()[index] + centre);
    float nearest = 0;
    for (auto _ : state) {
        nearest = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < triangles.size(); i += 3) {
            const Vector3 e1 = triangles[i + 1] - triangles[i], e2 = triangles[i + 2] - triangles[i];
            const Vector3 p = glm::cross(kRay.direction, e2);
            const float det = glm::dot(e1, p);
            if (std::abs(det) < 1e-8f) continue;
            const float inv = 1.0f / det;
            const Vector3 s = kRay.origin - triangles[i];
            const float u = glm::dot(s, p) * inv;
            if (u < 0.0f || u > 1.0f) continue;
            const Vector3 q = glm::cross(s, e1);
            const float v = glm::dot(kRay.direction, q) * inv;
            if (v < 0.0f || u + v > 1.0f) continue;
            const float t = glm::dot(e2, q) * inv;
            if (t > 0.0f && t < nearest && t < kLimit) nearest = t;
        }
        benchmark::DoNotOptimize(nearest);
    }
    state.counters["distance"] = nearest;
}

BENCHMARK(BM_RayTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CameraTest)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareRayTriangleLoop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
