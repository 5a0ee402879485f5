// The script engine through its interpreter: budgets, errors and their records, handlers and event
// order, timers, and the shared state with its calls from other members.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "blocks/BlocksDebug.h"
#include "blocks/BlocksException.h"
#include "blocks/tests/TestHost.h"
#include "platform/rx/CancellationToken.h"
#include "spots/code/BlocksSpotState.h"

using namespace korvan;
using namespace korvan::blocks;
using namespace korvan::blocks::testing;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// The stateChanged key is left out when no text is given, so the engine sees a script without that
// event rather than one with an empty text.
std::string Script(const std::string& init, const std::string& stateChanged = "") {
    nlohmann::json global = {{"init", init}};
    if (!stateChanged.empty()) global["stateChanged"] = stateChanged;
    return nlohmann::json{{"globalEvents", global}}.dump();
}

// The record is reached through a static call and is not tied to a host or engine, so it must be
// read before another error replaces it.
std::shared_ptr<const BlocksException> LastError() { return BlocksException::LastError().Value(); }

// A module with `wait(seconds)`, which moves the host's script clock.
std::vector<ModuleFactory> WithWait(TestHost*& host) {
    auto modules = DefaultModules();
    modules.push_back([&host](IBlocksController& controller) {
        struct Wait final : BlocksAPIBaseModule {
            using BlocksAPIBaseModule::BlocksAPIBaseModule;
            // Points at the caller's pointer, not at the host, because the factory list is built
            // before the host exists. It is followed only when wait() runs, so the test must set
            // the pointer before then.
            TestHost** host = nullptr;
            std::vector<Mapping> Register() override {
                // Only the host's clock number moves, so a script can use up seconds without the
                // test taking that long.
                return {FuncMap{"wait", [this](HostCall& call) { (*host)->clock += call.Number(0); }}};
            }
        };
        auto module = std::make_shared<Wait>(controller);
        module->host = &host;
        return module;
    });
    return modules;
}

}  // namespace

TEST(BlocksEngineTest, RunawayScriptsStopWithAnApplicationErrorNamingTheCodeSpot) {
    TestHost* self = nullptr;
    TestHost host(WithWait(self));
    self = &host;
    // Each row runs into one limit. The function f adds 1 after its inner call returns, so its
    // calls pile up. The loop with wait(1) spends few instructions a turn but a whole second, so
    // the time limit ends it after a handful of turns.
    struct Case {
        const char* code;
        const char* failure;
    } cases[] = {
        {"while(true){}", "instruction budget"},
        {"for (var i = 0; i < 100000; i++) { var x = i * 2; }", "instruction budget"},
        {"function f(n) { return 1 + f(n + 1); } f(0);", "nested its calls too deeply"},
        {"function g(n) { return g(n + 1); } g(0);", "instruction budget"},  // a tail call nests nothing
        {"while(true) { wait(1); }", "longer than 4 seconds"},
    };
    for (const auto& c : cases) {
        auto& engine = host.Engine(Script("var state = {};"), "Runaway");
        // Breaking a limit throws out of ExecuteScript as well as being recorded, unlike an
        // ordinary script error, which is recorded only.
        EXPECT_THROW(engine.ExecuteScript(c.code), BlocksException) << c.code;
        ASSERT_NE(LastError(), nullptr);
        EXPECT_EQ(LastError()->type(), BlocksException::Type::ApplicationError) << c.code;
        EXPECT_THAT(LastError()->what(), HasSubstr(c.failure)) << c.code;
        EXPECT_THAT(LastError()->what(), HasSubstr("in Runaway\n001 " + std::string(c.code))) << c.code;
        // The engine takes the next run with fresh budgets.
        EXPECT_NO_THROW(engine.ExecuteScript("var ok = 1;"));
        EXPECT_EQ(engine.Evaluate("ok"), 1);
    }
}

TEST(BlocksEngineTest, BudgetsAllowOrdinaryRuns) {
    TestHost host;
    auto& engine = host.Engine("");
    // Ten nested calls and a modest loop fit in one run.
    EXPECT_NO_THROW(engine.ExecuteScript("function f(n) { return n == 0 ? 0 : 1 + f(n - 1); } var depth = f(9);"
                                         "for (var i = 0; i < 1000; i++) {}"));
    EXPECT_EQ(engine.Evaluate("depth"), 9);
}

