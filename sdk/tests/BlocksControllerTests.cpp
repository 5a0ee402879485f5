// The space's Blocks controller over a space loaded through the SDK: one engine per code spot in
// dependency order, code spots reaching into each other through their spot objects, question
// answers for every code spot, click routing in handler, global and local order, pause, reset and
// the debug code override.

#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "blocks/BlocksController.h"
#include "blocks/BlocksException.h"
#include "blocks/api/Modules.h"
#include "core/data/QuestionActionResponse.h"
#include "core/input/ISpaceInputModel.h"
#include "core/tests/json/TestSerializers.h"
#include "sdk/BuiltInSpotTemplates.h"
#include "sdk/tests/SpaceHarness.h"

using namespace korvan;
using namespace korvan::blocks;
using namespace korvan::testing;
using ::testing::HasSubstr;

namespace {

// These ids tie the pieces together: they are the guids in the space record, the arguments scripts
// pass to `read`, and, for kSpot, the key under which local events are filed.
constexpr const char* kA = "b10c0000-0000-4000-8000-00000000000a";
constexpr const char* kB = "b10c0000-0000-4000-8000-00000000000b";
constexpr const char* kSpot = "b10c0000-0000-4000-8000-000000000005";

// `read(codeSpotUuid, name)`: the global `name` of another code spot's script, as a script module
// that reaches into another code spot does.
class ReadModule final : public BlocksAPIBaseModule {
public:
    using BlocksAPIBaseModule::BlocksAPIBaseModule;
    // The script function parses the uuid, announces the dependency, then looks up the other
    // engine. A uuid without an engine gives an empty script value instead of an error.
    std::vector<Mapping> Register() override {
        return {FuncMap{"read", [this](HostCall& call) {
                            const Guid uuid = Guid::Parse(call.String(0));
                            // The dependency is announced before the lookup because A's init may
                            // run before B has started. The first test expects B's init to have
                            // run by the time this read returns.
                            blocksController().HintCodespotDependency(uuid);
                            auto* other = blocksController().FindReference(uuid);
                            call.Return(other ? other->interpreter()->GetGlobal(call.String(1)) : ScriptValue());
                        }}};
    }
};

// Builds a code spot's text as JSON, mapping event names to scripts. Local events are filed under
// kSpot, and their key is left out when none are given. A braced list of name and value pairs,
// such as {{"init", "..."}}, becomes a JSON object.
std::string Code(const nlohmann::json& global, const nlohmann::json& local = nullptr) {
    nlohmann::json code = {{"globalEvents", global}};
    if (!local.is_null()) code["localEvents"] = {{kSpot, local}};
    return code.dump();
}

class BlocksControllerTest : public ::testing::Test {
protected:
    BlocksControllerTest() : harness(BuiltInSpotTemplates()) {}

    // A space of code spots A and B (either may be left out) and one plain spot, with `door`'s
    // fields added to its record.
    void Load(const std::string& a, const std::string& b, const nlohmann::json& door = nlohmann::json::object()) {
        // An empty text leaves that code spot out altogether, which is different from a code spot
        // whose text is empty. A is listed before B, so an engine order of B, A can only come from
        // dependencies.
        nlohmann::json spots = nlohmann::json::array();
        if (!a.empty()) spots.push_back({{"type", 17}, {"guid", kA}, {"name", "A"}, {"textBlob", a}});
        if (!b.empty()) spots.push_back({{"type", 17}, {"guid", kB}, {"name", "B"}, {"textBlob", b}});
        nlohmann::json doorRecord = {{"type", 99}, {"guid", kSpot}, {"name", "Door"}};
        // Fields in `door` are added to the plain record or replace those of the same name, which
        // is how a test attaches a question.
        doorRecord.update(door);
        spots.push_back(doorRecord);
        nlohmann::json data = {{"id", "b10c0000-0000-4000-8000-0000000000ff"}, {"name", "scripts"}, {"spotData", spots}};
        space = KorvanSDK::LoadSpace(std::make_shared<SpaceResponse>(CoreSerializer().Deserialize<SpaceResponse>(data.dump())));
        model = space->GetSpaceModel();
        input = SpaceHarness::ContainerOf(model->SceneObject())->Resolve<ISpaceInputModel>();
        // The space is loaded and ticked before the controller is made, so the controller finds
        // spots that have already had their chance to load.
        space->Load();
        harness.Tick(2);
        BlocksController::Options options;
        options.modules.push_back([](IBlocksController& c) { return std::make_shared<ReadModule>(c); });
        options.forceLoad = true;
        // The new controller is built before the assignment destroys the old one. A test that
        // needs the old one gone before the next space is loaded calls controller.reset() first.
        controller = std::make_unique<BlocksController>(model, input, nullptr, options);
    }
    // Gives null when the code spot has no engine, for example when its text could not be parsed,
    // so tests check it before evaluating where that can happen.
    BlocksEngine* Engine(const char* uuid) { return controller->FindReference(Guid::Parse(uuid)); }
    // Executes the click command directly with the spot's uuid, so no pointer position or hit test
    // is involved.
    void Tap(const char* uuid) {
        input->Clicked().Execute(std::make_shared<ClickedEventArgs>(nullptr, Guid::Parse(uuid), Vector3(0)));
    }
    // The query object carries the answer back: listeners fill it in during Execute, and it is
    // read afterwards.
    bool Clickable(const char* uuid) {
        auto query = std::make_shared<IsSpotClickableQueryArgs>(Guid::Parse(uuid));
        input->IsSpotClickable().Execute(query);
        return query->IsClickable();
    }
    // The last error is static and not tied to this controller, so it may come from an earlier
    // load. It is read straight after the step that should have failed; no error gives an empty
    // string.
    std::string LastError() {
        auto error = BlocksException::LastError().Value();
        return error ? error->what() : "";
    }

