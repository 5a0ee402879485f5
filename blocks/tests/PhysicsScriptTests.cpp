// Scripted physics and interaction: a spot's body from switching on to rest and back, the floor,
// contact reports with their repeat window, overlaps of spots moved by script; clicks and drags
// from the space input, and snapping to positions, a grid and target spots.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "blocks/api/BlocksSpot.h"
#include "blocks/api/PhysicsModule.h"
#include "blocks/api/SpaceModule.h"
#include "blocks/tests/TestHost.h"
#include "blocks/api/InteractionModule.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/input/SpaceInputModel.h"
#include "core/spots/SpotModel.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"

using namespace korvan;
using namespace korvan::blocks;
using namespace korvan::blocks::testing;

namespace {

// Adds nothing to SpotModelOf but a constructor, so whatever the tests see of a spot comes from
// the shared base and the modules.
class BoxSpot final : public SpotModelOf<BoxSpot, UnknownSpotResponse> {
public:
    BoxSpot(std::shared_ptr<engine::Ref<engine::GameObject>> object, std::shared_ptr<UnknownSpotResponse> record)
        : SpotModelOf(std::move(object), std::move(record)) {}
};

// Builds the JSON text through the library instead of by hand, so quotes and line breaks inside
// the script are escaped. An empty script still yields an init entry.
std::string Script(const std::string& init) { return nlohmann::json{{"globalEvents", {{"init", init}}}}.dump(); }

// Ties one host, one space input and the list of spots together. A test adds its spots first, then
// starts the engine with an init script that looks them up by name, and from there steps the
// runtime or hands contacts and input events to the modules itself.
class PhysicsScriptTest : public ::testing::Test {
protected:
    // Frame and fixed step have the same length, so one Tick stands for one physics step and
    // Tick(20) for 0.4 s. Expectations placed right after a single Tick rely on this.
    PhysicsScriptTest() {
        host.runtime.SetFrameSeconds(0.02);
        host.runtime.Runtime().SetFixedDeltaTime(0.02);
    }
    // The body runs before any member is destroyed, so the spots are disposed while the host and
    // its modules still exist.
    ~PhysicsScriptTest() override {
        for (auto& spot : models) spot->Dispose();
    }

    // The result of FindModule is dereferenced directly, here and in Physics(), so the host has to
    // be built with a module list that holds both.
    SpaceModule& Space() { return *FindModule<SpaceModule>(host); }
    PhysicsModule& Physics() { return *FindModule<PhysicsModule>(host); }

    // A spot at `position`; with `collider` a unit box on its root object.
    std::shared_ptr<BoxSpot> Add(const std::string& name, Vector3 position, bool collider = true,
                                 bool ownBody = false) {
        // The record is filled before the spot is built on it: scripts find the spot by this name,
        // input events by this id. A new id per call keeps spots apart even if names repeat.
        auto record = std::make_shared<UnknownSpotResponse>();
        record->Uuid = Guid::NewGuid();
        record->Name = name;
        record->Position = position;
        auto object = engine::GameObject::Create(name);
        if (collider) object->AddComponent<physics::BoxCollider>();
        if (ownBody) {
            auto body = object->AddComponent<physics::Rigidbody>();
            // The settings are edited in a local copy, so nothing reaches the body before
            // ApplySettings.
            auto settings = body->Settings();
            settings.mass = 3;
            settings.drag = 0.5f;
            body->ApplySettings(settings);
        }
        // Collider and body are already on the object when Initialize runs, and the spot is active
        // before the space module gets it. The own-body test depends on this order, since it
        // checks the body before any script or step has run.
        auto spot = std::make_shared<BoxSpot>(std::make_shared<engine::Ref<engine::GameObject>>(object), record);
        spot->Initialize();
        spot->SetActive().Execute(true);
        models.push_back(spot);
        Space().AddSpots({spot});
        return spot;
    }

