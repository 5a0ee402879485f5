/*
 * Checks what executing space actions does to spots and handlers. Each test builds spots through
 * the fixture, turns an action record into an action with a factory over the same space, executes
 * it, and then reads the spots' visibility values or what a recording handler received. The
 * handler managers are shared by all factories of one test, so a handler set on a manager is
 * reached whichever factory made the action. Isolation is tested on a controller of its own,
 * without going through the factory.
 */
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/actions/Actions.h"
#include "core/actions/IsolateSpotController.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/space/SpaceModel.h"
#include "core/spots/SpotModel.h"
#include "core/tests/json/TestSerializers.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/testing/TestRuntime.h"

namespace korvan {
namespace {

// The thinnest concrete spot model: it adds nothing but a constructor, so a spot can be made from
// a game object and a plain record.
class PlainSpotModel final : public SpotModelOf<PlainSpotModel, UnknownSpotResponse> {
public:
    PlainSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> object, std::shared_ptr<UnknownSpotResponse> record)
        : SpotModelOf(std::move(object), std::move(record)) {}
};

// Collects the URLs in the order they arrive, so one comparison shows both which were let through
// and that they came unchanged.
class RecordingOpenUrlHandler final : public IOpenUrlActionHandler {
public:
    void HandleOpenUrlAction(const std::string& url) override { urls.push_back(url); }
    std::vector<std::string> urls;
};

// Stores the callback instead of calling it, so that the test itself decides when the question is
// answered.
class RecordingQuestionHandler final : public IQuestionActionHandler {
public:
    void HandleQuestionAction(const std::shared_ptr<ISpotModel>& spot,
                              const std::shared_ptr<QuestionActionResponse>& question,
                              std::function<void(const QuestionActionResponse::Answer&)> onAnswer) override {
        asked = spot;
        answer = std::move(onAnswer);
    }
    std::shared_ptr<ISpotModel> asked;
    std::function<void(const QuestionActionResponse::Answer&)> answer;
};

// A record class local to these tests, which the factory therefore cannot know. It is never
// serialised here, so its contract throws if something asks for it.
class UnknownActionResponse final : public ActionResponse {
public:
    const JsonContract& DynamicJsonContract() const override { throw std::logic_error("not written"); }
};

// A space model with spots made directly, without containers.
class ActionsTest : public ::testing::Test {
protected:
    ActionsTest() {
        auto object = engine::GameObject::Create("space");
        space = std::make_shared<SpaceModel>(std::make_shared<engine::Ref<engine::GameObject>>(object));
    }
    // The spots go before the space that lists them, and both while the runtime still exists,
    // because members are destroyed only after this body has run.
    ~ActionsTest() override {
        for (auto& spot : spots) spot->Dispose();
        space->Dispose();
    }

    std::shared_ptr<PlainSpotModel> AddSpot() {
        auto record = std::make_shared<UnknownSpotResponse>();
        record->Uuid = Guid::NewGuid();
        auto object = engine::GameObject::Create("spot");
        auto spot = std::make_shared<PlainSpotModel>(std::make_shared<engine::Ref<engine::GameObject>>(object), record);
        spot->Initialize();
        // Every spot starts out shown; tests that expect an action to hide one rely on this, and a
        // test that needs a hidden spot hides it itself.
        spot->SetActive().Execute(true);
        space->Spots().Add(spot);
        spots.push_back(spot);
        return spot;
    }

    CustomActionFactory Factory() {
        // Each call makes a new controller, which both isolation actions of that factory share.
        // Isolating through one factory and lifting it through another would therefore use two
        // separate controllers.
        auto isolate = std::make_shared<IsolateSpotController>(space);
        return CustomActionFactory(std::make_shared<OpenUrlAction::Factory>(openUrl),
                                   std::make_shared<SpaceSwitchAction::Factory>(spaceSwitch),
                                   std::make_shared<ToggleSpotsAction::Factory>(space),
                                   std::make_shared<ToggleSpotsOverruleAction::Factory>(space),
                                   std::make_shared<IsolateSpotAction::Factory>(isolate),
                                   std::make_shared<UnisolateSpotAction::Factory>(isolate),
                                   std::make_shared<QuestionAction::Factory>(question, space));
    }