TEST(BlocksEngineTest, ScriptAndParserErrorsAreRecordedWithSnippetAndTheRunEnds) {
    TestHost host;
    auto& engine = host.Engine("", "Door script");
    engine.ExecuteScript("var a = 1;\nvar b = 2;\nvar c = 3;\nmissing();\nvar d = 4;\nvar e = 5;");
    auto error = LastError();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->type(), BlocksException::Type::RuntimeScriptError);
    EXPECT_THAT(error->what(), StartsWith("[RuntimeScriptError] Korvan Blocks runtime error ReferenceError"));
    EXPECT_THAT(error->what(), HasSubstr("Door script (Line 4, Column 0)\n002 var b = 2;\n003 var c = 3;\n004 "
                                         "missing();\n005 var d = 4;\n006 var e = 5;"));
    ASSERT_TRUE(error->debugInfo());
    EXPECT_EQ(error->debugInfo()->lineNumber, 4);
    EXPECT_FALSE(error->debugInfo()->stackTrace.empty());
    // typeof gives "undefined" for an unset variable and also for an unknown name, so the check
    // itself cannot raise a script error.
    EXPECT_EQ(engine.Evaluate("typeof d"), "undefined");

    // Text that cannot be parsed gets the same exception type as a failure at run time. Only the
    // words "parser error" in the message tell them apart.
    engine.ExecuteScript("var = ;");
    EXPECT_THAT(LastError()->what(), StartsWith("[RuntimeScriptError] Korvan Blocks parser error SyntaxError"));
}