    // Spots have to be added before this call, because the init script runs as the engine starts
    // and looks them up.
    BlocksEngine& Engine(const std::string& init = "") { return host.Engine(Script(init), "Physics"); }
    // Reads the live transform, not the position in the record, so it shows what physics and
    // scripts have done to the spot.
    static Vector3 At(const ISpotModel& spot) { return spot.SceneObject()->GetTransform().Position(); }
    // Null if the object has no body, which is how the tests recognise a spot at rest. The lookup
    // is repeated per call because the module adds and removes bodies between steps.
    static physics::Rigidbody* Body(const ISpotModel& spot) {
        return spot.SceneObject()->GetComponent<physics::Rigidbody>().Get();
    }
    // Finds just a box on the root object. The mesh test, whose collider sits on a child, looks
    // its collider up itself.
    static physics::Collider* Collider(const ISpotModel& spot) {
        return spot.SceneObject()->GetComponent<physics::BoxCollider>().Get();
    }
    // A contact start between the root colliders of two spots, as `a` sees it.
    static physics::Collision Contact(const ISpotModel& a, const ISpotModel& b) {
        physics::Collision collision;
        collision.collider = engine::Ref<physics::Collider>(Collider(a));
        collision.otherCollider = engine::Ref<physics::Collider>(Collider(b));
        // One default contact keeps the list from being empty. The two spots need not be anywhere
        // near each other.
        collision.contacts.push_back({});
        return collision;
    }

    // Declared before the host, whose initializer takes its address. Members are destroyed in
    // reverse order, so the input also outlives the host.
    SpaceInputModel input;
    TestHost host{DefaultModules(), &input};
    std::vector<std::shared_ptr<BoxSpot>> models;
};

// A pointer of the viewer: its pose is a scene object's.
class Pointer final : public ISpaceInteractor {
public:
    Pointer() : object_(engine::GameObject::Create("Pointer")) {}
    // Each pointer owns its scene object and removes it with itself, so temporary pointers leave
    // nothing behind in the scene.
    ~Pointer() override { engine::Object::DestroyImmediate(engine::Ref<engine::Object>(object_.Get())); }
    // Hands out the live transform, so a test moves the pointer by setting a position on it.
    engine::Ref<engine::Transform> transform() const override {
        return engine::Ref<engine::Transform>(&object_->GetTransform());
    }

private:
    engine::Ref<engine::GameObject> object_;
};

}  // namespace

TEST_F(PhysicsScriptTest, ASpotFallsOntoTheFloorAndRestsWithoutABodyOnceSwitchedOff) {
    auto box = Add("Box", {0, 3, 0});
    auto& engine = Engine("var b = Space.getSpot('Box'); b.physics.mass = 2; b.physics.enabled = true;");
    EXPECT_EQ(Body(*box), nullptr);  // the body comes at the next physics step
    host.runtime.Tick();
    ASSERT_NE(Body(*box), nullptr);
    EXPECT_FALSE(Body(*box)->Settings().isKinematic);
    EXPECT_FLOAT_EQ(Body(*box)->Settings().mass, 2.0f);
    EXPECT_FALSE(Collider(*box)->IsTrigger());
    // The centre of a unit box on the floor is at 0.5, so the box drops 2.5 m. Under ordinary
    // gravity that takes about 0.7 s, and the rest of the 4 s is for settling.
    host.runtime.TickSeconds(4);
    EXPECT_NEAR(At(*box).y, 0.5, 0.02);
    EXPECT_NEAR(glm::length(Body(*box)->Velocity()), 0.0, 0.05);

    // Switched off, it keeps its body until it sleeps or two seconds passed; then none is left.
    engine.ExecuteScript("b.physics.enabled = false;");
    // The script property changes at once, although the body is still there for a while.
    EXPECT_EQ(engine.Evaluate("b.physics.enabled"), false);
    // Longer than the two-second limit, so the body must be gone whether or not it fell asleep
    // earlier.
    host.runtime.TickSeconds(2.5);
    EXPECT_EQ(Body(*box), nullptr);
    EXPECT_FALSE(Collider(*box)->IsTrigger());

    // A script move makes it kinematic with trigger colliders, and it rests again afterwards.
    engine.ExecuteScript("b.position = {x: 1, y: 1, z: 0};");
    // No Tick lies between the move and this check: unlike switching physics on, a script move has
    // to create the body within the call.
    ASSERT_NE(Body(*box), nullptr);
    EXPECT_TRUE(Body(*box)->Settings().isKinematic);
    EXPECT_TRUE(Collider(*box)->IsTrigger());
    host.runtime.TickSeconds(2.5);
    EXPECT_EQ(Body(*box), nullptr);
    // Physics is still off, so the box must keep the height the script gave it. With a falling
    // body it would be back at 0.5.
    EXPECT_NEAR(At(*box).y, 1.0, 1e-4);
}