    // Members are destroyed in reverse order, so the controller goes first, while the model,
    // input, space and harness it was built on still exist.
    SpaceHarness harness;
    engine::Ref<KorvanSpace> space;
    std::shared_ptr<SpaceModel> model;
    std::shared_ptr<ISpaceInputModel> input;
    std::unique_ptr<BlocksController> controller;
};

}  // namespace

TEST_F(BlocksControllerTest, AReferencedCodeSpotStartsFirstAndValuesCrossAsCopies) {
    // B must run first for `value` to exist when A reads it. A then sets n to 2 on what it
    // received, and B's own object must still say 1, which shows that the value crossed as a copy.
    Load(Code({{"init", std::string("var fromB = read('") + kB + "', 'value'); fromB.n = 2;"}}),
         Code({{"init", "var value = {n: 1};"}}));
    const auto engines = controller->engines();
    ASSERT_EQ(engines.size(), 2u);
    EXPECT_EQ(engines[0]->codeSpotName(), "B");
    EXPECT_EQ(engines[1]->codeSpotName(), "A");
    EXPECT_EQ(Engine(kA)->Evaluate("fromB.n"), 2);
    EXPECT_EQ(Engine(kB)->Evaluate("value.n"), 1);
}

TEST_F(BlocksControllerTest, CircularReferencesAreReportedWithBothNames) {
    // In the first case A's init reads B, so B is started, and B's init reads A, which is still
    // unfinished. The message therefore names A as the target and B as the source. In the second
    // case A reads itself, so both names are A.
    struct Case {
        std::string a, b, message;
    } cases[] = {
        {std::string("var x = read('") + kB + "', 'y');", std::string("var y = read('") + kA + "', 'x');",
         "Unable to reference code spot 'A' from code spot 'B'. Circular reference detected."},
        {std::string("var x = read('") + kA + "', 'x');", "", "Unable to reference code spot 'A' from code spot 'A'."},
    };
    for (const auto& c : cases) {
        Load(Code({{"init", c.a}}), c.b.empty() ? "" : Code({{"init", c.b}}));
        EXPECT_THAT(LastError(), HasSubstr(c.message));
        EXPECT_NE(Engine(kA), nullptr);  // an engine whose Init failed still runs its events
        controller.reset();
    }
}

