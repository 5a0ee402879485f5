// Scripts and the spots of their space: look-ups by name and id, pose writes, visibility, pausing,
// movement tweens and attachment.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "blocks/BlocksException.h"
#include "blocks/api/BlocksSpot.h"
#include "blocks/api/SpaceModule.h"
#include "blocks/tests/TestHost.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/player/PlayerCamera.h"
#include "core/spots/SpotModel.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/rx/FrameScheduler.h"

using namespace korvan;
using namespace korvan::blocks;
using namespace korvan::blocks::testing;
using ::testing::HasSubstr;

namespace {

// Runs scripts against the Space module and checks what they do to the transforms, visibility,
// bodies and attachments of spots. Each test first adds spots under one root object, then builds
// an engine whose init script can already look them up, and afterwards runs further script on the
// same engine. Tweens and followers advance when the host ticks frames, 0.25 s each, so expected
// poses come from counting ticks: a one-second move is half done after Tick(2). Errors raised in a
// script are read from BlocksException::LastError() rather than caught.
class PlainSpot final : public SpotModelOf<PlainSpot, UnknownSpotResponse> {
public:
    PlainSpot(std::shared_ptr<engine::Ref<engine::GameObject>> object, std::shared_ptr<UnknownSpotResponse> record)
        : SpotModelOf(std::move(object), std::move(record)) {}
};

// Wraps the init code in the smallest JSON script; dump() escapes the quotes and line breaks the
// code contains.
std::string Script(const std::string& init) { return nlohmann::json{{"globalEvents", {{"init", init}}}}.dump(); }

// A space root holding spots made directly; the Space module of the host gets them.
class SpaceScriptTest : public ::testing::Test {
protected:
    // The frame length set here is what all tick counts in the tests rest on. Both callbacks
    // capture this, so the destructor has to dispose them.
    SpaceScriptTest() {
        host.runtime.SetFrameSeconds(0.25);
        root = engine::GameObject::Create("space");
        warnings = Log::OnMessage([this](const LogMessage& message) {
            if (message.level == LogLevel::Warning) warningTexts.push_back(message.text);
        });
        // As the controller does: attached spots follow after all other per-frame work.
        attachments = rx::MainThread().OnFrame(rx::FramePhase::LateUpdate, [this] { host.attachments.UpdateSpots(); });
    }
    // Ends the two callbacks before the spots, so no follow-up work or log message reaches a
    // fixture that is being taken apart. The members, the host among them, are still alive while
    // the spots are disposed.
    ~SpaceScriptTest() override {
        attachments->Dispose();
        warnings->Dispose();
        for (auto& spot : models) spot->Dispose();
    }

    // Finds the module by its dynamic type, so the tests do not depend on the order of the host's
    // modules.
    SpaceModule& Space() {
        for (const auto& module : host.modules())
            if (auto* space = dynamic_cast<SpaceModule*>(module.get())) return *space;
        throw std::logic_error("no Space module");
    }

    // Writes the pose to the record only; the transform is not set here, so the start pose a test
    // sees is the one the spot takes from its record. The object is a child of root, which makes
    // local poses relative to the space. The spot is initialised and active before the module gets
    // it.
    std::shared_ptr<PlainSpot> Add(const std::string& name, Vector3 position = Vector3(0.0f),
                                   Vector3 rotation = Vector3(0.0f), Vector3 scale = Vector3(1.0f)) {
        auto record = std::make_shared<UnknownSpotResponse>();
        record->Uuid = Guid::NewGuid();
        record->Name = name;
        record->Position = position;
        record->Rotation = rotation;
        record->Scale = scale;
        auto object = engine::GameObject::Create(name, engine::Ref<engine::Transform>(&root->GetTransform()));
        auto spot = std::make_shared<PlainSpot>(std::make_shared<engine::Ref<engine::GameObject>>(object), record);
        spot->Initialize();
        spot->SetActive().Execute(true);
        models.push_back(spot);
        Space().AddSpots({spot});
        return spot;
    }