TEST_F(PhysicsScriptTest, AModelsOwnBodyComesBackKinematicWithItsSettingsAndScriptValues) {
    auto crate = Add("Crate", {0, 2, 0}, true, true);
    // Nothing has been ticked and no engine exists yet: taking the spot in is enough to make the
    // model's own body kinematic and its colliders triggers.
    ASSERT_NE(Body(*crate), nullptr);
    EXPECT_TRUE(Body(*crate)->Settings().isKinematic);
    EXPECT_TRUE(Collider(*crate)->IsTrigger());
    auto& engine = Engine("var c = Space.getSpot('Crate');");
    // Mass and drag start from the model's body, so scripts read 3 and 0.5 without having set
    // anything.
    EXPECT_EQ(engine.Evaluate("c.physics.mass"), 3);
    EXPECT_EQ(engine.Evaluate("c.physics.drag"), 0.5);

    engine.ExecuteScript("c.physics.enabled = true; c.physics.mass = 4;");
    host.runtime.TickSeconds(3);
    EXPECT_FALSE(Body(*crate)->Settings().isKinematic);
    EXPECT_NEAR(At(*crate).y, 0.5, 0.02);

    engine.ExecuteScript("c.physics.enabled = false;");
    host.runtime.TickSeconds(2.5);
    // Here the resting state differs from that of a spot without an own body: the body stays, but
    // kinematic. The assertion guards the dereference below.
    ASSERT_NE(Body(*crate), nullptr);
    const auto settings = Body(*crate)->Settings();
    EXPECT_TRUE(settings.isKinematic);
    EXPECT_FLOAT_EQ(settings.mass, 4.0f);  // the script's value survives the restore
    // No script wrote the drag, so this is still the model's value, carried through switching
    // physics on and off.
    EXPECT_FLOAT_EQ(settings.drag, 0.5f);
    EXPECT_TRUE(Collider(*crate)->IsTrigger());
}

TEST_F(PhysicsScriptTest, ForcesAndValuesWaitForTheNextStepAndBadValuesAreRefused) {
    auto ball = Add("Ball", {0, 0.5f, 0});
    auto& engine = Engine(R"(var b = Space.getSpot('Ball');
        b.physics.useGravity = false;
        b.physics.addForce({x: 5, y: 0, z: 0});)");
    host.runtime.Tick();
    EXPECT_EQ(Body(*ball), nullptr);  // physics off and not moved: nothing to push

    engine.ExecuteScript("b.physics.enabled = true;");
    // This step gives the ball its body, so the writes that follow meet an existing one.
    host.runtime.Tick();
    engine.ExecuteScript("b.physics.velocity = {x: 0, y: 0, z: 1}; b.physics.addForce({x: 2, y: 0, z: 0});");
    // Reading gives the body's present velocity, not the value waiting for the next step, hence
    // still 0.
    EXPECT_EQ(engine.Evaluate("b.physics.velocity.z"), 0);
    host.runtime.Tick();
    const Vector3 velocity = Body(*ball)->Velocity();
    EXPECT_NEAR(velocity.z, 1.0, 0.05);
    // The waiting velocity sets x to 0, then the impulse adds 2 / 1 = 2. In the opposite order the
    // velocity write would wipe out the push and leave 0.
    EXPECT_NEAR(velocity.x, 2.0, 0.1);  // impulse over the mass of 1 kg, after the velocity write

    for (const char* bad : {"b.physics.mass = 0;", "b.physics.mass = 'heavy';", "b.physics.drag = -1;",
                            "b.physics.addForce(3);"}) {
        // Counted anew for each script, so a value accepted without complaint can't hide behind an
        // earlier error.
        const auto errors = host.errors.size();
        engine.ExecuteScript(bad);
        EXPECT_GT(host.errors.size(), errors) << bad;
    }
    // The refused values must not have been stored either: the mass is still the 1 it had before
    // the loop.
    EXPECT_EQ(engine.Evaluate("b.physics.mass"), 1);
}

