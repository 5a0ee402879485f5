/*
 * Runs the physics components end to end: the tests build small scenes from game objects, let
 * simulated time pass, and check where things end up and which contact starts were reported. A
 * World owns the runtime for one scene, Floor and Box supply the usual bodies, and Starts
 * subscribes to colliders and logs the names they report. Order matters: the World comes first,
 * and subscriptions are made before the steps whose contacts they should catch. Tolerances are a
 * few hundredths of a metre where a body settles by contact, and much tighter where a value
 * follows directly from arithmetic.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::physics {
namespace {

using engine::GameObject;
using engine::Ref;
using testing::TestRuntime;

// One fixed step per frame, so that frame counts are step counts.
struct World {
    TestRuntime runtime;
    // Tests may use any duration with Seconds, because the frame length is fixed here, before the
    // first tick.
    World() { runtime.SetFrameSeconds(runtime.Runtime().FixedDeltaTime()); }
    void Seconds(double seconds) { runtime.TickSeconds(seconds); }
};

// The box is 1 high and centred at y = -0.5, so its top face lies at y = 0 and resting heights can
// be read as distances from zero. It gets no Rigidbody, so it stays where it is put.
Ref<GameObject> Floor(const std::string& name = "floor") {
    auto floor = GameObject::Create(name);
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->size = {20, 1, 20};
    return floor;
}

Ref<GameObject> Box(const std::string& name, const Vector3& position) {
    auto box = GameObject::Create(name);
    box->GetTransform().SetPosition(position);
    box->AddComponent<BoxCollider>();
    box->AddComponent<Rigidbody>();
    return box;
}

// Names of the other colliders in the order their contact starts arrived.
struct Starts {
    // Collision and trigger starts share this one list, which keeps their relative order but not
    // which kind each was.
    std::vector<std::string> names;
    // Holds the handles for as long as the recorder lives. Being declared after names, it is
    // destroyed before it, so the list is still there while the handles go.
    std::vector<DisposablePtr> subscriptions;
    // The callback captures this, so a Starts must stay at the same address once subscribed: don't
    // copy or move it, or keep it in a container that reallocates.
    void Collisions(Collider& collider) {
        subscriptions.push_back(collider.OnCollisionEnter().Subscribe([this](const Collision& c) {
            names.push_back(c.otherCollider->GetGameObject().Name());
        }));
    }
    void Triggers(Collider& collider) {
        subscriptions.push_back(collider.OnTriggerEnter().Subscribe(
            [this](Collider& other) { names.push_back(other.GetGameObject().Name()); }));
    }
};

TEST(PhysicsTest, ABoxFallsRestsOnTheFloorAndSleeps) {
    World world;
    auto floor = Floor();
    auto box = Box("box", {0, 3, 0});
    Starts onBox;
    onBox.Collisions(*box->GetComponent<BoxCollider>());

    world.Seconds(0.5);
    EXPECT_LT(box->GetTransform().Position().y, 3.0f) << "gravity pulls it down";
    EXPECT_TRUE(world.runtime.RunUntil([&] { return box->GetComponent<Rigidbody>()->IsSleeping(); }, 1000));
    EXPECT_NEAR(box->GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(box->GetTransform().Position().x, 0.0f, 0.01f);
    // Checked only after the box has gone to sleep, so a start repeated during the many resting
    // steps would show up as an extra name.
    EXPECT_EQ(onBox.names, std::vector<std::string>{"floor"}) << "one start for a box resting for seconds";

    // Sleeping bodies stay put; moving one by code wakes it where it was put.
    box->GetTransform().SetPosition({2, 1.5f, 0});
    // Kept short so the box is still in the air: its underside starts at y = 1, and a box that
    // slept on would stay at exactly 1.5.
    world.Seconds(0.1);
    EXPECT_FALSE(box->GetComponent<Rigidbody>()->IsSleeping());
    EXPECT_NEAR(box->GetTransform().Position().x, 2.0f, 0.01f);
    EXPECT_LT(box->GetTransform().Position().y, 1.5f);
}

TEST(PhysicsTest, ContactAndTriggerStartsArriveOncePerPairInOrder) {
    World world;
    auto floor = Floor();
    // Its underside is 0.5 above the floor against 3.5 for "high", so it lands first. At x = -3 it
    // also misses the gate, which spans x from 1.5 to 4.5.
    auto low = Box("low", {-3, 1, 0});
    auto high = Box("high", {3, 4, 0});
    auto gate = GameObject::Create("gate");
    gate->GetTransform().SetPosition({3, 2, 0});
    auto gateCollider = gate->AddComponent<BoxCollider>();
    // Spans y from 1.75 to 2.25. The underside of "high" starts at 3.5, so it enters the gate
    // after falling 1.25 and reaches the floor only later.
    gateCollider->size = {3, 0.5f, 3};
    gateCollider->SetIsTrigger(true);

    Starts onFloor, onHigh, onGate;
    onFloor.Collisions(*floor->GetComponent<BoxCollider>());
    onHigh.Collisions(*high->GetComponent<BoxCollider>());
    onHigh.Triggers(*high->GetComponent<BoxCollider>());
    onGate.Triggers(*gateCollider);
    // Listens for collisions as well, so that one wrongly raised by the trigger would add a second
    // "high" to the list.
    onGate.Collisions(*gateCollider);

    world.Seconds(4);
    EXPECT_EQ(onFloor.names, (std::vector<std::string>{"low", "high"}));
    EXPECT_EQ(onHigh.names, (std::vector<std::string>{"gate", "floor"})) << "through the trigger, then onto the floor";
    EXPECT_EQ(onGate.names, std::vector<std::string>{"high"}) << "a trigger reports no collision";
    EXPECT_NEAR(high->GetTransform().Position().y, 0.5f, 0.03f) << "a trigger does not block";
}

// A collider follows the bodies that come and go on its object, and its trigger flag as it changes.
TEST(PhysicsTest, ACollidersBodyAndTriggerFlagTakeEffectAtTheNextStep) {
    World world;
    auto floor = Floor();
    auto crate = GameObject::Create("crate");
    crate->GetTransform().SetPosition({0, 3, 0});
    auto collider = crate->AddComponent<BoxCollider>();
    // The collider is simulated alone first, so the body added below joins an object that has
    // already been through steps.
    world.Seconds(0.2);
    EXPECT_FLOAT_EQ(crate->GetTransform().Position().y, 3.0f) << "without a body it stands still";

    auto body = crate->AddComponent<Rigidbody>();
    world.Seconds(0.3);
    EXPECT_LT(crate->GetTransform().Position().y, 3.0f) << "with one it falls";

    GameObject::DestroyImmediate(body);
    // Read after the body is destroyed, so any later movement, however small, breaks the
    // comparison.
    const float stopped = crate->GetTransform().Position().y;
    world.Seconds(0.2);
    EXPECT_FLOAT_EQ(crate->GetTransform().Position().y, stopped) << "static again once the body goes";

    // A falling body whose one collider turns into a trigger passes through the floor, and what
    // it meets reports a trigger start, not a collision.
    crate->GetTransform().SetPosition({0, 1, 0});
    // The earlier body was destroyed, so the crate needs a new one to fall again.
    crate->AddComponent<Rigidbody>();
    // The crate is stepped while still solid, so the flag changes on a body already in motion. Its
    // underside starts at 0.5, so it has not reached the floor yet.
    world.Seconds(0.02);
    collider->SetIsTrigger(true);
    Starts onFloor;
    onFloor.Collisions(*floor->GetComponent<BoxCollider>());
    onFloor.Triggers(*floor->GetComponent<BoxCollider>());
    world.Seconds(1.0);
    EXPECT_EQ(onFloor.names, std::vector<std::string>{"crate"});
    // The floor fills y from -1 to 0, so a centre below -1 has passed right through it. This is
    // what tells a trigger start from a collision, as the list holds only names.
    EXPECT_LT(crate->GetTransform().Position().y, -1.0f);
}

TEST(PhysicsTest, AnImpulseChangesMomentum) {
    World world;
    auto body = GameObject::Create("body");
    body->AddComponent<SphereCollider>();
    auto rigidbody = body->AddComponent<Rigidbody>();
    // Settings are edited in a local copy; nothing reaches the body until ApplySettings.
    auto settings = rigidbody->Settings();
    settings.mass = 2;
    settings.useGravity = false;
    settings.angularDrag = 0;
    rigidbody->ApplySettings(settings);

    rigidbody->AddImpulse({4, 0, 0});  // before its first step: kept until it is simulated
    // Velocity changes by impulse over mass, 4 / 2 = 2, and reads back before any step has run.
    // One second at that speed then gives the 2 m checked below.
    EXPECT_NEAR(rigidbody->Velocity().x, 2.0f, 1e-5f);
    world.Seconds(1.0);
    EXPECT_NEAR(body->GetTransform().Position().x, 2.0f, 0.05f);
    EXPECT_NEAR(body->GetTransform().Position().y, 0.0f, 1e-4f);
    rigidbody->AddImpulse({-4, 2, 0});
    // The second impulse adds (-2, 1, 0) to the velocity, which cancels x and leaves 1 along y.
    EXPECT_NEAR(rigidbody->Velocity().x, 0.0f, 1e-5f);
    EXPECT_NEAR(rigidbody->Velocity().y, 1.0f, 1e-5f);

    // A torque about the body's own x axis, with the body turned a quarter about z, spins it about
    // the world's y axis.
    rigidbody->SetVelocity({0, 0, 0});
    body->GetTransform().SetRotation(AngleAxis(90, {0, 0, 1}));
    world.Seconds(0.02);
    rigidbody->AddRelativeTorqueImpulse({0.1f, 0, 0});
    Vector3 spin = rigidbody->AngularVelocity();
    // Only the size of the spin is checked here, not its direction; the near-zero x and z show
    // that the torque was turned with the body.
    EXPECT_GT(std::fabs(spin.y), 0.1f);
    EXPECT_NEAR(spin.x, 0.0f, 1e-4f);
    EXPECT_NEAR(spin.z, 0.0f, 1e-4f);
}

TEST(PhysicsTest, KinematicBodiesFollowTheirTransformsAndPush) {
    World world;
    auto platform = GameObject::Create("platform");
    platform->AddComponent<BoxCollider>()->size = {4, 0.2f, 4};
    auto rigidbody = platform->AddComponent<Rigidbody>();
    auto settings = rigidbody->Settings();
    settings.isKinematic = true;
    rigidbody->ApplySettings(settings);
    auto box = Box("box", {0, 1, 0});

    world.Seconds(1.0);
    EXPECT_NEAR(platform->GetTransform().Position().y, 0.0f, 1e-6f) << "gravity does not move it";
    // The platform is 0.2 thick and centred at 0, so its top is at 0.1; half the box's height on
    // top gives 0.6.
    EXPECT_NEAR(box->GetTransform().Position().y, 0.6f, 0.03f) << "it holds what rests on it";

    for (int i = 1; i <= 50; ++i) {
        // Raises the platform in 50 moves of 0.02 m, 1 m in all, rather than in one jump, so the
        // box is carried. Ideally it ends at 1.6; the 1.45 bound leaves room for lag.
        platform->GetTransform().SetPosition({0, 0.02f * i, 0});
        world.Seconds(0.02);
    }
    EXPECT_NEAR(platform->GetTransform().Position().y, 1.0f, 1e-6f);
    EXPECT_GT(box->GetTransform().Position().y, 1.45f) << "it lifts what rests on it";

    // Moved into a trigger that nothing else moves, it reports the overlap.
    auto zone = GameObject::Create("zone");
    zone->GetTransform().SetPosition({10, 0, 0});
    auto zoneCollider = zone->AddComponent<SphereCollider>();
    zoneCollider->SetIsTrigger(true);
    Starts onZone;
    onZone.Triggers(*zoneCollider);
    // The box is left behind at x = 0, far from the zone, so "platform" is the only name expected.
    platform->GetTransform().SetPosition({10, 0, 0});
    world.Seconds(0.1);
    EXPECT_EQ(onZone.names, std::vector<std::string>{"platform"});
}

TEST(PhysicsTest, CapsulesLieAlongTheirAxis) {
    struct Case {
        // 0, 1 and 2 stand for the x, y and z axes.
        int direction;
        Vector3 size;
        // Half the capsule's extent along y: 1 when it stands upright, otherwise its radius of
        // 0.25.
        float restingHeight;
    };
    for (const Case& c : {Case{0, {2, 0.5f, 0.5f}, 0.25f}, Case{1, {0.5f, 2, 0.5f}, 1.0f}, Case{2, {0.5f, 0.5f, 2}, 0.25f}}) {
        SCOPED_TRACE(c.direction);
        // Made inside the loop, so each direction is simulated in a runtime of its own.
        World world;
        auto floor = Floor();
        auto body = GameObject::Create("capsule");
        body->GetTransform().SetPosition({0, 3, 0});
        auto capsule = body->AddComponent<CapsuleCollider>();
        capsule->radius = 0.25f;
        capsule->height = 2;
        capsule->direction = c.direction;
        // The height includes the round ends, so the extent is 2 along the axis and twice the
        // radius, 0.5, across it. The bounds are read before any step has run.
        EXPECT_TRUE(Approximately(capsule->GetBounds().Size(), c.size)) << capsule->GetBounds().Size().x;

        auto rigidbody = body->AddComponent<Rigidbody>();
        auto settings = rigidbody->Settings();
        // Without this the upright capsule could tip over and rest on its side, at 0.25 instead of
        // 1.
        settings.freezeRotation = true;
        rigidbody->ApplySettings(settings);
        world.Seconds(3);
        EXPECT_NEAR(body->GetTransform().Position().y, c.restingHeight, 0.03f);
    }
}

// Every three entries in triangles index one triangle's corners in vertices. The mesh is shared,
// so a collider can hold it after the caller lets go.
std::shared_ptr<render::Mesh> MakeMesh(std::vector<Vector3> vertices, std::vector<int> triangles) {
    auto mesh = std::make_shared<render::Mesh>();
    mesh->SetVertices(std::move(vertices));
    mesh->SetTriangles(std::move(triangles));
    return mesh;
}

TEST(PhysicsTest, MeshCollidersCollideWithTheirTrianglesOrHull) {
    World world;
    // A ground of two triangles, 20 m square, at y = 0.
    auto ground = GameObject::Create("ground");
    // Both triangles are wound so that the cross product of their edges, (b - a) x (c - a), points
    // up, towards the falling cube.
    ground->AddComponent<MeshCollider>()->sharedMesh =
        MakeMesh({{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});

    // A falling cube given as a convex mesh of its corners.
    std::vector<Vector3> corners;
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            for (float z : {-0.5f, 0.5f}) corners.push_back({x, y, z});
    auto cube = GameObject::Create("cube");
    cube->GetTransform().SetPosition({0, 2, 0});
    auto hull = cube->AddComponent<MeshCollider>();
    // The triangle list names just three of the eight corners, so resting at 0.5 depends on the
    // hull being built from all the vertices.
    hull->sharedMesh = MakeMesh(corners, {0, 1, 2});
    hull->convex = true;
    cube->AddComponent<Rigidbody>();

    // A mesh collider without a mesh touches nothing.
    auto ghost = GameObject::Create("ghost");
    // Placed above the ground, which reaches 10 m each way, so falling past it shows that there
    // was no contact.
    ghost->GetTransform().SetPosition({3, 2, 0});
    ghost->AddComponent<MeshCollider>();
    ghost->AddComponent<Rigidbody>();

    world.Seconds(3);
    EXPECT_NEAR(cube->GetTransform().Position().y, 0.5f, 0.04f);
    EXPECT_LT(ghost->GetTransform().Position().y, -10.0f);
    EXPECT_TRUE(Approximately(ground->GetComponent<MeshCollider>()->GetBounds().Size(), Vector3(20, 0, 20)));
}

TEST(PhysicsTest, SettingsReadBackInOrderAndRejectBadMass) {
    World world;
    auto body = GameObject::Create("body");
    auto rigidbody = body->AddComponent<Rigidbody>();
    RigidbodySettings settings;
    settings.angularDrag = 0.5f;
    settings.mass = 3;
    settings.centerOfMass = {0, 0.1f, 0};
    settings.collisionDetectionMode = CollisionDetectionMode::ContinuousDynamic;
    settings.constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationZ;
    settings.drag = 1;
    settings.interpolation = RigidbodyInterpolation::Interpolate;
    settings.maxAngularVelocity = 3;
    settings.maxDepenetrationVelocity = 5;
    // With gravity off, drag alone changes the y velocity, so its value after the step can be
    // worked out.
    settings.useGravity = false;
    settings.velocity = {1, 2, 3};
    rigidbody->ApplySettings(settings);
    world.Seconds(0.02);

    auto read = rigidbody->Settings();
    EXPECT_EQ(read.mass, 3);
    EXPECT_EQ(read.collisionDetectionMode, CollisionDetectionMode::ContinuousDynamic);
    EXPECT_EQ(read.constraints, settings.constraints);
    EXPECT_EQ(read.interpolation, RigidbodyInterpolation::Interpolate);
    EXPECT_EQ(read.velocity.x, 0.0f) << "a frozen axis keeps no motion";
    // Drag divides the velocity by 1 + drag * step: with drag 1 over 0.02 s, 2 becomes 2 / 1.02,
    // about 1.96.
    EXPECT_NEAR(read.velocity.y, 2.0f / 1.02f, 1e-3f) << "drag slows it";
    EXPECT_NEAR(body->GetTransform().Position().x, 0.0f, 1e-6f);

    // NaN is listed because it compares false with everything, so a plain "mass <= 0" test would
    // let it through.
    for (float mass : {0.0f, -1.0f, NAN}) {
        auto bad = settings;
        bad.mass = mass;
        EXPECT_THROW(rigidbody->ApplySettings(bad), std::invalid_argument);
    }
    EXPECT_EQ(rigidbody->Settings().mass, 3) << "a refused change keeps the old settings";
}

TEST(PhysicsTest, DestroyingABodyInItsOwnContactListenerIsSafe) {
    World world;
    auto floor = Floor();
    auto a = Box("a", {0, 1, 0});
    // Starts at the same height as "a", so both should land together and the second start has to
    // arrive although the first listener call destroyed a body. At 3 m apart the boxes never touch
    // each other.
    auto b = Box("b", {3, 1, 0});
    int starts = 0;
    auto subscription = floor->GetComponent<BoxCollider>()->OnCollisionEnter().Subscribe([&](const Collision& c) {
        ++starts;
        GameObject::DestroyImmediate(c.otherCollider->GetGameObject());
    });
    world.Seconds(2);
    // A Ref tests false once its object has been destroyed, even though the test still holds it.
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_EQ(starts, 2);
}


// A model: the body on its root, the shape on parts below it, each at its own pose.
TEST(PhysicsTest, CollidersBelowABodyAreItsPartsWhereTheyAre) {
    World world;
    auto floor = Floor();
    auto model = GameObject::Create("model");
    model->GetTransform().SetPosition({0, 3, 0});
    auto part = GameObject::Create("part", Ref<engine::Transform>(&model->GetTransform()));
    part->GetTransform().SetLocalPosition({0, 1, 0});
    // Lying on its side: 2 m along x before the turn, so 2 m tall after it.
    part->GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(90.0f), Vector3(0, 0, 1)));
    part->AddComponent<BoxCollider>()->size = {2, 0.5f, 0.5f};
    auto body = model->AddComponent<Rigidbody>();
    Starts onPart;
    onPart.Collisions(*part->GetComponent<BoxCollider>());
    // The link is found through the parent, before any step, and although the body was added after
    // the collider.
    EXPECT_EQ(part->GetComponent<BoxCollider>()->AttachedRigidbody().Get(), body.Get());

    ASSERT_TRUE(world.runtime.RunUntil([&] { return body->IsSleeping(); }, 1000));
    // The part's centre rests 1 m up (half its height); the root is 1 m below the part.
    EXPECT_NEAR(part->GetTransform().Position().y, 1.0f, 0.03f);
    EXPECT_NEAR(model->GetTransform().Position().y, 0.0f, 0.03f);
    EXPECT_EQ(onPart.names, std::vector<std::string>{"floor"});

    // Moving the part within the model reshapes the body: it settles on the part's new place.
    part->GetTransform().SetLocalPosition({0, 2, 0});
    model->GetTransform().SetPosition({0, 3, 0});
    // The body was asleep before the move, so some steps run first; otherwise the wait below could
    // end at once on the old sleep.
    world.Seconds(0.1);
    ASSERT_TRUE(world.runtime.RunUntil([&] { return body->IsSleeping(); }, 1000));
    // The part's centre again rests at 1, and the root is now 2 below it. The root can sink into
    // the floor because it has no collider of its own.
    EXPECT_NEAR(model->GetTransform().Position().y, -1.0f, 0.03f);
}

}  // namespace
}  // namespace korvan::physics