TEST_F(BlocksControllerTest, CodeSpotObjectsReadWriteAndCallAnotherCodeSpotStartingItFirst) {
    // The script text given to getVar is evaluated in B, so with x at 1 'x + 1' gives 2. add(2, 3)
    // gives 2 + 3 + 1 = 6, count without arguments gives 0, and an empty function name gives null.
    Load(Code({{"init", R"(var b = Space.getSpot('B');
        var two = b.getVar('x + 1'); b.setVar('fromA', 7);
        var sum = b.invoke('add', 2, 3), count = b.invoke('count'), none = b.invoke('');)"}}),
         Code({{"init", "var x = 1; function add(p, q) { return p + q + x; } "
                        "function count() { return arguments.length; } "
                        "function fail() { throw new Error('B failed'); } "
                        "function who() { return Space.getSpot('A').getVar('two'); }"}}));
    const auto engines = controller->engines();
    ASSERT_EQ(engines.size(), 2u);
    EXPECT_EQ(engines[0]->codeSpotName(), "B");  // made on A's first access, before A finished
    EXPECT_EQ(Engine(kA)->Evaluate("[two, sum, count, none]"), ScriptValue::parse("[2, 6, 0, null]"));
    EXPECT_EQ(Engine(kB)->Evaluate("fromA"), 7);

    // While B's function runs, B is the current code spot: reaching back into A is allowed.
    Engine(kA)->ExecuteScript("var viaB = b.invoke('who');");
    // `who` reads A's `two`, which is 2. Both inits have finished by now, so the way back into A
    // is no longer a circular start.
    EXPECT_EQ(Engine(kA)->Evaluate("viaB"), 2);
    // B's failures end A's run with B's error.
    const std::pair<const char*, const char*> failures[] = {{"b.getVar('nothing');", "'nothing' undefined"},
                                                           {"b.invoke('fail');", "B failed"}};
    for (const auto& [script, message] : failures) {
        SCOPED_TRACE(script);
        // A `var` is declared even when its line is never reached, so `reached` reads as undefined
        // unless the script ran on past the failing call.
        Engine(kA)->ExecuteScript(std::string(script) + " var reached = true;");
        EXPECT_THAT(LastError(), HasSubstr(message));
        EXPECT_EQ(Engine(kA)->Evaluate("typeof reached"), "undefined");
    }
    // The failures must leave both engines usable: A can still run a script, and B still answers
    // with its x of 1.
    Engine(kA)->ExecuteScript("var again = b.getVar('x');");
    EXPECT_EQ(Engine(kA)->Evaluate("again"), 1);
}

TEST_F(BlocksControllerTest, CodeSpotObjectsReportCircularReferencesWithBothNames) {
    // Calling into B starts it, and B's init reaches for A while A's init is still waiting on that
    // call. This is the difference from `who` in the previous test, which ran after both had
    // started.
    Load(Code({{"init", "var v = Space.getSpot('B').invoke('f');"}}),
         Code({{"init", "var w = Space.getSpot('A').getVar('v'); function f() { return 1; }"}}));
    EXPECT_THAT(LastError(), HasSubstr("Unable to reference code spot 'A' from code spot 'B'. Circular reference detected."));
    controller.reset();
    Load(Code({{"init", "var self = Space.getSpot('A').getVar('1');"}}), "");
    EXPECT_THAT(LastError(), HasSubstr("Unable to reference code spot 'A' from code spot 'A'. Circular reference detected."));
}

TEST_F(BlocksControllerTest, AQuestionsAnswerReachesTheHandlerOfEveryCodeSpot) {
    const nlohmann::json question = {
        {"question",
         {{"id", "b10c0000-0000-4000-8000-0000000000a1"},
          {"title", "Open?"},
          {"answers", {{{"id", "b10c0000-0000-4000-8000-0000000000a2"}, {"correct", true}, {"content", "Yes"}}}}}}};
    // The tag is written into the script itself, so each code spot's list shows whose handler ran:
    // tag A with the answer Yes and a correct flag of true gives "A Yes true".
    const auto handler = [](const char* tag) {
        return Code({{"init", std::string("var got = []; Space.getSpot('Door').question.onAnswered(function (a) { got.push('") +
                                  tag + " ' + a.answer + ' ' + a.isCorrect); });"}});
    };
    Load(handler("A"), handler("B"), question);
    std::shared_ptr<QuestionActionResponse> record;
    // Load sends the record through JSON, so the live question belongs to the spot in the model
    // and has to be fetched from there.
    for (const auto& spot : model->Spots())
        if (spot->Uuid() == Guid::Parse(kSpot)) record = spot->AbstractResponse()->question();
    ASSERT_TRUE(record);
    record->OnAnswered.Execute(record->Answers()[0]);
    EXPECT_EQ(Engine(kA)->Evaluate("got"), ScriptValue::parse(R"(["A Yes true"])"));
    EXPECT_EQ(Engine(kB)->Evaluate("got"), ScriptValue::parse(R"(["B Yes true"])"));

    // Passing null removes the handler of the calling code spot alone. The second answer therefore
    // takes A's list to 2 while B's stays at 1.
    Engine(kB)->ExecuteScript("Space.getSpot('Door').question.onAnswered(null);");
    record->OnAnswered.Execute(record->Answers()[0]);
    EXPECT_EQ(Engine(kA)->Evaluate("got.length"), 2);
    EXPECT_EQ(Engine(kB)->Evaluate("got.length"), 1);
}

TEST_F(BlocksControllerTest, AnInitThatFailsDoesNotStopTheOtherCodeSpots) {
    // The endless loop has to be ended by the engine and reported as an error, or Load would never
    // return. B starts regardless, and A's engine still counts among the two.
    Load(Code({{"init", "while(true){}"}}), Code({{"init", "var ok = 1;"}}));
    EXPECT_THAT(LastError(), HasSubstr("[ApplicationError] Korvan Blocks error: "));
    ASSERT_NE(Engine(kB), nullptr);
    EXPECT_EQ(Engine(kB)->Evaluate("ok"), 1);
    EXPECT_EQ(controller->engines().size(), 2u);

    // Text that is not JSON leaves A without an engine at all, unlike an init that fails while
    // running, which keeps one.
    Load("{not json", Code({{"init", "var ok = 2;"}}));
    EXPECT_EQ(Engine(kA), nullptr);
    EXPECT_EQ(Engine(kB)->Evaluate("ok"), 2);
}

TEST_F(BlocksControllerTest, AClickRunsHandlerThenGlobalThenLocalTextsAndPauseHoldsThem) {
    // The local init text would push its own entry if it ran after the global init. The expected
    // order has no such entry, so among the local texts only the click one shows up.
    Load(Code({{"init", "var order = []; function onClick(e) { order.push('handler ' + e.spot.name); }"},
               {"click", "order.push('global');"}},
              {{"init", "order.push('local init');"}, {"click", "order.push('local');"}}),
         Code({{"init", "function onClick(e) { throw new Error('no'); }"}, {"click", "var after = true;"}}));
    // The clickable answer depends on the scripts: the same door in a space without code spots is
    // not clickable, as the last test shows. The second uuid belongs to no spot.
    EXPECT_TRUE(Clickable(kSpot));
    EXPECT_FALSE(Clickable("b10c0000-0000-4000-8000-000000000077"));

    Tap(kSpot);
    EXPECT_EQ(Engine(kA)->Evaluate("order.join()"), "handler Door,global,local");
    // A failing handler is recorded by name and the event's texts still run.
    auto history = BlocksException::History();
    // The whole history is searched because the failed handler need not be the latest error
    // recorded.
    EXPECT_TRUE(std::any_of(history.begin(), history.end(), [](const auto& error) {
        return std::string(error->what()) == "[EventHandlerError] onClick";
    }));
    EXPECT_EQ(Engine(kB)->Evaluate("after"), true);

    // A tap made during the pause is dropped, not kept for later. Each tap adds three entries, so
    // the count stays at 3 after the pause and reaches 6 with the next tap; a kept tap would have
    // made it 9.
    model->IsPaused().SetValue(true);
    Tap(kSpot);
    model->IsPaused().SetValue(false);
    EXPECT_EQ(Engine(kA)->Evaluate("order.length"), 3);
    Tap(kSpot);
    EXPECT_EQ(Engine(kA)->Evaluate("order.length"), 6);
}

TEST_F(BlocksControllerTest, PauseHoldsTimersAndAResetRebuildsWithTheDebugOverride) {
    // An interval of 0 fires once per tick. After the pause a single tick must add exactly one, so
    // the three ticks spent paused are not made up for.
    Load(Code({{"init", "var ticks = 0; var h = setInterval(function() { ticks++; }, 0);"}}), "");
    harness.Tick(2);
    const auto ticks = Engine(kA)->Evaluate("ticks");
    model->IsPaused().SetValue(true);
    harness.Tick(3);
    EXPECT_EQ(Engine(kA)->Evaluate("ticks"), ticks);
    model->IsPaused().SetValue(false);
    harness.Tick();
    EXPECT_EQ(Engine(kA)->Evaluate("ticks"), ticks.get<int>() + 1);

    int resets = 0;
    auto counted = controller->Reset().Subscribe([&](rx::Unit) { ++resets; });
    IBlocksDebugTools& tools = *controller;
    // Replacing A's text resets the space once and builds a new engine from the override. The
    // timer handle is 1 although the old engine had already given one to its interval, so the
    // numbering starts afresh.
    tools.SetDebugCodeOverrideAndResetSpace(Guid::Parse(kA),
                                            Code({{"init", "var h = setTimeout(function() {}, 1000); var v = 2;"}}));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(Engine(kA)->Evaluate("[v, h]"), ScriptValue::parse("[2, 1]"));
    // The callback refers to the local `resets`, while the controller outlives the test body, so
    // the subscription is ended before that variable goes.
    counted->Dispose();
}

TEST_F(BlocksControllerTest, ASpaceWithoutCodeSpotsHasNoModulesAndNoScriptClicks) {
    // The options still supply the read module's factory, yet no module is made when there is no
    // code spot to use it.
    Load("", "");
    EXPECT_TRUE(controller->modules().empty());
    EXPECT_TRUE(controller->engines().empty());
    EXPECT_FALSE(Clickable(kSpot));
}