TEST_F(PhysicsScriptTest, ContactsBetweenTheSameObjectsRepeatOnlyAfterAQuarterSecond) {
    auto a = Add("A", {0, 10, 0});
    auto b = Add("B", {5, 10, 0});
    // Nothing sets enableCollisionEvents here: registering B's own handler turns its events on,
    // and that is enough for the pair to report although A has no handler.
    auto& engine = Engine(R"(var hits = [], mine = [];
        function onCollision(e) { hits.push(e.spot.name + '>' + (e.otherSpot ? e.otherSpot.name : 'floor')); }
        Space.getSpot('B').onCollision(function(e) { mine.push(e.otherSpot.name); });)");
    host.current = &engine;
    const auto contact = Contact(*a, *b);

    // The contacts are handed in directly, since the spots are 5 m apart and would not touch. That
    // also gives exact control over the time between them.
    Physics().HandleCollision(*a, contact);
    host.runtime.TickSeconds(0.2);
    Physics().HandleCollision(*b, Contact(*b, *a));  // the other side of the same pair, 0.2 s later
    host.runtime.TickSeconds(0.3);
    // By now 0.5 s have passed since the first contact and 0.3 s since the ignored one, so the
    // quarter second is over whichever of them it is counted from.
    Physics().HandleCollision(*a, contact);
    // Two reports from three contacts. The middle one came from B's side and was still dropped, so
    // the window belongs to the pair regardless of order.
    EXPECT_EQ(engine.Evaluate("hits"), ScriptValue::parse(R"(["A>B", "A>B"])"));
    // B's own handler sees A as the other spot even though the contact was handed in from A's
    // side.
    EXPECT_EQ(engine.Evaluate("mine"), ScriptValue::parse(R"(["A", "A"])"));

    // Neither spot with collision events: nothing runs.
    engine.ExecuteScript("Space.getSpot('B').enableCollisionEvents = false;");
    // Waits out the repeat window, so the silence that follows can only come from the switched-off
    // events.
    host.runtime.TickSeconds(0.5);
    Physics().HandleCollision(*a, contact);
    EXPECT_EQ(engine.Evaluate("hits.length"), 2);
}

TEST_F(PhysicsScriptTest, TheFloorReportsLandingsOnlyWhileItsEventsAreOn) {
    auto quiet = Add("Quiet", {0, 1.5f, 0});
    auto loud = Add("Loud", {3, 1.5f, 0});
    // For Quiet the order matters: registering a handler turns collision events on, so they are
    // switched off after it.
    auto& engine = Engine(R"(var hits = [], local = [];
        function onCollision(e) { hits.push(e.spot.name + '>' + (e.otherSpot ? e.otherSpot.name : 'floor')); }
        Space.getSpot('Loud').onCollision(function(e) { local.push(e.otherSpot); });
        Space.getSpot('Quiet').onCollision(function(e) { local.push('quiet'); });
        Space.getSpot('Quiet').enableCollisionEvents = false;
        Space.getSpot('Quiet').physics.enabled = true;)");
    host.current = &engine;
    // Quiet alone has physics so far. It drops 1 m and lands well within the 2 s, so the missing
    // report is not a missing landing.
    host.runtime.TickSeconds(2);
    EXPECT_EQ(engine.Evaluate("hits.length"), 0);  // floor events are off at start
    EXPECT_EQ(engine.Evaluate("Physics.floor.enableCollisionEvents"), false);
    EXPECT_EQ(engine.Evaluate("Physics.floor.enabled"), true);

    // Quiet already lies on the floor from the first part, so it is lifted back to 1.5 to land a
    // second time.
    engine.ExecuteScript(R"(Physics.floor.enableCollisionEvents = true;
        Space.getSpot('Quiet').position = {x: 0, y: 1.5, z: 0}; Space.getSpot('Quiet').physics.enabled = true;
        Space.getSpot('Loud').physics.enabled = true;)");
    host.current = &engine;
    host.runtime.TickSeconds(2);
    // The event runs for both; only the spot with collision events gets its own handler.
    EXPECT_THAT(engine.Evaluate("hits").dump(), ::testing::HasSubstr("Quiet>floor"));
    EXPECT_THAT(engine.Evaluate("hits").dump(), ::testing::HasSubstr("Loud>floor"));
    // The single entry is Loud's, with null as the other spot because the floor is not one.
    // Quiet's handler would have added the text 'quiet'.
    EXPECT_EQ(engine.Evaluate("local"), ScriptValue::parse("[null]"));

    // Switching the floor off lets spots fall through it.
    engine.ExecuteScript("Physics.floor.enabled = false; Space.getSpot('Loud').physics.velocity = {x: 0, y: 1, z: 0};");
    // Starting at 0.5 with 1 m/s upwards, a free fall of 1.5 s ends near -9, so the limit of -1
    // leaves ample room. A floor still in place would hold the box at 0.5.
    host.runtime.TickSeconds(1.5);
    EXPECT_LT(At(*loud).y, -1.0f);
}

