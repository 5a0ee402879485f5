// 1,000 boxes falling onto a floor for 10 simulated seconds, through our physics layer (box
// colliders and rigid bodies on scene objects, stepped by the runtime's physics phase), beside a
// bare Bullet world of the same bodies: the same fixed step, solver, collision set-up, friction,
// floor and damping. Prints both, their ratio and how many bodies sleep at the end in each (the
// two worlds come to rest alike, so they did the same work).
//
// The boxes start 2 m apart from heights of 1 to 10 m, turned and tilted, so that they land at
// different times, tumble, settle and fall asleep: most of the run is the floor's contacts and
// the sleeping bodies, where a layer's own cost per body shows. The bodies are made and put into
// their world by one untimed step in both, so that what is timed is the stepping alone. The ratio
// is of the thread's processor time, which the load of other programs on the machine disturbs
// far less than the time on the clock (both are printed).

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/TestRuntime.h"

namespace {

using namespace korvan;

constexpr int kRows = 25;     // boxes along x
constexpr int kColumns = 40;  // boxes along z
constexpr double kStep = 0.02;  // the runtime's default fixed step
constexpr double kSeconds = 10.0;
constexpr int kSteps = static_cast<int>(kSeconds / kStep + 0.5);
constexpr float kFloorSide = 100.0f;
constexpr float kFriction = 0.6f;     // our layer's friction
constexpr float kAngularDrag = 0.05f;  // our layer's default angular drag

struct Pose {
    Vector3 position;
    float yaw;   // radians about the vertical
    float tilt;  // radians about x, after the yaw
};

std::vector<Pose> Poses() {
    std::vector<Pose> poses;
    for (int x = 0; x < kRows; ++x)
        for (int z = 0; z < kColumns; ++z) {
            const int k = x * 7 + z * 3;
            poses.push_back({Vector3(-24.0f + 2.0f * x, 1.0f + static_cast<float>(k % 10), -39.0f + 2.0f * z),
                             0.1f * static_cast<float>(k % 8), 0.25f * static_cast<float>(k % 3)});
        }
    return poses;
}

Quaternion Turn(const Pose& pose) {
    const Quaternion yaw(std::cos(pose.yaw / 2), 0, std::sin(pose.yaw / 2), 0);
    const Quaternion tilt(std::cos(pose.tilt / 2), std::sin(pose.tilt / 2), 0, 0);
    return yaw * tilt;
}

// Through our layer: scene objects stepped by a runtime whose every frame is one fixed step.
class OurWorld {
public:
    OurWorld() {
        runtime_.SetFrameSeconds(runtime_.Runtime().FixedDeltaTime());
        auto floor = engine::GameObject::Create("floor");
        floor->GetTransform().SetPosition({0, -0.5f, 0});
        floor->AddComponent<physics::BoxCollider>()->size = {kFloorSide, 1, kFloorSide};
        objects_.push_back(floor);
        for (const auto& pose : Poses()) {
            auto box = engine::GameObject::Create("box");
            box->GetTransform().SetPositionAndRotation(pose.position, Turn(pose));
            box->AddComponent<physics::BoxCollider>();
            bodies_.push_back(box->AddComponent<physics::Rigidbody>());
            objects_.push_back(box);
        }
        runtime_.Tick();
    }
    void Step() { runtime_.Tick(); }
    int Sleeping() const {
        int sleeping = 0;
        for (const auto& body : bodies_) sleeping += body->IsSleeping();
        return sleeping;
    }

private:
    testing::TestRuntime runtime_;
    std::vector<engine::Ref<engine::GameObject>> objects_;
    std::vector<engine::Ref<physics::Rigidbody>> bodies_;
};

// The same bodies in Bullet alone. Our layer's angular drag divides the spin by 1 + drag * dt a
// step; Bullet's damping multiplies it by (1 - damping)^dt, which is the same for this damping.
class BareWorld {
public:
    BareWorld() {
        world_.setGravity(btVector3(0, -9.81f, 0));
        floorObject_.setCollisionShape(&floorShape_);
        floorObject_.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.5f, 0)));
        world_.addCollisionObject(&floorObject_, btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        const btScalar angularDamping =
            1 - std::pow(1 + kAngularDrag * kStep, -1 / kStep);
        btVector3 inertia;
        boxShape_.calculateLocalInertia(1, inertia);
        for (const auto& pose : Poses()) {
            btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &boxShape_, inertia);
            info.m_friction = kFriction;
            auto body = std::make_unique<btRigidBody>(info);
            body->setDamping(0, angularDamping);
            const Quaternion turn = Turn(pose);
            const btTransform start(btQuaternion(turn.x, turn.y, turn.z, turn.w),
                                    btVector3(pose.position.x, pose.position.y, pose.position.z));
            body->setWorldTransform(start);
            body->setInterpolationWorldTransform(start);
            world_.addRigidBody(body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
            bodies_.push_back(std::move(body));
        }
        Step();
    }
    ~BareWorld() {
        for (auto& body : bodies_) world_.removeRigidBody(body.get());
        world_.removeCollisionObject(&floorObject_);
    }

    void Step() { world_.stepSimulation(static_cast<btScalar>(kStep), 0, static_cast<btScalar>(kStep)); }
    int Sleeping() const {
        int sleeping = 0;
        for (const auto& body : bodies_) sleeping += body->getActivationState() == ISLAND_SLEEPING;
        return sleeping;
    }