    // Declared first, so it is constructed before the models and managers below and destroyed
    // after them.
    testing::TestRuntime runtime;
    std::shared_ptr<SpaceModel> space;
    std::vector<std::shared_ptr<PlainSpotModel>> spots;
    std::shared_ptr<OpenUrlActionHandlerManager> openUrl = std::make_shared<OpenUrlActionHandlerManager>();
    std::shared_ptr<SpaceSwitchActionManager> spaceSwitch = std::make_shared<SpaceSwitchActionManager>();
    std::shared_ptr<QuestionActionHandlerManager> question = std::make_shared<QuestionActionHandlerManager>();
};

TEST_F(ActionsTest, ToggleHidesBeforeShowingAndSkipsUnknownIds) {
    auto both = AddSpot();
    auto off = AddSpot();
    // The first list names the spots to show, the second those to hide. One spot is in both and
    // must end up shown, which holds only if hiding is done first; the random uuid matches no spot
    // and must be passed over without an exception.
    auto action = Factory().Create(std::make_shared<ToggleSpotsActionResponse>(
        std::vector<Guid>{both->Uuid(), Guid::NewGuid()}, std::vector<Guid>{both->Uuid(), off->Uuid()}));
    ASSERT_TRUE(action);
    EXPECT_NO_THROW(action->Execute(nullptr));
    EXPECT_TRUE(both->IsActiveSelf().Value());
    EXPECT_FALSE(off->IsActiveSelf().Value());
}

TEST_F(ActionsTest, OverruleSetsTheOverruleNotTheSpotsOwnVisibility) {
    auto on = AddSpot();
    auto off = AddSpot();
    auto action = Factory().Create(std::make_shared<ToggleSpotsOverruleActionResponse>(
        std::vector<Guid>{on->Uuid()}, std::vector<Guid>{off->Uuid()}));
    action->Execute(nullptr);
    // The overrule is an optional value beside the spot's own flag: here it becomes false while
    // IsActiveSelf stays true, and IsActive, which takes the overrule into account, turns false.
    EXPECT_EQ(std::optional<bool>(false), off->IsActiveSelfOverruled().Value());
    EXPECT_EQ(std::optional<bool>(true), on->IsActiveSelfOverruled().Value());
    EXPECT_TRUE(off->IsActiveSelf().Value());
    EXPECT_FALSE(off->IsActive().Value());
}

TEST_F(ActionsTest, OpenUrlReachesTheHandlerOnlyWithOpenableSchemes) {
    auto handler = std::make_shared<RecordingOpenUrlHandler>();
    openUrl->SetHandler(handler);
    // Only the first three may arrive. The upper-case HTTP shows that the scheme is matched
    // regardless of case while the URL is handed on as written; the refused ones are dropped
    // without an exception, which would end the test.
    for (const std::string url : {"https://example.org/a?b=1", "HTTP://example.org", "korvan://space/1",
                                  "file:///etc/passwd", "javascript:alert(1)", "intent://x", "no-scheme"}) {
        Factory().Create(std::make_shared<OpenUrlActionResponse>(url))->Execute(nullptr);
    }
    EXPECT_EQ((std::vector<std::string>{"https://example.org/a?b=1", "HTTP://example.org", "korvan://space/1"}),
              handler->urls);
}

TEST_F(ActionsTest, MissingHandlersFailTheCaller) {
    auto openAction = Factory().Create(std::make_shared<OpenUrlActionResponse>("https://example.org"));
    EXPECT_THROW(
        {
            try {
                openAction->Execute(nullptr);
            } catch (const NotImplementedException& error) {
                EXPECT_STREQ("no IOpenUrlActionHandler assigned", error.what());
                // Rethrown so that the surrounding EXPECT_THROW still sees the exception after its
                // message has been checked.
                throw;
            }
        },
        NotImplementedException);
    auto record = std::make_shared<QuestionActionResponse>();
    EXPECT_THROW(Factory().Create(record)->Execute(nullptr), NotImplementedException);
    // A space switch is skipped only without any handler; the null handler still refuses.
    auto switchAction = Factory().Create(std::make_shared<SpaceSwitchActionResponse>(Guid::NewGuid()));
    EXPECT_THROW(switchAction->Execute(nullptr), NotImplementedException);
}

TEST_F(ActionsTest, AnUnknownRecordClassGivesNoActionAndAWarning) {
    std::vector<std::string> warnings;
    auto subscription = Log::OnMessage([&](const LogMessage& message) {
        if (message.level == LogLevel::Warning) warnings.push_back(message.text);
    });
    EXPECT_EQ(nullptr, Factory().Create(std::make_shared<UnknownActionResponse>()));
    EXPECT_EQ(nullptr, Factory().Create(nullptr));
    // Ends the subscription before the first ASSERT, which may leave the test early; the callback
    // writes to a local vector.
    subscription->Dispose();
    // Two records were refused but only one warning is expected, so a null record must give no
    // action silently.
    ASSERT_EQ(1u, warnings.size());
    // Only the start and the class name are compared, because the class sits in an unnamed
    // namespace and the text for that in a type name differs between compilers.
    EXPECT_EQ(0u, warnings[0].find("Unknown ActionResponse type found: korvan::"));
    EXPECT_NE(std::string::npos, warnings[0].find("UnknownActionResponse"));
}

TEST_F(ActionsTest, AnsweringHidesThenShowsThenFiresOnAnsweredOnce) {
    auto shown = AddSpot();
    auto hidden = AddSpot();
    // Hidden first, so that answering has something to show; the other spot stays shown, so that
    // answering has something to hide.
    shown->SetActive().Execute(false);
    auto handler = std::make_shared<RecordingQuestionHandler>();
    question->SetHandler(handler);
    auto record = std::make_shared<QuestionActionResponse>();
    record->FinishedSpotsOn = {shown->Uuid()};
    record->FinishedSpotsOff = {hidden->Uuid()};
    std::vector<std::string> seen;
    // Each event adds one entry describing both spots at that moment. The single entry
    // "shown+hidden" thus proves that both changes were complete before the event fired, and that
    // it fired once.
    auto answered = record->OnAnswered.Subscribe([&](const QuestionActionResponse::Answer&) {
        seen.push_back(std::string(shown->IsActiveSelf().Value() ? "shown" : "-") +
                       (hidden->IsActiveSelf().Value() ? "" : "+hidden"));
    });
    Factory().Create(record)->Execute(shown);
    EXPECT_EQ(shown, handler->asked);
    // Calling an empty std::function would throw, so the test stops here if no callback was handed
    // over.
    ASSERT_TRUE(handler->answer);
    handler->answer(QuestionActionResponse::Answer{});
    EXPECT_EQ((std::vector<std::string>{"shown+hidden"}), seen);
    answered->Dispose();
}

TEST_F(ActionsTest, ShufflingKeepsEveryAnswerOnceAndPlainQuestionsKeepTheirOrder) {
    auto read = [](bool randomize) {
        std::string answers;
        // Twelve answers with the contents "0" to "11", read through JSON together with the
        // randomizeAnswers flag.
        for (int i = 0; i < 12; ++i) {
            answers += std::string(i ? "," : "") + R"({"content":")" + std::to_string(i) + R"("})";
        }
        return std::make_shared<QuestionActionResponse>(testing::CoreSerializer().Deserialize<QuestionActionResponse>(
            std::string(R"({"randomizeAnswers":)") + (randomize ? "true" : "false") + R"(,"answers":[)" + answers +
            "]}"));
    };
    auto contents = [](const QuestionActionResponse& record) {
        std::vector<std::string> result;
        for (const auto& answer : record.Answers()) result.push_back(answer.Content());
        return result;
    };
    auto plain = read(false);
    const auto inOrder = contents(*plain);
    // Creating the action is enough, since any shuffling happens then and in the record itself;
    // nothing needs to be executed.
    Factory().Create(plain);
    EXPECT_EQ(inOrder, contents(*plain));

    auto shuffled = read(true);
    bool moved = false;
    // A shuffle may by chance return the original order, so up to five are tried. With twelve
    // answers an even shuffle does so once in 12! = 479,001,600 times.
    for (int attempt = 0; attempt < 5 && !moved; ++attempt) {
        Factory().Create(shuffled);
        auto now = contents(*shuffled);
        // The order has to be compared before the sort below destroys it. Comparing sorted copies
        // then shows that no answer was lost or doubled.
        moved = now != inOrder;
        std::sort(now.begin(), now.end());
        auto expected = inOrder;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(expected, now);
    }
    EXPECT_TRUE(moved);
}

TEST_F(ActionsTest, IsolationMutesTheOthersAndOnlyItsOwnUuidLiftsIt) {
    auto a = AddSpot();
    auto b = AddSpot();
    IsolateSpotController controller(space);
    // A uuid that matches no spot must not isolate anything; otherwise every spot would be muted
    // with none left to see.
    controller.IsolateSpot(Guid::NewGuid());
    EXPECT_FALSE(a->IsMuted().Value() || b->IsMuted().Value());
    controller.IsolateSpot(a->Uuid());
    EXPECT_FALSE(a->IsMuted().Value());
    EXPECT_TRUE(b->IsMuted().Value());
    // With a isolated, neither isolating an unknown uuid nor lifting the isolation of b may change
    // anything; only a's own uuid ends it.
    controller.IsolateSpot(Guid::NewGuid());
    controller.UnisolateSpot(b->Uuid());
    EXPECT_EQ(a, controller.IsolatedSpot());
    EXPECT_TRUE(b->IsMuted().Value());
    controller.UnisolateSpot(a->Uuid());
    EXPECT_FALSE(a->IsMuted().Value() || b->IsMuted().Value());
    EXPECT_EQ(nullptr, controller.IsolatedSpot());
}

}  // namespace
}  // namespace korvan