TEST_F(PhysicsScriptTest, ScriptMovedSpotsReportAnOverlapOnceWhileItLasts) {
    auto a = Add("A", {0, 1, 0});
    auto b = Add("B", {3, 1, 0});
    auto& engine = Engine(R"(var hits = [];
        function onCollision(e) { hits.push(e.spot.name + '>' + e.otherSpot.name); }
        var a = Space.getSpot('A'), b = Space.getSpot('B');
        a.enableCollisionEvents = true; b.enableCollisionEvents = true;)");
    host.current = &engine;
    // Both are moved by script; the overlap is found from where they are now.
    engine.ExecuteScript("a.position = {x: 0, y: 1, z: 0.01}; b.position = {x: 2.5, y: 1, z: 0};");
    // Unit boxes at the same height overlap along x when their centres are less than 1 apart. At
    // 2.5 they are clear of each other.
    host.runtime.Tick();
    EXPECT_EQ(engine.Evaluate("hits.length"), 0);
    engine.ExecuteScript("b.position = {x: 0.8, y: 1, z: 0};");
    host.runtime.Tick(3);
    // At 0.8 the boxes overlap. Both spots have events on and both were moved, yet the pair gives
    // one report, not a second one as B>A.
    EXPECT_EQ(engine.Evaluate("hits"), ScriptValue::parse(R"(["A>B"])"));
    engine.ExecuteScript("b.position = {x: 0.7, y: 1, z: 0};");
    // These 20 steps last 0.4 s, longer than the quarter-second repeat window. No second report
    // therefore means the lasting overlap itself is remembered.
    host.runtime.Tick(20);
    EXPECT_EQ(engine.Evaluate("hits.length"), 1);

    // Apart and together again: a new report.
    engine.ExecuteScript("b.position = {x: 3, y: 1, z: 0}; a.position = {x: 0, y: 1, z: 0};");
    // Gives the module time to see the spots apart, and lets the repeat window run out, before
    // they meet again.
    host.runtime.Tick(20);
    engine.ExecuteScript("b.position = {x: 0.5, y: 1, z: 0}; a.position = {x: 0, y: 1, z: 0.02};");
    host.runtime.Tick(2);
    EXPECT_EQ(engine.Evaluate("hits.length"), 2);
}