private:
    btDefaultCollisionConfiguration configuration_;
    btCollisionDispatcher dispatcher_{&configuration_};
    btDbvtBroadphase broadphase_;
    btSequentialImpulseConstraintSolver solver_;
    btDiscreteDynamicsWorld world_{&dispatcher_, &broadphase_, &solver_, &configuration_};
    btBoxShape floorShape_{btVector3(kFloorSide / 2, 0.5f, kFloorSide / 2)};
    btCollisionObject floorObject_;
    btBoxShape boxShape_{btVector3(0.5f, 0.5f, 0.5f)};
    std::vector<std::unique_ptr<btRigidBody>> bodies_;
};

template <typename TWorld>
void FallingBoxes(benchmark::State& state) {
    Log::SetMinimumLevel(LogLevel::Error);
    int sleeping = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<TWorld>();
        state.ResumeTiming();
        for (int step = 0; step < kSteps; ++step) world->Step();
        state.PauseTiming();
        sleeping = world->Sleeping();
        world.reset();
        state.ResumeTiming();
    }
    state.counters["sleeping"] = sleeping;
}

void OurLayer(benchmark::State& state) { FallingBoxes<OurWorld>(state); }
void BareBullet(benchmark::State& state) { FallingBoxes<BareWorld>(state); }

BENCHMARK(OurLayer)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BareBullet)->Iterations(1)->Unit(benchmark::kMillisecond);

// Keeps the mean times of each benchmark (the single run's without repetitions) for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const auto& run : runs) {
            const bool mean = run.run_type == Run::RT_Aggregate && run.aggregate_name == "mean";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if (!mean && !single) continue;
            Figures& figures = figures_[run.run_name.function_name];
            figures.cpu = run.GetAdjustedCPUTime() / 1e3;
            figures.real = run.GetAdjustedRealTime() / 1e3;
            if (auto found = run.counters.find("sleeping"); found != run.counters.end()) figures.sleeping = found->second.value;
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto ours = figures_.find("OurLayer");
        auto bare = figures_.find("BareBullet");
        if (ours == figures_.end() || bare == figures_.end() || bare->second.cpu <= 0) return;
        std::printf("\n%d falling boxes, %d steps of %.0f ms (%.0f simulated seconds), processor / clock time:\n",
                    kRows * kColumns, kSteps, kStep * 1e3, kSeconds);
        for (const auto& [label, figures] : {std::pair("our layer  ", ours->second), std::pair("bare Bullet", bare->second)})
            std::printf("  %s %8.1f / %8.1f ms, %.0f asleep at the end\n", label, figures.cpu * 1e3, figures.real * 1e3,
                        figures.sleeping);
        std::printf("  ratio       %8.2f / %8.2f (target: at most 1.20)\n", ours->second.cpu / bare->second.cpu,
                    ours->second.real / bare->second.real);
    }

private:
    struct Figures {
        double cpu = 0, real = 0, sleeping = 0;
    };
    std::map<std::string, Figures> figures_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