    // Variables declared in init stay visible to later Evaluate and ExecuteScript calls. Spots
    // that init looks up must have been added before this call.
    BlocksEngine& Engine(const std::string& init = "") { return host.Engine(Script(init), "Mover"); }

    // Position relative to the space root, as Add makes the spots direct children of it.
    static Vector3 At(const ISpotModel& spot) { return spot.SceneObject()->GetTransform().LocalPosition(); }

    // Declared first, so it is destroyed after the other members.
    TestHost host;
    engine::Ref<engine::GameObject> root;
    std::vector<std::shared_ptr<PlainSpot>> models;
    std::vector<std::string> warningTexts;
    DisposablePtr warnings, attachments;
};

// Compares component by component with an absolute tolerance, which absorbs the float error of
// tweens and rotations.
MATCHER_P3(Near3, x, y, z, "") {
    return std::fabs(arg.x - x) < 1e-3f && std::fabs(arg.y - y) < 1e-3f && std::fabs(arg.z - z) < 1e-3f;
}

}  // namespace

TEST_F(SpaceScriptTest, SpotsAreFoundByExactNameThenIgnoringCaseAndById) {
    auto first = Add("Door");
    auto second = Add("door");
    Add("Door");  // a later spot of the same name is only in the lists
    auto& engine = Engine();
    // The exact match wins even though "Door" was added earlier and also fits when case is
    // ignored.
    EXPECT_EQ(engine.Evaluate("Space.getSpot('door').id"), second->Uuid().ToString());
    // No name matches exactly, so the case-blind search decides and gives the first spot added.
    EXPECT_EQ(engine.Evaluate("Space.getSpot('DOOR').id"), first->Uuid().ToString());
    EXPECT_EQ(engine.Evaluate("Space.getSpot('Door').id"), first->Uuid().ToString());
    EXPECT_EQ(engine.Evaluate("Space.GetSpot('nobody')"), nullptr);
    EXPECT_EQ(engine.Evaluate("Space.spotNames"), ScriptValue::parse(R"(["Door", "door", "Door"])"));
    // Three ids plus three spots: spots with equal names are not merged in the lists.
    EXPECT_EQ(engine.Evaluate("Space.spotIds.length + Space.spots.length"), 6);

    std::string upper = second->Uuid().ToString();
    // The cast matters because toupper is undefined for negative char values.
    for (auto& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(engine.Evaluate("Space.getSpotById('" + upper + "').name"), "door");
    EXPECT_EQ(engine.Evaluate("Space.getSpotById('not a guid')"), nullptr);
    // One script object per spot, whichever way it was found.
    EXPECT_EQ(engine.Evaluate("Space.getSpot('door') === Space.spots[1] && Space.spots[1] === Space.getSpotById('" +
                              upper + "')"),
              true);
    // Each read of the camera gives a new script object, unlike spots, so scripts cannot compare
    // cameras by identity.
    EXPECT_EQ(engine.Evaluate("Space.camera !== Space.camera"), true);
    EXPECT_EQ(engine.Evaluate("[AttachType.normal, AttachType.keepYUp, AttachType.noRotation]"),
              ScriptValue::parse("[0, 1, 2]"));
    // The call is built from the id because names may repeat, as "Door" does here.
    EXPECT_EQ(SpaceModule::GetSpotAsCall(*Space().spots()[1]), "Space.getSpotById('" + second->Uuid().ToString() + "')");
}

TEST_F(SpaceScriptTest, ShowHideAndVisibility) {
    auto lamp = Add("Lamp");
    auto& engine = Engine();
    // The result tells whether a spot was found; the name fits here only when case is ignored. An
    // unknown name gives false and raises nothing.
    EXPECT_EQ(engine.Evaluate("Space.hide('lamp')"), true);
    EXPECT_FALSE(lamp->IsActiveSelf().Value());
    EXPECT_EQ(engine.Evaluate("Space.getSpot('Lamp').isVisible"), false);
    EXPECT_EQ(engine.Evaluate("Space.show('nobody')"), false);
    // Assigning isVisible works like show and hide and changes the spot's own active flag.
    engine.ExecuteScript("Space.getSpot('Lamp').isVisible = true;");
    EXPECT_TRUE(lamp->IsActiveSelf().Value());
    engine.ExecuteScript("Space.getSpot('Lamp').hide();");
    EXPECT_FALSE(lamp->IsActiveSelf().Value());
}

TEST_F(SpaceScriptTest, PoseReadsAndWritesAreRelativeToTheSpace) {
    // Shifts the whole space, so that local and world positions differ and a mix-up of the two
    // would show.
    root->GetTransform().SetLocalPosition(Vector3(10, 0, 0));
    auto box = Add("Box", Vector3(1, 2, 3), Vector3(0, 90, 0), Vector3(2, 2, 2));
    auto& engine = Engine();
    EXPECT_EQ(engine.Evaluate("Space.getSpot('Box').position"), ScriptValue::parse(R"({"x":1,"y":2,"z":3})"));
    // Rounded because the angle is read back from a rotation and need not be exactly 90.
    EXPECT_EQ(engine.Evaluate("Math.round(Space.getSpot('Box').rotationEuler.y)"), 90);
    EXPECT_EQ(engine.Evaluate("Space.getSpot('Box').type"), "PlainSpot");
    // Vectors may be given as objects with x, y and z or as arrays of three numbers.
    engine.ExecuteScript(R"(var b = Space.getSpot('Box');
        b.position = {x: 4, y: 5, z: 6}; b.rotationEuler = {x: 0, y: 45, z: 0}; b.scale = [3, 3, 3];)");
    const auto& transform = box->SceneObject()->GetTransform();
    EXPECT_THAT(transform.LocalPosition(), Near3(4, 5, 6));
    // World x is the root's 10 plus the local 4.
    EXPECT_THAT(transform.Position(), Near3(14, 5, 6));
    EXPECT_NEAR(transform.LocalEulerAngles().y, 45, 1e-3);
    EXPECT_THAT(transform.LocalScale(), Near3(3, 3, 3));
    EXPECT_THAT(engine.Evaluate("String(b)").get<std::string>(),
                HasSubstr("Spot 'Box': id: " + box->Uuid().ToString() + ", position: (4, 5, 6)"));

    // Bad values are refused by name; the pose stays.
    engine.ExecuteScript("b.position = 'here';");
    // Stops the test here if no error was recorded, since the next line dereferences it.
    ASSERT_NE(BlocksException::LastError().Value(), nullptr);
    EXPECT_THAT(BlocksException::LastError().Value()->what(), HasSubstr("position takes a vector (x, y, z)."));
    EXPECT_THAT(transform.LocalPosition(), Near3(4, 5, 6));

    // A reset goes back to the record's pose.
    engine.ExecuteScript("b.reset();");
    EXPECT_THAT(transform.LocalPosition(), Near3(1, 2, 3));
    EXPECT_NEAR(transform.LocalEulerAngles().y, 90, 1e-3);
    EXPECT_THAT(transform.LocalScale(), Near3(2, 2, 2));
}

TEST_F(SpaceScriptTest, PoseValuesAreCoreValuesAndEventsCarryTheSpotObjects) {
    auto box = Add("Box", Vector3(3, 4, 0));
    // The handler stores what it saw in a global, because the checks can run only after the event
    // is over. It compares e.spot with the looked-up object by identity and reads the same event
    // through the global Event.
    auto& engine = Engine(R"(var seen = null;
        function onClick(e) {
          seen = {x: e.spot.position.x, same: e.spot === Space.getSpot('Box'), global: Event.spot.name,
                  zero: e.position instanceof Vector3};
          e.spot.hide();
        })");
    // The magnitude of (3, 4, 0) is 5. The instanceof checks show that vectors derived from
    // others, such as normalized, keep the Core type.
    EXPECT_EQ(engine.Evaluate("var b = Space.getSpot('Box'); [b.position instanceof Vector3, b.position.magnitude, "
                              "b.rotation instanceof Quaternion, b.scale.normalized instanceof Vector3, "
                              "b.forward instanceof Vector3]"),
              ScriptValue::parse("[true, 5, true, true, true]"));
    // No position is passed with the click, yet e.position must still be a Vector3 in the handler.
    engine.Run(BlocksEvents::Click, box.get());
    EXPECT_EQ(engine.Evaluate("seen"), ScriptValue::parse(R"({"x": 3, "same": true, "global": "Box", "zero": true})"));
    EXPECT_FALSE(box->IsActiveSelf().Value());
    // A script cannot forge a host object by writing the marker of one.
    EXPECT_EQ(engine.Evaluate("var o = {}; o['\u0001korvan'] = 'host'; o.id = 1; o"), ScriptValue::parse(R"({"id": 1})"));
}

TEST_F(SpaceScriptTest, WritesCancelSynchronisationOnlyWhenTheValueChanges) {
    auto box = Add("Box", Vector3(1, 0, 0));
    int cancelled = 0;
    auto watch = box->CancelPositionSync().Subscribe([&](rx::Unit) { ++cancelled; });
    auto& engine = Engine();
    // No frame passes between the two calls, so the box is still at x = 1 when 1 is written. The
    // write therefore changes no value and cancels no synchronisation, but it must still end the
    // movement, which would otherwise go on to x = 6.
    engine.ExecuteScript("var b = Space.getSpot('Box'); b.move({x: 5, y: 0, z: 0}, 1); b.position = {x: 1, y: 0, z: 0};");
    EXPECT_EQ(cancelled, 0);
    EXPECT_EQ(engine.Evaluate("b.isMoving"), false);  // the write stopped the movement
    engine.ExecuteScript("b.position = {x: 2, y: 0, z: 0};");
    EXPECT_EQ(cancelled, 1);
    // The callback refers to a local counter while the spot lives on until the fixture ends, so
    // the subscription must end first.
    watch->Dispose();
}

TEST_F(SpaceScriptTest, MovementTweensReplaceEachOtherAndCompleteOnce) {
    auto box = Add("Box");
    auto& engine = Engine();
    engine.ExecuteScript(R"(var done = [];
        var b = Space.getSpot('Box');
        b.move({x: 4, y: 0, z: 0}, 1, function() { done.push('move'); });)");
    // Two frames are 0.5 s, half of the move to x = 4.
    host.runtime.Tick(2);
    EXPECT_THAT(At(*box), Near3(2, 0, 0));
    // Starts from (2, 0, 0) and replaces the running move, whose callback must then never fire.
    engine.ExecuteScript("b.moveTo({x: 0, y: 1, z: 0}, 0.5).onComplete(function() { done.push('moveTo'); });");
    EXPECT_EQ(engine.Evaluate("b.isMoving"), true);
    // Four frames are twice the tween's length. The surplus shows that the callback runs once and
    // that the replaced move does not take over again.
    host.runtime.Tick(4);
    EXPECT_THAT(At(*box), Near3(0, 1, 0));
    EXPECT_EQ(engine.Evaluate("done"), ScriptValue::parse(R"(["moveTo"])"));
    EXPECT_EQ(engine.Evaluate("b.isMoving"), false);
}

TEST_F(SpaceScriptTest, ResizeAndRotateEndWhereTheyShould) {
    auto box = Add("Box");
    auto& engine = Engine();
    engine.ExecuteScript(R"(var b = Space.getSpot('Box');
        b.resize({x: -3, y: 0, z: 0}, 0.5);
        b.rotate({x: 0, y: 720, z: 0}, 2);)");
    const auto& transform = box->SceneObject()->GetTransform();
    host.runtime.Tick(3);  // 0.75 s: 270 degrees on the way round
    EXPECT_NEAR(transform.LocalEulerAngles().y, 270, 1e-2);
    EXPECT_THAT(transform.LocalScale(), Near3(2, 1, 1));  // |1 - 3|
    // Eight frames in all make 2 s, the full 720 degrees.
    host.runtime.Tick(5);
    // The folding makes a result of 360 count as 0.
    EXPECT_NEAR(std::fmod(transform.LocalEulerAngles().y + 360.0f, 360.0f), 0, 1e-2);

    // rotateTo takes the shortest way: 720 is where the spot already is.
    engine.ExecuteScript("b.rotateTo({x: 0, y: 720, z: 0}, 1);");
    host.runtime.Tick(2);
    EXPECT_NEAR(QuaternionAngle(transform.LocalRotation(), QuaternionIdentity), 0, 1e-2);

    // A slow turn, a tenth of a degree a frame, still turns.
    engine.ExecuteScript("b.rotationEuler = {x: 0, y: 0, z: 0}; b.rotate({x: 0, y: 0.4, z: 0}, 1);");
    // Four frames finish the turn; the fifth must not carry it past 0.4.
    host.runtime.Tick(5);
    EXPECT_NEAR(transform.LocalEulerAngles().y, 0.4, 1e-3);
}

TEST_F(SpaceScriptTest, ChainingLoopsLoopTypesAndEases) {
    auto box = Add("Box");
    auto& engine = Engine();
    // The error is matched as a substring, so a row needs only the telling part of the message.
    // The rows test values just outside the ranges, such as -2 for loop, and 0 and 32 for ease.
    struct Case {
        const char* code;
        const char* error;
    } refused[] = {
        {"b.move({x: 1, y: 0, z: 0}).loop(-2);", "Parameter 'loop' should be an integer value where value lies in the "
                                                  "range of -1 <= value <= 2147483647. Where -1 is an infinite loop "
                                                  "and 0 or 1 means no loop (play once)."},
        {"b.move({x: 1, y: 0, z: 0}).loopType(3);", "Invalid loopType parameter on Move()."},
        {"b.rotate({x: 1, y: 0, z: 0}).loopType(-3);", "Invalid loopType parameter on Rotate()."},
        {"b.resize({x: 1, y: 0, z: 0}).loopType(7);", "Invalid loopType parameter on Resize()"},
        {"b.move({x: 1, y: 0, z: 0}).ease(0);", "Invalid ease parameter."},
        {"b.move({x: 1, y: 0, z: 0}).ease(32);", "Invalid ease parameter."},
    };
    // Declared once, outside the table, because the rows share b.
    engine.ExecuteScript("var b = Space.getSpot('Box');");
    for (const auto& c : refused) {
        // Only the second call of the chain is refused; b.move and its like have already returned
        // by then. This is why the next part begins with stop and reset, which give it a clean
        // start at the origin.
        engine.ExecuteScript(c.code);
        ASSERT_NE(BlocksException::LastError().Value(), nullptr);
        EXPECT_THAT(BlocksException::LastError().Value()->what(), HasSubstr(c.error)) << c.code;
    }

    // loopType(none) on a movement after loop(3) plays once; on a scaling the loops stay.
    engine.ExecuteScript(R"(b.stop(); b.reset(); var ends = [];
        b.move({x: 1, y: 0, z: 0}, 0.5, function() { ends.push('move'); }).loop(3).loopType(-2);
        b.resize({x: 1, y: 0, z: 0}, 0.5, function() { ends.push('resize'); }).loop(3).loopType(-2);)");
    // After 0.5 s the move has ended after a single play, while the scaling has finished only the
    // first of its three rounds.
    host.runtime.Tick(2);
    EXPECT_EQ(engine.Evaluate("ends"), ScriptValue::parse(R"(["move"])"));
    EXPECT_THAT(At(*box), Near3(1, 0, 0));
    // Brings the total to 1.5 s, which is three rounds of 0.5 s, so the scaling now ends and
    // reports once.
    host.runtime.Tick(4);
    EXPECT_EQ(engine.Evaluate("ends"), ScriptValue::parse(R"(["move", "resize"])"));

    // Endless loops never complete; an ease works while the tween runs.
    engine.ExecuteScript(R"(var m = b.moveTo({x: 0, y: 0, z: 0}, 0.5, function() { ends.push('never'); }).loop(-1);
        m.ease(5);)");
    // Twenty frames are 5 s, or ten rounds, and still no completion is reported.
    host.runtime.Tick(20);
    EXPECT_EQ(engine.Evaluate("b.isMoving && ends.length === 2"), true);
}

TEST_F(SpaceScriptTest, ABodyIsKinematicWhileMovedAndAfterwardsAsBefore) {
    auto ball = Add("Ball");
    // The body starts out not kinematic, which is the state the tweens have to give back.
    auto body = ball->SceneObject()->AddComponent<physics::Rigidbody>();
    auto& engine = Engine("var b = Space.getSpot('Ball');");
    engine.ExecuteScript("b.moveTo({x: 1, y: 0, z: 0}, 0.5);");
    // Holds before any frame has run: starting the tween is enough to take the body over.
    EXPECT_TRUE(body->Settings().isKinematic);
    host.runtime.Tick(3);
    EXPECT_FALSE(body->Settings().isKinematic);

    // A killed tween completes nothing but gives the body back as it was.
    engine.ExecuteScript("b.moveTo({x: 0, y: 0, z: 0}, 1, function() { log('never'); }); b.stopMove();");
    EXPECT_FALSE(body->Settings().isKinematic);
    engine.ExecuteScript("b.moveTo({x: 2, y: 0, z: 0}, 1); b.moveTo({x: 3, y: 0, z: 0}, 0.25);");
    // The second moveTo starts while the first still has the body kinematic. What must be given
    // back at the end is the state before the first one; if the second kept the state it found,
    // the body would stay kinematic for good.
    EXPECT_TRUE(body->Settings().isKinematic);
    host.runtime.Tick(2);
    EXPECT_FALSE(body->Settings().isKinematic);

    // Works on a copy of the settings, so the body changes only when they are applied.
    auto kinematic = body->Settings();
    kinematic.isKinematic = true;
    body->ApplySettings(kinematic);
    engine.ExecuteScript("b.move({x: 1, y: 0, z: 0}, 0.25);");
    host.runtime.Tick(2);
    // A body that was kinematic before the move must not be switched off by its end.
    EXPECT_TRUE(body->Settings().isKinematic);
}

TEST_F(SpaceScriptTest, PausedSpotsHoldTheirTweens) {
    auto a = Add("A");
    auto b = Add("B");
    // A is paused before its move is created, so the pause has to hold tweens started later as
    // well.
    auto& engine = Engine(R"(var a = Space.getSpot('A'), b = Space.getSpot('B');
        a.pause(); a.move({x: 1, y: 0, z: 0}, 1); b.move({x: 1, y: 0, z: 0}, 1);)");
    host.runtime.Tick(2);
    EXPECT_THAT(At(*a), Near3(0, 0, 0));
    EXPECT_THAT(At(*b), Near3(0.5f, 0, 0));

    // The space's own pause and resume leave A paused.
    auto& space = Space();
    // Pauses from the C++ side. It is kept apart from the pauses scripts set on single spots, or
    // the resume below would set A free too.
    space.SpacePause(nullptr);
    host.runtime.Tick();
    EXPECT_THAT(At(*b), Near3(0.5f, 0, 0));
    space.SpaceResume();
    // One frame takes B from 0.5 to 0.75; the paused frame is not caught up.
    host.runtime.Tick();
    EXPECT_THAT(At(*a), Near3(0, 0, 0));
    EXPECT_THAT(At(*b), Near3(0.75f, 0, 0));
    // A held tween still counts as moving.
    EXPECT_EQ(engine.Evaluate("a.isPausing && a.isMoving && !b.isPausing"), true);

    // Paused twice and resumed once plays again; Space.resume resumes every spot.
    engine.ExecuteScript("b.isPausing = true; b.isPausing = true; b.isPausing = false; Space.resume();");
    // A plays its first quarter only now, while B finishes its last.
    host.runtime.Tick();
    EXPECT_THAT(At(*a), Near3(0.25f, 0, 0));
    EXPECT_THAT(At(*b), Near3(1, 0, 0));

    // Pausing through the script property reaches the single spots, so both report it.
    engine.ExecuteScript("Space.isPausing = true;");
    EXPECT_EQ(engine.Evaluate("Space.isPausing && a.isPausing && b.isPausing"), true);
    engine.ExecuteScript("Space.reset();");
    // Joined with "or", so the result is false only if the reset lifted both pauses.
    EXPECT_EQ(engine.Evaluate("Space.isPausing || a.isPausing"), false);
}

TEST_F(SpaceScriptTest, AttachmentsFollowInOrderAndRefuseCircles) {
    auto a = Add("A", Vector3(0, 0, 1));
    auto b = Add("B", Vector3(0, 0, 2));
    auto c = Add("C", Vector3(0, 0, 3));
    auto& engine = Engine(R"(var a = Space.getSpot('A'), b = Space.getSpot('B'), c = Space.getSpot('C');
        b.attachTo(c); a.attachTo(b);)");
    EXPECT_EQ(engine.Evaluate("a.attachedTo === b && a.isAttachedToSpot && !c.isAttached"), true);

    // A follows B and B follows C, so this would close the ring C, A, B, C. The attachment is
    // refused with a warning and C stays free.
    engine.ExecuteScript("c.attachTo(a);");
    EXPECT_EQ(engine.Evaluate("c.isAttached"), false);
    ASSERT_FALSE(warningTexts.empty());
    EXPECT_EQ(warningTexts.back(), "Unable to attach spot 'C' to 'A'. Circular reference detected.");

    // Moving C moves B, then A, in the same frame.
    c->SceneObject()->GetTransform().SetLocalPosition(Vector3(5, 0, 3));
    // B keeps its offset (0, 0, -1) from C, and A the same offset from B. The update must go from
    // leader to follower, although the spots were added as A, B, C; otherwise A would use B's old
    // position and lag by a frame.
    host.runtime.Tick();
    EXPECT_THAT(At(*b), Near3(5, 0, 2));
    EXPECT_THAT(At(*a), Near3(5, 0, 1));

    // Turning the leader turns and carries the follower about it.
    c->SceneObject()->GetTransform().SetLocalEulerAngles(Vector3(0, 90, 0));
    // C stands at (5, 0, 3). The quarter turn about y takes B's offset (0, 0, -1) to (-1, 0, 0),
    // which puts B at (4, 0, 3).
    host.runtime.Tick();
    EXPECT_THAT(At(*b), Near3(4, 0, 3));
    EXPECT_NEAR(b->SceneObject()->GetTransform().LocalEulerAngles().y, 90, 1e-2);

    // Setting the position detaches; setting the rotation does not.
    engine.ExecuteScript("a.rotationEuler = {x: 0, y: 10, z: 0};");
    EXPECT_EQ(engine.Evaluate("a.isAttached"), true);
    engine.ExecuteScript("a.position = {x: 0, y: 0, z: 0};");
    EXPECT_EQ(engine.Evaluate("a.attachedTo"), nullptr);
    // Moves the old leader once more to show that A no longer follows.
    c->SceneObject()->GetTransform().SetLocalPosition(Vector3(9, 0, 0));
    host.runtime.Tick();
    EXPECT_THAT(At(*a), Near3(0, 0, 0));
}

TEST_F(SpaceScriptTest, AttachingToAPartFindsItByName) {
    auto car = Add("Car");
    auto rider = Add("Rider", Vector3(0, 1, 0));
    auto body = engine::GameObject::Create("Body", engine::Ref<engine::Transform>(&car->SceneObject()->GetTransform()));
    // Sits two levels below the spot and is named "Front_Wheel", so the search for 'wheel' has to
    // go deep, match part of a name and ignore case.
    auto wheel = engine::GameObject::Create("Front_Wheel", engine::Ref<engine::Transform>(&body->GetTransform()));
    auto& engine = Engine("var r = Space.getSpot('Rider'); r.attachTo(Space.getSpot('Car'), 'wheel');");
    // Only the wheel moves, not the car. The rider gains x = 2 and keeps its height of 1, which
    // shows that it follows the part rather than the spot.
    wheel->GetTransform().SetLocalPosition(Vector3(2, 0, 0));
    host.runtime.Tick();
    EXPECT_THAT(At(*rider), Near3(2, 1, 0));
    engine.ExecuteScript("r.attachTo(Space.getSpot('Car'), 'tyre');");
    // A part that is not found also ends the earlier attachment; the rider does not stay on the
    // wheel.
    EXPECT_EQ(engine.Evaluate("r.isAttached"), false);
}

TEST_F(SpaceScriptTest, ScriptObjectsEndWithTheirOwners) {
    Add("Box");
    auto& engine = Engine("var b = Space.getSpot('Box');");
    auto* interpreter = engine.interpreter();
    // Taken after init, so the object behind b is already in the count.
    const size_t before = interpreter->HostObjectCount();
    // Chaining objects the script lets go of are released with their functions.
    engine.ExecuteScript("for (var i = 0; i < 50; i++) { b.move({x: 1, y: 0, z: 0}).loop(2); }");
    engine.ExecuteScript("Duktape.gc(); Duktape.gc();");
    // Allows one object more than before, as the last movement has not finished; the earlier ones
    // were replaced in turn.
    EXPECT_LE(interpreter->HostObjectCount(), before + 1);
    EXPECT_EQ(engine.Evaluate("b.name"), "Box");
}

TEST_F(SpaceScriptTest, SpotsFollowTheCameraAsTheirAttachTypeSays) {
    FakeCamera camera;
    // Set before the engine is built, because the init script already attaches to the camera.
    host.camera = &camera;
    auto upright = Add("Upright", Vector3(0, 0, 2));
    auto still = Add("Still", Vector3(0, 0, 3));
    auto& engine = Engine(R"(var u = Space.getSpot('Upright'), s = Space.getSpot('Still');
        u.attachToCamera(AttachType.keepYUp); s.attachToCamera(AttachType.noRotation).rotate({x: 0, y: 90, z: 0}, 1);)");
    // A camera is not a spot, so attachedTo stays null although the spot is attached.
    EXPECT_EQ(engine.Evaluate("u.isAttachedToCamera && u.attachedTo === null"), true);
    EXPECT_EQ(engine.Evaluate("JSON.stringify(Space.camera.position)"), R"({"x":0,"y":0,"z":0})");

    // Tilting the camera moves the spot but keeps it upright; turning around turns it.
    auto& view = *camera.transform().Get();
    view.SetLocalEulerAngles(Vector3(-30, 0, 0));  // looking up
    host.runtime.Tick();
    // The spot is 2 in front of the camera. Tilted up by 30 degrees, that gives y = 2 sin 30 = 1
    // and z = 2 cos 30 = 1.732.
    EXPECT_THAT(At(*upright), Near3(0, 1, 1.7320508f));
    EXPECT_NEAR(QuaternionAngle(upright->SceneObject()->GetTransform().LocalRotation(), QuaternionIdentity), 0, 1e-2);
    view.SetLocalEulerAngles(Vector3(0, 180, 0));
    // With the frame above this makes 1.25 s, enough for the one-second turn of the other spot to
    // end.
    host.runtime.Tick(4);
    EXPECT_THAT(At(*upright), Near3(0, 0, -2));
    EXPECT_NEAR(upright->SceneObject()->GetTransform().LocalEulerAngles().y, 180, 1e-2);

    // Without rotation the spot keeps following while its own turn plays.
    EXPECT_THAT(At(*still), Near3(0, 0, -3));
    // Just the spot's own 90 degrees; the camera's 180 are not added.
    EXPECT_NEAR(still->SceneObject()->GetTransform().LocalEulerAngles().y, 90, 1e-2);
}
