// Timed-event triggers on a media object whose time the test moves.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "blocks/BlocksException.h"
#include "blocks/TriggerManager.h"
#include "blocks/tests/TestHost.h"

using namespace korvan;
using namespace korvan::blocks;
using namespace korvan::blocks::testing;

namespace {

// About 0.0167 s, passed as the frame length however far the clip's time jumps between two checks.
constexpr double kFrame = 1.0 / 60.0;

// Media with a time set by hand. `self` can only be set once a shared pointer owns the clip, so
// each test does it right after make_shared. `host` must be set before Members runs, since it is
// dereferenced there.
struct Clip final : IBlocksAPIObject, ITimedEventTriggerable {
    IBlocksController* host = nullptr;
    std::weak_ptr<Clip> self;
    double now = 0, total = 10;
    double time() const override { return now; }
    double length() const override { return total; }
    std::vector<std::pair<std::string, HostFunction>> Members() override {
        return TimedEventTriggerMembers(self, *host);
    }
};

// Publishes one clip as `clip`.
std::vector<ModuleFactory> WithClip(std::shared_ptr<Clip> clip) {
    // Adds a module factory after the default ones. The factory runs inside the TestHost
    // constructor, so the clip knows its host before any engine can ask for its members.
    auto modules = DefaultModules();
    modules.push_back([clip](IBlocksController& controller) {
        struct ClipModule final : BlocksAPIBaseModule {
            using BlocksAPIBaseModule::BlocksAPIBaseModule;
            std::shared_ptr<Clip> clip;
            std::vector<Mapping> Register() override { return {ClassMap{"clip", clip}}; }
        };
        clip->host = &controller;
        auto module = std::make_shared<ClipModule>(controller);
        module->clip = clip;
        return module;
    });
    return modules;
}

// Building the JSON with the library escapes quotes and line breaks in the script, so callers can
// pass plain source text.
std::string Script(const std::string& init) { return nlohmann::json{{"globalEvents", {{"init", init}}}}.dump(); }

}  // namespace

// Each row lists the clip times of successive frames and the running total of callbacks after each
// one, so both lists need the same length. In the row that jumps back, 6 fires at once, the move
// to 3 leaves the total at 1, and the move to 1 raises it to 2.
TEST(TriggerManagerTest, FiresOncePerPassOfItsWindowByType) {
    struct Case {
        const char* name;
        const char* add;  // arguments after the callback
        std::vector<double> times;
        std::vector<int> fired;  // the count after each frame
    } cases[] = {
        {"momentary within a frame of 5 s, then again after a rewind", "5", {4.9, 5.01, 5.05, 6, 3, 5.02},
         {0, 1, 1, 1, 1, 2}},
        {"momentary skipped by a seek", "5, TimeTriggerType.momentary", {2, 8}, {0, 0}},
        {"always fires on a seek past it", "5, TimeTriggerType.always", {2, 8, 9}, {0, 1, 1}},
        {"always fires when the media jumps back", "5, TimeTriggerType.always", {6, 3, 1}, {1, 1, 2}},
        {"custom fires inside its range", "5, TimeTriggerType.custom, 2", {2, 6.5}, {0, 1}},
        {"custom not past its range", "5, TimeTriggerType.custom, 2", {2, 7.5}, {0, 0}},
        {"custom with range 0 is momentary", "5, TimeTriggerType.custom, 0", {2, 5.05, 5.5}, {0, 1, 1}},
        {"momentary just before the end of a loop", "9.95", {9.9, 0.02}, {0, 1}},
        {"an unknown type is momentary", "5, 7", {2, 8}, {0, 0}},
    };
    for (const auto& c : cases) {
        // A new clip and host for each row, so no trigger state carries over from the row before.
        auto clip = std::make_shared<Clip>();
        clip->self = clip;
        TestHost host(WithClip(clip));
        auto& engine = host.Engine(Script(std::string("var fired = 0; clip.addTrigger(function() { fired++; }, ") +
                                          c.add + ");"));
        for (size_t i = 0; i < c.times.size(); ++i) {
            clip->now = c.times[i];
            // Called directly instead of through a runtime tick, so each listed time gets its own
            // check.
            engine.triggerManager().Execute(kFrame);
            EXPECT_EQ(engine.Evaluate("fired"), c.fired[i]) << c.name << " at " << c.times[i];
        }
    }
}