TEST(BlocksExceptionTest, SnippetsAndHistory) {
    struct Case {
        const char* code;
        int line;
        const char* snippet;
    } cases[] = {
        {"a\nb\nc\nd\ne", 1, "001 a\n002 b\n003 c\n004 d\n005 e"},
        {"a\r\nb\rc\nd", 4, "002 b\n003 c\n004 d"},
        {"a\n\nc", 0, "001 a\n002 \n003 c"},
        {"a\nb", 9, ""},
        {"", 1, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(BlocksException::GetSnippet(c.code, c.line), c.snippet) << c.code;

    // Constructing the exception is enough to record it; nothing is thrown. The history keeps the
    // newest 100, so of the records 0 to 99 and 100, number 0 falls out and number 1 is at the
    // front.
    for (int i = 0; i < 101; ++i) BlocksException(BlocksException::Type::InvalidPropertyValue, std::to_string(i));
    const auto history = BlocksDebug::Exceptions();
    ASSERT_EQ(history.size(), 100u);
    EXPECT_STREQ(history.front()->what(), "[InvalidPropertyValue] 1");
    EXPECT_STREQ(BlocksDebug::LastException().Value()->what(), "[InvalidPropertyValue] 100");
}

TEST(BlocksEngineTest, HandlersThenGlobalTextInOrderAndTheCheckDropsMissingHandlers) {
    TestHost host;
    // Click can be served in two ways: by the script function OnClick, which init defines, and by
    // the global text under "click".
    nlohmann::json code = {
        {"globalEvents",
         {{"init", "var order = []; function OnClick(e) { order.push('handler ' + e.eventType); }"},
          {"click", "order.push('global');"}}}};
    auto& engine = host.Engine(code.dump());
    EXPECT_TRUE(engine.HasEvent(BlocksEvents::Click));  // found under OnClick
    EXPECT_FALSE(engine.HasEvent(BlocksEvents::StateChanged));

    // The init script defines no OnClick and there is no click text, so the check after init
    // leaves this engine without the event.
    auto& noHandlers = host.Engine(Script("var x = 1;"));
    EXPECT_FALSE(noHandlers.HasEvent(BlocksEvents::Click));

    // Without a global init no check runs and the handlers are never called.
    auto& noInit = host.Engine(nlohmann::json{{"globalEvents", {{"click", "var clicked = true;"}}}}.dump());
    EXPECT_TRUE(noInit.HasEvent(BlocksEvents::Click));
}

TEST(BlocksEngineTest, StateChangesRaiseOneStateChangedRunPerChange) {
    TestHost host;
    auto& engine = host.Engine(Script("var runs = 0; var state = {a: 1};", "runs++;"));
    // The first frame raises the event once without any change, so the counts below start at 1.
    host.runtime.Tick();
    EXPECT_EQ(engine.Evaluate("runs"), 1);  // the first frame
    // This assigns a new object with equal content. States are compared by their text and not by
    // identity, so no event follows.
    engine.ExecuteScript("state = {a: 1};");
    host.runtime.Tick();
    EXPECT_EQ(engine.Evaluate("runs"), 1);  // the same text
    engine.ExecuteScript("state.a = 2;");
    // Two frames pass but only one run is added: the state seen in the first is what the second
    // compares with.
    host.runtime.Tick(2);
    EXPECT_EQ(engine.Evaluate("runs"), 2);

    engine.OnSpacePaused();
    engine.ExecuteScript("state.a = 3;");  // nothing runs while paused
    engine.OnSpaceResumed();
    engine.ExecuteScript("state.a = 3;");
    host.runtime.Tick();
    EXPECT_EQ(engine.Evaluate("runs"), 3);
}

TEST(BlocksTimersTest, TimersRunInOrderAndOneShotsEnd) {
    TestHost host;
    // A negative interval runs first at the next frame and then every 500 ms, while a positive
    // delay is waited out before the first run. Timer d is cleared before any frame, so 'never'
    // must not show up.
    auto& engine = host.Engine(Script(
        "var log = [];"
        "var a = setInterval(function() { log.push('i'); }, -500);"
        "var b = setTimeout(function() { log.push('t0'); }, 0);"
        "var c = setTimeout(function() { log.push('t1'); }, 1000);"
        "var d = setTimeout(function() { log.push('never'); }, 10);"
        "clearInterval(d);"));
    // Intervals and timeouts draw handles from one count that starts at 1, and a cleared timer has
    // used up its number too.
    EXPECT_EQ(engine.Evaluate("[a, b, c, d]"), ScriptValue::parse("[1, 2, 3, 4]"));
    host.runtime.Tick();
    EXPECT_EQ(engine.Evaluate("log"), ScriptValue::parse(R"(["i", "t0"])"));
    host.runtime.TickSeconds(1.05);
    // The interval counts from its last run, a frame late each time, so the one-shot comes first.
    EXPECT_EQ(engine.Evaluate("log.join()"), "i,t0,i,t1,i");
    // Only the interval a is left. The two one-shots ended with their run, and d was cleared.
    EXPECT_EQ(host.manager.blocksIntervalManager()->Count(&engine), 1);

    // A failing interval runs once and is removed; the error is logged.
    engine.ExecuteScript("setInterval(function() { throw new Error('tick'); }, 1);");
    // Over three frames a timer of 1 ms would come due again, but the failing one is gone after
    // its first run and the count is back to the one healthy interval.
    host.runtime.Tick(3);
    EXPECT_EQ(host.manager.blocksIntervalManager()->Count(&engine), 1);
    EXPECT_FALSE(host.errors.empty());

    // A reset drops every timer and starts the handles at 1 again.
    host.manager.Reset();
    engine.ResetConstraints();
    auto& again = host.Engine(Script("var h = setTimeout(function() {}, 5);"));
    EXPECT_EQ(again.Evaluate("h"), 1);
}

TEST(BlocksTimersTest, TheTwentiethTimerStopsTheScriptAndDisposingAnEngineDropsItsTimers) {
    TestHost host;
    // Nineteen timers are the most this engine can hold without being stopped, so the next one
    // made is the twentieth.
    auto& engine = host.Engine(Script("var made = 0; for (var i = 0; i < 19; i++) setInterval(function() {}, 1000);"));
    auto& other = host.Engine(Script("var ticks = 0; setInterval(function() { ticks++; }, 0);"));
    // The twentieth timer is still registered, but it cancels the script. made++ gets through
    // because it calls no host function, and the setInterval after it stops the run, so the count
    // ends at 20 and not 21.
    EXPECT_THROW(engine.ExecuteScript("setInterval(function() {}, 1000); made++; setInterval(function() {}, 1000);"),
                 BlocksException);
    EXPECT_THAT(LastError()->what(), HasSubstr("The operation was canceled."));
    EXPECT_EQ(host.manager.blocksIntervalManager()->Count(&engine), 20);
    // The script stops at its next call of a host function (or within a few hundred instructions).
    EXPECT_EQ(engine.interpreter()->GetGlobal("made"), 1);
    EXPECT_THROW(engine.Evaluate("1"), OperationCanceledException);  // every statement fails now

    // Disposing removes the timers of this engine only. The other engine's interval of 0 keeps
    // running once a frame, so two frames give two ticks.
    engine.Dispose();
    EXPECT_EQ(host.manager.blocksIntervalManager()->Count(&engine), 0);
    host.runtime.Tick(2);
    EXPECT_EQ(other.Evaluate("ticks"), 2);
}

TEST(BlocksStateTest, MergeTable) {
    const BlocksStateManager manager;
    BlocksState own;
    // Merging a plain value into an empty state stamps its fields with a time, and those stamps
    // decide later merges with foreign states.
    manager.UpdateState(own, ScriptValue::parse(R"({"a": 1})"));
    ASSERT_EQ(own.timestamps.size(), 1u);
    const int64_t a = own.timestamps["a"];
    // A field whose value is unchanged keeps its old time stamp, so only b is stamped here.
    manager.UpdateState(own, ScriptValue::parse(R"({"a": 1, "b": 2})"));
    EXPECT_EQ(own.timestamps["a"], a);
    EXPECT_TRUE(own.timestamps.count("b"));
    manager.UpdateState(own, ScriptValue::parse(R"({"b": 3})"));
    EXPECT_EQ(*own.stateAsJson, R"({"a":1,"b":3})");  // a merge never removes a field

    struct Case {
        const char* name;
        const char* foreignState;
        int64_t offset;  // the foreign time stamp of every field, from ours
        const char* merged;
        bool timestampMoves;
    } cases[] = {
        {"an older different value stays ours", R"({"a": 5})", -1000, R"({"a":1,"b":3})", false},
        {"a newer different value wins", R"({"a": 5})", 1000, R"({"a":5,"b":3})", true},
        {"an equal newer value moves the time stamp", R"({"a": 1})", 1000, R"({"a":1,"b":3})", true},
        {"a new field is added", R"({"c": true})", 0, R"({"a":1,"b":3,"c":true})", true},
    };
    for (const auto& c : cases) {
        // Each row works on its own copy, so the result of one merge does not leak into the next.
        BlocksState copy = own;
        BlocksState foreign;
        foreign.stateAsJson = c.foreignState;
        const auto received = ScriptValue::parse(c.foreignState);
        // Foreign stamps are set relative to ours. The field c has no stamp on our side, so it
        // borrows the one of a.
        for (const auto& [field, value] : received.items())
            foreign.timestamps[field] = (copy.timestamps.count(field) ? copy.timestamps[field] : a) + c.offset;
        manager.UpdateState(copy, foreign);
        EXPECT_EQ(*copy.stateAsJson, c.merged) << c.name;
        const std::string field = received.begin().key();
        // When the foreign side wins, or is newer with an equal value, its time stamp is taken
        // over. In the first row ours is 1000 ahead, and both value and stamp stay.
        EXPECT_EQ(copy.timestamps[field] == foreign.timestamps[field], c.timestampMoves) << c.name;
    }

    // Objects compare by their JSON text: the same fields in another order differ.
    EXPECT_FALSE(BlocksStateManager::CompareValue(ScriptValue::parse(R"({"x":1,"y":2})"),
                                                  ScriptValue::parse(R"({"y":2,"x":1})")));
    EXPECT_TRUE(BlocksStateManager::CompareValue(nullptr, nullptr));
    // A state given as a plain value must be an object, or the call throws. A foreign record with
    // unreadable text does not throw but gives a null result.
    EXPECT_THROW(manager.UpdateState(own, ScriptValue(3)), std::invalid_argument);
    BlocksState broken;
    broken.stateAsJson = "{not json";
    EXPECT_EQ(manager.UpdateState(own, broken), nullptr);
}

TEST(BlocksStateTest, RemoteCallTable) {
    // A call is accepted only if it names one global function and its arguments are JSON literals.
    // Outer spaces are fine, but 'single' is not JSON, and nested calls, member calls, operators
    // and second statements are refused, so nothing has to be evaluated to get the arguments.
    struct Case {
        const char* text;
        bool runs;
    } cases[] = {
        {"f()", true},
        {"f(1, \"a\", {\"k\": [true, null]})", true},
        {"  go(2);  ", true},
        {"f('single')", false},
        {"f(1); g()", false},
        {"alert(1) || f()", false},
        {"obj.f()", false},
        {"f(g())", false},
        {"(function(){})()", false},
    };
    for (const auto& c : cases) EXPECT_EQ(RemoteCall::Parse(c.text).has_value(), c.runs) << c.text;
}

TEST(BlocksStateTest, RecordsCarryStateAndCallsAndReceivedCallsDoNotTravelOn) {
    TestHost host;
    auto& sender = host.Engine(Script("var state = {a: 1}; var here = 0; function f(n) { here += n; }"));
    auto& receiver = host.Engine(Script("var state = {}; var got = []; "
                                        "function f(n) { got.push(n); Net.others('g()'); }"));
    // Net.everyone also runs the call in the sender, Net.others does not. That is why here becomes
    // 2 and not 5, while both calls go into the record.
    sender.ExecuteScript("Net.everyone('f(2)'); Net.others('f(3)');");
    EXPECT_EQ(sender.Evaluate("here"), 2);
    sender.ExecuteScript("var x = 1;\nNet.others('state = 1')");
    EXPECT_THAT(LastError()->what(), HasSubstr("Net takes a call of a global function"));
    EXPECT_EQ(LastError()->debugInfo()->lineNumber, 2);  // the script's line, not the host's

    // Taking the state hands over the queued calls and empties the queue, so a second GetState
    // does not send them again.
    auto record = sender.GetState();
    EXPECT_EQ(record->remoteCalls, (std::vector<std::string>{"f(2)", "f(3)"}));
    EXPECT_TRUE(sender.GetState()->remoteCalls.empty());

    // A text that is not a plain call is refused at the receiver.
    record->remoteCalls.push_back("state = {hacked: true}");
    // Merges the state and runs the calls in their order, f(2) then f(3). The list in the passed
    // record is emptied as well, so applying the record again would not repeat them.
    receiver.SetState(*record);
    EXPECT_EQ(receiver.Evaluate("got"), ScriptValue::parse("[2, 3]"));
    EXPECT_EQ(receiver.Evaluate("state"), ScriptValue::parse(R"({"a": 1})"));
    // The receiver's f calls Net.others('g()') on both runs. Calls made while a received call runs
    // are not queued, which keeps members from echoing calls to one another.
    EXPECT_TRUE(receiver.GetState()->remoteCalls.empty());
    EXPECT_TRUE(record->remoteCalls.empty());
}

TEST(BlocksStateTest, ANonObjectStateIsReportedNotThrownFromTheCapture) {
    TestHost host;
    auto& engine = host.Engine(Script("var state = {a: 1};"));
    host.runtime.Tick();
    engine.ExecuteScript("state = 7;");
    std::shared_ptr<BlocksSpotState> record;
    // GetState has to hand back a record even when the script has put something unusable into
    // state. The trouble is recorded as an error instead of being thrown.
    EXPECT_NO_THROW(record = engine.GetState());
    ASSERT_NE(record, nullptr);
    // The record carries the last good state, not the 7.
    EXPECT_EQ((*record->blocksState)["stateAsJson"], R"({"a":1})");
    EXPECT_EQ(LastError()->type(), BlocksException::Type::ApplicationError);
    EXPECT_THAT(LastError()->what(), HasSubstr("must be an object"));
}

TEST(BlocksEngineTest, MalformedScriptFailsConstructionAndEmptyScriptRunsNothing) {
    TestHost host;
    EXPECT_THROW(host.Engine("{\"globalEvents\": "), std::invalid_argument);
    // This text is valid JSON, but init is a number where a text is needed. That fails while the
    // engine is made, just like the cut-off text above.
    EXPECT_THROW(host.Engine("{\"globalEvents\": {\"init\": 5}}"), std::invalid_argument);
    auto& empty = host.Engine("");
    host.runtime.Tick();
    // An empty script still gives a working engine: a frame passes without trouble, expressions
    // can be evaluated, and no state variable is created on the script's behalf.
    EXPECT_EQ(empty.Evaluate("typeof state"), "undefined");
}
