// The Debug, Time, Network and Event modules as scripts see them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "blocks/BlocksDebug.h"
#include "blocks/BlocksException.h"
#include "blocks/api/SpaceModule.h"
#include "blocks/tests/TestHost.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/tests/space/TestSpots.h"

using namespace korvan;
using namespace korvan::blocks;
using namespace korvan::blocks::testing;
using ::testing::HasSubstr;

namespace {
// The click entry is left out when no script is given, so the engine then has no click handler
// rather than an empty one.
std::string Script(const std::string& init, const std::string& click = "") {
    nlohmann::json global = {{"init", init}};
    if (!click.empty()) global["click"] = click;
    return nlohmann::json{{"globalEvents", global}}.dump();
}
}  // namespace

TEST(DebugModuleTest, LogKeepsTheNewest100ValuesOfAnyKind) {
    TestHost host;
    auto& engine = host.Engine("");
    engine.ExecuteScript("for (var i = 0; i < 150; i++) log(i); log(undefined); log({a: [1]}); log('text');");
    // The log is reached through static calls, not through the host. Writing 153 values, more than
    // it holds, pushes out whatever was in it before.
    const auto history = BlocksDebug::Logs();
    ASSERT_EQ(history.size(), 100u);
    // Of 150 numbers and 3 further values the oldest 53 are dropped, so the first one left is 53.
    // The numbers 53 to 149 fill places 0 to 96, and undefined follows at 97, as null.
    EXPECT_EQ(history.front(), 53);
    EXPECT_EQ(history[97], nullptr);
    EXPECT_EQ(history[98], ScriptValue::parse(R"({"a": [1]})"));
    EXPECT_EQ(BlocksDebug::LastLog().Value(), "text");
    EXPECT_THAT(host.infos, ::testing::Contains("[Blocks] text"));
}

TEST(TimeModuleTest, TheClockFollowsTheFrames) {
    TestHost host;
    auto& engine = host.Engine("");
    // Some frames have to pass first, or the time and frame rate could not be expected above zero.
    host.runtime.Tick(3);
    EXPECT_NEAR(engine.Evaluate("Time.deltaTime").get<double>(), rx::MainThread().DeltaTime(), 1e-9);
    EXPECT_NEAR(engine.Evaluate("Time.time").get<double>(), rx::MainThread().Time(), 1e-9);
    EXPECT_GT(engine.Evaluate("Time.time").get<double>(), 0);
    EXPECT_GT(engine.Evaluate("Time.fps").get<double>(), 0);
    EXPECT_EQ(engine.Evaluate("Time.DeltaTime === Time.deltaTime"), true);
    // The assignment is ignored without an error, so the comparison still runs and gives false.
    EXPECT_EQ(engine.Evaluate("Time.time = 5; Time.time === 5"), false);  // read only
}

TEST(NetworkModuleTest, EveryoneRunsHereFirstAndOthersOnlyQueues) {
    TestHost host;
    auto& engine = host.Engine(Script("var calls = [];"
                                      "function ring(n) { calls.push(n); }"
                                      "function broken() { missing(); }"));
    // The count is taken between the two calls, so it shows that others() ran nothing here. The
    // copy made by slice() keeps later calls from changing the result.
    engine.ExecuteScript("Net.others('ring(1)'); var before = calls.length; Net.everyone('ring(2)');"
                         "var after = calls.slice(); Net.everyone('broken()'); var went = true;");
    EXPECT_EQ(engine.Evaluate("before"), 0);
    EXPECT_EQ(engine.Evaluate("after"), ScriptValue::parse("[2]"));
    // A failing call is an error of its own; the calling script goes on.
    EXPECT_EQ(engine.Evaluate("went"), true);
    EXPECT_THAT(BlocksException::LastError().Value()->what(), HasSubstr("missing"));
    // The queue keeps the order of the calls and includes broken(), although it failed here: a
    // local error does not hold a call back from the others.
    EXPECT_EQ(engine.remoteCalls(), (std::deque<std::string>{"ring(1)", "ring(2)", "broken()"}));

    // Two statements in one text are refused as a whole, with an error the script can catch.
    engine.ExecuteScript("var refused = ''; try { Net.everyone('ring(1); evil()'); } catch (e) { refused = String(e); }");
    EXPECT_THAT(engine.Evaluate("refused").get<std::string>(), HasSubstr("call of a global function"));
}