TEST_F(PhysicsScriptTest, MeshRenderersGetConvexCollidersWhenPhysicsStarts) {
    // Built by hand because this model must have no collider at all, neither on its root nor on
    // the part.
    auto record = std::make_shared<UnknownSpotResponse>();
    record->Uuid = Guid::NewGuid();
    record->Name = "Model";
    record->Position = {0, 2, 0};
    auto object = engine::GameObject::Create("Model");
    // The mesh sits on a child, so the collider has to be created where the renderer is and still
    // move the root.
    auto part = engine::GameObject::Create("Part", engine::Ref<engine::Transform>(&object->GetTransform()));
    auto mesh = std::make_shared<render::Mesh>();
    // A unit cube; concave as far as its collider knows until physics makes it convex.
    mesh->SetVertices({{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, -0.5f},
                       {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {-0.5f, 0.5f, 0.5f}});
    // Twelve triangles, two for each of the six faces, over the eight corners above.
    mesh->SetTriangles({0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, 0, 1, 5, 0, 5, 4,
                        3, 6, 2, 3, 7, 6, 0, 4, 7, 0, 7, 3, 1, 2, 6, 1, 6, 5});
    mesh->RecalculateBounds();
    part->AddComponent<render::MeshFilter>()->SetSharedMesh(mesh);
    part->AddComponent<render::MeshRenderer>();
    auto spot = std::make_shared<BoxSpot>(std::make_shared<engine::Ref<engine::GameObject>>(object), record);
    spot->Initialize();
    spot->SetActive().Execute(true);
    models.push_back(spot);
    Space().AddSpots({spot});
    auto& engine = Engine("Space.getSpot('Model').physics.enabled = true;");
    (void)engine;
    host.runtime.Tick();
    auto collider = part->GetComponent<physics::MeshCollider>();
    // Stops the test here if there is no collider, as the next lines dereference it.
    ASSERT_TRUE(collider);
    EXPECT_TRUE(collider->convex);
    // The collider refers to the renderer's own mesh object, not to a copy.
    EXPECT_EQ(collider->sharedMesh, mesh);
    host.runtime.TickSeconds(3);
    EXPECT_NEAR(At(*spot).y, 0.5, 0.05);  // the hull keeps Bullet's margin around it
}

TEST_F(PhysicsScriptTest, ClicksAndDragsReachTheHandlersOfTheSpotTheyTouch) {
    auto clickOnly = Add("Button", {0, 1, 0});
    auto grab = Add("Handle", {2, 1, 0});
    // What a spot accepts follows from its setup: the click handler makes Button clickable,
    // attaching and the end handler make Handle selectable. The numbers logged by a click come
    // from the event's point and the pointer's height.
    auto& engine = Engine(R"(var seen = [];
        var button = Space.getSpot('Button'), handle = Space.getSpot('Handle');
        button.interaction.onClick(function(e) {
            seen.push('click ' + e.spot.name + ' ' + e.pointOfInteraction.x + ' ' + (e.interactor.position.y)); });
        handle.interaction.setAttachToInteractor(true)
            .onEnd(function(e) { seen.push('end ' + e.spot.name); });)");
    host.current = &engine;
    const auto pointer = std::make_shared<Pointer>();
    pointer->transform()->SetPosition({2, 3, 0});
    const auto clickable = [&](const ISpotModel& spot) {
        // The question travels in the argument object: whoever handles the query writes the answer
        // into it, and it is read back after Execute returns.
        auto query = std::make_shared<IsSpotClickableQueryArgs>(spot.Uuid());
        input.IsSpotClickable().Execute(query);
        return query->IsClickable();
    };
    const auto selectable = [&](const ISpotModel& spot) {
        auto query = std::make_shared<IsSpotSelectableQueryArgs>(spot.Uuid());
        input.IsSpotSelectable().Execute(query);
        return query->IsSelectable();
    };
    EXPECT_TRUE(clickable(*clickOnly));
    EXPECT_FALSE(selectable(*clickOnly));
    EXPECT_FALSE(clickable(*grab));
    EXPECT_TRUE(selectable(*grab));

    input.Clicked().Execute(std::make_shared<ClickedEventArgs>(pointer, clickOnly->Uuid(), Vector3(0.25f, 1, 0)));
    // Handle has no click handler, so this click must leave no entry in the list.
    input.Clicked().Execute(std::make_shared<ClickedEventArgs>(pointer, grab->Uuid(), Vector3(2, 1, 0)));
    EXPECT_EQ(engine.Evaluate("seen"), ScriptValue::parse(R"(["click Button 0.25 3"])"));

    // A drag with attach-to-interactor: the spot follows the pointer until released.
    input.SelectEntered().Execute(std::make_shared<SelectEnteredEventArgs>(pointer, grab->Uuid(), Vector3(2, 1, 0)));
    // Looked up through the space module because the attached state is read from its spot object,
    // not from the model.
    auto& handle = *Space().GetSpot(grab->Uuid());
    EXPECT_TRUE(handle.IsAttachedToInteractor(pointer->transform().Get()));
    // Disabled meanwhile: clicks and queries are ignored, but the running drag still ends.
    engine.ExecuteScript("handle.interaction.enabled = false; button.interaction.setEnabled(false);");
    EXPECT_FALSE(clickable(*clickOnly));
    EXPECT_FALSE(selectable(*grab));
    input.Clicked().Execute(std::make_shared<ClickedEventArgs>(pointer, clickOnly->Uuid(), Vector3(0)));
    // The drag belongs to the pointer that began it, so the release of a different pointer must
    // not end it.
    input.SelectExited().Execute(std::make_shared<SelectExitedEventArgs>(std::make_shared<Pointer>()));  // another one
    EXPECT_TRUE(handle.IsAttachedToInteractor(pointer->transform().Get()));
    input.SelectExited().Execute(std::make_shared<SelectExitedEventArgs>(pointer));
    EXPECT_FALSE(handle.IsAttachedToInteractor(pointer->transform().Get()));
    // The end handler ran although its interaction was disabled, while the click on the disabled
    // Button added nothing.
    EXPECT_EQ(engine.Evaluate("seen"), ScriptValue::parse(R"(["click Button 0.25 3", "end Handle"])"));

    // reset drops every handler and enables the spot again.
    engine.ExecuteScript("button.interaction.reset();");
    EXPECT_EQ(engine.Evaluate("button.interaction.enabled"), true);
    // Enabled, but with its click handler gone there is nothing left to click.
    EXPECT_FALSE(clickable(*clickOnly));
}

TEST_F(PhysicsScriptTest, SnappingReportsTheClosestPositionOnceAndGridChanges) {
    Add("Piece", {0, 0, 0});
    auto& engine = Engine(R"(var snaps = [];
        var piece = Space.getSpot('Piece');
        piece.interaction.snapping.onSnapping(function(e) {
            snaps.push([e.targetSpot, e.targetPosition.x, e.targetPosition.z]); })
            .setPositions([{x: 1, y: 0, z: 0}, {x: 2, y: 0, z: 0}], 0.5).setEnabled(true);)");
    host.current = &engine;
    struct Step {
        float x;
        const char* reported;  // the snaps after the step
    };
    // The list builds up over the steps. What is reported is the position snapped to, not where
    // the piece is: at 1.6 the first target is 0.6 away and out of range, the second 0.4, so x is
    // 2.
    const Step steps[] = {
        {0.0f, "[]"},                                        // out of range of both
        {1.3f, "[[null,1,0]]"},                              // 0.3 from the first, 0.7 from the second
        {1.2f, "[[null,1,0]]"},                              // still near the first: nothing new
        {1.6f, "[[null,1,0],[null,2,0]]"},                   // closer to the second
        {3.0f, "[[null,1,0],[null,2,0]]"},                   // out of range
        {2.1f, "[[null,1,0],[null,2,0],[null,2,0]]"},        // back in range: reported again
    };
    for (const auto& step : steps) {
        engine.ExecuteScript("piece.position = {x: " + std::to_string(step.x) + ", y: 0, z: 0};");
        host.runtime.Tick();
        EXPECT_EQ(engine.Evaluate("snaps"), ScriptValue::parse(step.reported)) << step.x;
    }

    // A grid on x and z: each change of a rounded coordinate is reported (halfway goes to even).
    engine.ExecuteScript(R"(snaps = []; piece.interaction.snapping.reset();
        piece.interaction.snapping.setGridSize(1, null, 1).setEnabled(true);)");
    // The first row reports the cell (4, 0). Later rows report only if rounding x or z gives
    // another cell, as when z goes from 0.1 to 0.6 and rounds to 1, or x goes to 5.5 and rounds to
    // 6.
    const std::pair<Vector3, const char*> grid[] = {
        {{4.4f, 0.3f, 0.2f}, "[[null,4,0]]"},
        {{4.5f, 0.9f, 0.1f}, "[[null,4,0]]"},  // y is not snapped; 4.5 rounds to 4
        {{4.5f, 0, 0.6f}, "[[null,4,0],[null,4,1]]"},
        {{5.5f, 0, 0.6f}, "[[null,4,0],[null,4,1],[null,6,1]]"},
    };
    for (const auto& [position, reported] : grid) {
        engine.ExecuteScript("piece.position = {x: " + std::to_string(position.x) + ", y: " + std::to_string(position.y) +
                             ", z: " + std::to_string(position.z) + "};");
        host.runtime.Tick();
        EXPECT_EQ(engine.Evaluate("snaps"), ScriptValue::parse(reported)) << position.x << " " << position.z;
    }
    // Called without sizes, it takes the grid away. With the grid still set, the move to (7, 7)
    // would have added a fourth entry.
    engine.ExecuteScript("piece.interaction.snapping.setGridSize(); piece.position = {x: 7, y: 0, z: 7};");
    host.runtime.Tick();
    EXPECT_EQ(engine.Evaluate("snaps.length"), 3);
    // A plain number is refused with null; the setting has to be a member of SnappingBehaviour.
    EXPECT_EQ(engine.Evaluate("piece.interaction.snapping.setBehaviour(1)"), nullptr);
    EXPECT_EQ(engine.Evaluate("piece.interaction.snapping.setBehaviour(SnappingBehaviour.custom) != null"), true);
}

TEST_F(PhysicsScriptTest, SnapTargetsAreReportedOnContactAndGiveUpTheirCollisions) {
    auto a = Add("A", {0, 1, 0});
    auto b = Add("B", {3, 1, 0});
    // The list passed in contains null and the spot itself on purpose. B has physics without
    // gravity, so it stays at its place while time passes.
    auto& engine = Engine(R"(var snaps = [];
        var a = Space.getSpot('A'), b = Space.getSpot('B');
        b.physics.enabled = true; b.physics.useGravity = false;
        a.interaction.snapping.setSpots([null, a, b]).setEnabled(true)
            .onSnapping(function(e) { snaps.push(e.targetSpot.name + ' ' + e.targetPosition.x); });)");
    host.current = &engine;
    // Becoming a target switched B's collisions off; no script line did so.
    EXPECT_EQ(engine.Evaluate("b.physics.collisions"), false);
    // Null and A itself are left out, so of the three entries B remains.
    EXPECT_EQ(engine.Evaluate("a.interaction.snapping.snapTargets.length"), 1);
    // The relation can be read from both ends: B lists A as the spot that snaps to it, and A,
    // which is nobody's target, gives null.
    EXPECT_EQ(engine.Evaluate("b.interaction.snapping.targetOf[0].name"), "A");
    EXPECT_EQ(engine.Evaluate("a.interaction.snapping.targetOf"), nullptr);

    // A contact counts only while one of the two has collision events.
    Physics().HandleCollision(*a, Contact(*a, *b));
    EXPECT_EQ(engine.Evaluate("snaps.length"), 0);
    engine.ExecuteScript("a.enableCollisionEvents = true;");
    // Lets the repeat window pass, so the earlier contact without events can't hold this one back.
    host.runtime.TickSeconds(0.5);
    Physics().HandleCollision(*a, Contact(*a, *b));
    // The target position is where B is, at x = 3.
    EXPECT_EQ(engine.Evaluate("snaps"), ScriptValue::parse(R"(["B 3"])"));

    // Collisions back on: B stops being a target, with a line in the script log.
    engine.ExecuteScript("b.physics.collisions = true;");
    EXPECT_EQ(engine.Evaluate("b.interaction.snapping.targetOf"), nullptr);
    EXPECT_THAT(host.infos, ::testing::Contains(::testing::HasSubstr(
                                "Collision enabled on snapping target: removing spot as snapping target.")));
    host.runtime.TickSeconds(0.5);
    // The same contact as before, again past the repeat window, now finds no target and adds
    // nothing.
    Physics().HandleCollision(*a, Contact(*a, *b));
    EXPECT_EQ(engine.Evaluate("snaps.length"), 1);
}