// The callbacks add 1, 10 and 100, so the total tells which of them ran. Handles follow the order
// of adding, while the records are sorted by time code: 5, 3, 1.
TEST(TriggerManagerTest, ResetRemoveHandlesAndTheRecordOfCustomRangeZero) {
    auto clip = std::make_shared<Clip>();
    clip->self = clip;
    TestHost host(WithClip(clip));
    auto& a = host.Engine(Script("var fired = 0;"
                                 "var h = [clip.addTrigger(function() { fired++; }, 5),"
                                 "         clip.addTrigger(function() { fired += 10; }, 1),"
                                 "         clip.addTrigger(function() { fired += 100; }, 3, TimeTriggerType.custom, 0)];"));
    auto& b = host.Engine(Script("var h = clip.addTrigger(function() {}, 1);"));
    EXPECT_EQ(a.Evaluate("h"), ScriptValue::parse("[1, 2, 3]"));
    EXPECT_EQ(b.Evaluate("h"), 1);  // each engine counts its own
    const auto& records = a.triggerManager().triggers();
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].timeCode, 5);  // largest time code first
    // This is the trigger at 3, added as custom with range 0 and stored as momentary.
    EXPECT_EQ(records[1].timeTriggerType, TimeTriggerType::momentary);

    clip->now = 5.01;
    a.triggerManager().Execute(kFrame);
    // Exactly 1: the momentary triggers at 1 and 3 were jumped over and added nothing.
    EXPECT_EQ(a.Evaluate("fired"), 1);
    a.ExecuteScript("clip.resetTrigger(h[0]);");  // still inside the window: fires again
    a.triggerManager().Execute(kFrame);
    EXPECT_EQ(a.Evaluate("fired"), 2);

    // Handle 99 was never given out. Removing it changes nothing, so two of the three records are
    // left.
    a.ExecuteScript("clip.removeTrigger(h[0]); clip.removeTrigger(99);");
    // Rewinding and coming back would fire a momentary trigger again, as the table above shows, so
    // an unchanged total proves that the removal worked.
    clip->now = 0;
    a.triggerManager().Execute(kFrame);
    clip->now = 5.01;
    a.triggerManager().Execute(kFrame);
    EXPECT_EQ(a.Evaluate("fired"), 2);
    EXPECT_EQ(a.triggerManager().triggers().size(), 2u);
}

// At 3.5 the triggers at 1, 2 and 3 are all due, and they run from the smallest time code up. The
// first removes itself and adds one at 0, the second throws, and that ends the check for this
// frame. The next frame runs the added one and then the one that was held up.
TEST(TriggerManagerTest, CallbacksMayChangeTheListAndAnErrorWaitsForTheNextFrame) {
    auto clip = std::make_shared<Clip>();
    clip->self = clip;
    TestHost host(WithClip(clip));
    auto& engine = host.Engine(Script(
        "var log = [];"
        "var first = clip.addTrigger(function() { log.push('first'); clip.removeTrigger(first);"
        "  clip.addTrigger(function() { log.push('added'); }, 0, TimeTriggerType.always); }, 1, 1);"
        "clip.addTrigger(function() { log.push('boom'); throw new Error('trigger failed'); }, 2, 1);"
        "clip.addTrigger(function() { log.push('late'); }, 3, 1);"
        "clip.addTrigger(null, 4);"));
    clip->now = 3.5;
    // The total is kept across tests, so only its change counts.
    const auto recorded = BlocksException::TotalRecorded();
    host.runtime.Tick();
    EXPECT_EQ(engine.Evaluate("log.join()"), "first,boom");
    EXPECT_EQ(BlocksException::TotalRecorded(), recorded + 1);
    EXPECT_THAT(BlocksException::LastError().Value()->what(), ::testing::HasSubstr("trigger failed"));
    host.runtime.Tick();
    // 'boom' is not logged twice: a trigger counts as fired even when its callback threw.
    EXPECT_EQ(engine.Evaluate("log.join()"), "first,boom,added,late");
    // Left are the triggers at 0, 2 and 3. The one at 4 was dropped although the clip never got
    // that far.
    EXPECT_EQ(engine.triggerManager().triggers().size(), 3u);  // the one without a callback is gone

    // A trigger whose media ended goes at the next check.
    auto gone = std::make_shared<Clip>();
    host.current = &engine;
    engine.triggerManager().AddTrigger(gone, [] {}, 1, TimeTriggerType::always, 0);
    // This was the test's only reference. The manager does not keep the clip alive, so the next
    // check discards the record and the count is 3 again.
    gone.reset();
    engine.triggerManager().Execute(kFrame);
    EXPECT_EQ(engine.triggerManager().triggers().size(), 3u);
}