TEST(NetworkModuleTest, CallsRunAtOnceSpendTheCallersBudget) {
    TestHost host;
    auto& engine = host.Engine(Script("function f() {}"));
    // The loop has no end of its own, so the test finishes because the budget runs out, even
    // though the work is split into many small calls.
    EXPECT_THROW(engine.ExecuteScript("while (true) { Net.everyone('f()'); }"), BlocksException);
    EXPECT_THAT(BlocksException::LastError().Value()->what(), HasSubstr("instruction budget"));
    // The used-up budget is not carried over: the next script can run again.
    EXPECT_NO_THROW(engine.ExecuteScript("Net.everyone('f()');"));
}

TEST(EventModuleTest, TheGlobalEventFollowsTheCurrentEvent) {
    TestHost host;
    // Keeps the init event in a variable, to check later that the click does not change it.
    auto& engine = host.Engine(Script("var saved = Event; var inInit = Event.eventType;",
                                      "var inClick = Event.eventType; var clickSpot = Event.spot;"
                                      "var position = Event.position;"));
    EXPECT_EQ(engine.Evaluate("inInit"), "init");
    // Run without a spot, so the event has null as its spot and zeros as its position.
    engine.Run(BlocksEvents::Click);
    EXPECT_EQ(engine.Evaluate("inClick"), "click");
    EXPECT_EQ(engine.Evaluate("clickSpot"), nullptr);
    EXPECT_EQ(engine.Evaluate("position"), ScriptValue::parse(R"({"x": 0, "y": 0, "z": 0})"));
    EXPECT_EQ(engine.Evaluate("saved.eventType"), "init");  // a copy taken earlier stays as it was
}

TEST(EventModuleTest, HandlersGetTheEventTypeAndItsSpots) {
    TestHost host;
    // Builds a spot on a new scene object of the same name, with a record and a call log of its
    // own that the test doesn't look at.
    const auto spot = [](const char* name) {
        return std::make_shared<korvan::testing::DrivenSpotModel<UnknownSpotResponse>>(
            std::make_shared<engine::Ref<engine::GameObject>>(engine::GameObject::Create(name)),
            korvan::testing::Spot<UnknownSpotResponse>(name), std::make_shared<korvan::testing::SpotCalls>());
    };
    const auto door = spot("Door"), ball = spot("Ball");
    // The parameters carry the Space module's spot objects.
    for (const auto& module : host.modules())
        if (auto* space = dynamic_cast<SpaceModule*>(module.get())) space->AddSpots({door, ball});
    // The collision handler also logs the global Event, to show that it agrees with the parameter
    // while the handler runs.
    auto& engine = host.Engine(Script("var got = [];"
                                      "function onClick(p) { got.push([p.eventType, p.spot.name]); }"
                                      "function onCollision(p) { got.push([p.eventType, p.spot.name,"
                                      "  p.otherSpot && p.otherSpot.name, Event.eventType]); }"));
    engine.Run(BlocksEvents::Click, door.get());
    // Left at its defaults, the data names no other spot, which is how a contact with the floor
    // looks.
    CollisionData floor;
    engine.Run(BlocksEvents::Collision, door.get(), &floor);
    CollisionData other{ball.get(), false};
    engine.Run(BlocksEvents::Collision, door.get(), &other);
    // For the floor the && in the script stops at the null spot and logs null; for the ball it
    // goes on to the name.
    EXPECT_EQ(engine.Evaluate("got"), ScriptValue::parse(R"([["click", "Door"], ["collision", "Door", null, "collision"],
                                                              ["collision", "Door", "Ball", "collision"]])"));
}
