// The app's handlers of link and question actions as their installer binds them, on the native
// fakes and the loopback backend.

#include <algorithm>

#include <gtest/gtest.h>

#include "app/actions/AppActionHandlersInstaller.h"
#include "app/actions/AppOpenURLHandler.h"
#include "app/actions/AppQuestionsHandler.h"
#include "app/tests/ShellFixture.h"
#include "core/data/QuestionActionResponse.h"
#include "platform/di/DiContainer.h"

namespace korvan::app {
namespace {

using native::AlertButtonRole;
using Journal = native::fakes::Journal;

class ActionHandlersTest : public testsupport::ShellFixture {
protected:
    // The managers are bound as interfaces to the objects the tests hold, so the handlers the
    // installer puts into the slots are the ones the tests call. The backend's answer is set up
    // before a test can choose an option, since each answer given is posted there.
    ActionHandlersTest() {
        container->Bind<IOpenUrlActionHandlerManager>().FromInstance(
            std::static_pointer_cast<IOpenUrlActionHandlerManager>(links));
        container->Bind<IQuestionActionHandlerManager>().FromInstance(
            std::static_pointer_cast<IQuestionActionHandlerManager>(questions));
        container->Bind<IAppBackendService>().FromInstance(std::static_pointer_cast<IAppBackendService>(service_));
        container->Install<AppActionHandlersInstaller>();
        container->ResolveRoots();
        container->Initialize();
        Answer("POST", "/Spot/AnswerQuestion");
    }
    // The last test disposes the container itself, so Dispose has to tolerate a second call.
    ~ActionHandlersTest() override { container->Dispose(); }

    // The order of the answers fixes the indices used with Choose: 0 is Lyon, the wrong answer
    // with id kB, 1 is Paris, the right one with id kC, and 2 is the cancel entry that the sheet
    // adds.
    std::shared_ptr<QuestionActionResponse> Question(bool retries) {
        return std::make_shared<QuestionActionResponse>(testsupport::Serializer().Deserialize<QuestionActionResponse>(
            R"({"id":")" + backendtests::kA.ToString() + R"(","title":"Capital?","body":"Pick one",)"
            R"("correctFeedback":"Right","incorrectFeedback":"Wrong","allowMultipleAttempts":)" +
            (retries ? "true" : "false") + R"(,"answers":[{"id":")" + backendtests::kB.ToString() +
            R"(","correct":false,"content":"Lyon"},{"id":")" + backendtests::kC.ToString() +
            R"(","correct":true,"content":"Paris"}]})"));
    }
    std::vector<std::string> ReportedAnswers() {
        std::vector<std::string> answers;
        for (const auto& r : server_.Requests("POST", "/api/v2/Spot/AnswerQuestion"))
            answers.push_back(r.Param("questionId").value_or("?") + ">" + r.Param("answerId").value_or("?"));
        // Expected lists must therefore be in string order as well, kB before kC.
        std::sort(answers.begin(), answers.end());  // the reports travel side by side
        return answers;
    }
    void Ask(const std::shared_ptr<QuestionActionResponse>& question) {
        questions->Handler()->HandleQuestionAction(nullptr, question, [this](const QuestionActionResponse::Answer& a) {
            answered.push_back(a.Content());
        });
    }

    std::shared_ptr<OpenUrlActionHandlerManager> links = std::make_shared<OpenUrlActionHandlerManager>();
    std::shared_ptr<QuestionActionHandlerManager> questions = std::make_shared<QuestionActionHandlerManager>();
    std::shared_ptr<di::DiContainer> container = di::DiContainer::Create();
    std::vector<std::string> answered;
};

// The user is shown the address cut at the "?", while the browser receives it whole, query
// included. The "url" parameter holds the shortened form and exists only while the confirmation is
// open.
TEST_F(ActionHandlersTest, ALinkOpensOnlyAfterTheUserConfirmsAndTheMessageHidesItsQuery) {
    auto handler = container->Resolve<AppOpenURLHandler>();
    ASSERT_EQ(links->Handler(), handler) << "it took the slot";
    links->Handler()->HandleOpenUrlAction("https://a.test/page?token=t&x=1");
    EXPECT_EQ(fake.journal->back(),
              "Alerts.Show(Leave the app? | This opens https://a.test/page in your browser. | Positive:Open, Negative:Cancel)");
    EXPECT_EQ(handler->GetParameterValue("url"), "https://a.test/page");
    EXPECT_EQ(handler->GetParameterValue("other"), std::nullopt);
    fake.alerts->Press(AlertButtonRole::Positive);
    EXPECT_EQ(fake.urls->Opened(), (std::vector<std::string>{"https://a.test/page?token=t&x=1"}));
    EXPECT_EQ(handler->GetParameterValue("url"), std::nullopt) << "gone with the confirmation";

    std::vector<bool> reports;
    handler->OpenURLWithCallback("https://a.test/", [&](bool opened) { reports.push_back(opened); });
    fake.alerts->Press(AlertButtonRole::Negative);
    handler->OpenURLWithCallback("https://b.test/", [&](bool opened) { reports.push_back(opened); });
    fake.alerts->Press(AlertButtonRole::Positive);
    EXPECT_EQ(reports, (std::vector<bool>{false, true})) << "one report each, the button's, not the dismissal's";
    // The first link and b.test were opened; the cancelled a.test link added nothing.
    EXPECT_EQ(fake.urls->Opened().size(), 2u);
}

// The refusal is reported before OpenURLWithCallback returns, with no alert and no tick, so a
// caller always hears back. "?q=1" and the empty string cover addresses with nothing before the
// query. The empty journal shows that no native call was made for any of them.
TEST_F(ActionHandlersTest, ALinkThatIsNotAWebAddressIsNeverOffered) {
    auto handler = container->Resolve<AppOpenURLHandler>();
    for (const char* url : {"javascript:alert(1)", "file:///etc/passwd", "intent://x", "?q=1", ""}) {
        std::vector<bool> reports;
        handler->OpenURLWithCallback(url, [&](bool opened) { reports.push_back(opened); });
        EXPECT_EQ(reports, (std::vector<bool>{false})) << url;
    }
    EXPECT_TRUE(fake.journal->empty());
}

// A wrong answer with retries leads to "Try again", which brings back the same sheet and leaves
// the callback unused. The right answer leads to "Continue", and only pressing that runs the
// callback. The backend still gets one report for each choice, so two reports stand against one
// final answer.
TEST_F(ActionHandlersTest, RetriesReportEveryAttemptAndTheRuntimeHearsOnlyTheFinalAnswer) {
    auto question = Question(true);
    Ask(question);
    EXPECT_EQ(fake.journal->back(), "OptionSheets.Show(Capital? | Lyon, Paris, Cancel)");
    fake.optionSheets->Choose(0);
    EXPECT_EQ(fake.journal->back(), "Alerts.Show(Lyon | Wrong | Positive:Try again)");
    fake.alerts->Press(AlertButtonRole::Positive);
    EXPECT_TRUE(answered.empty()) << "a retried answer ends nothing";
    EXPECT_EQ(fake.journal->back(), "OptionSheets.Show(Capital? | Lyon, Paris, Cancel)");
    fake.optionSheets->Choose(1);
    EXPECT_EQ(fake.journal->back(), "Alerts.Show(Paris | Right | Positive:Continue)");
    fake.alerts->Press(AlertButtonRole::Positive);
    EXPECT_EQ(answered, (std::vector<std::string>{"Paris"}));
    // Sheets and alerts respond at once, but the reports travel to the loopback backend, so this
    // part has to wait.
    ASSERT_TRUE(RunUntil([&] { return ReportedAnswers().size() == 2; }));
    const std::string q = backendtests::kA.ToString();
    EXPECT_EQ(ReportedAnswers(), (std::vector<std::string>{q + ">" + backendtests::kB.ToString(), q + ">" + backendtests::kC.ToString()}));
}

TEST_F(ActionHandlersTest, WithoutRetriesTheWrongAnswerEndsTheQuestionAndCancelEndsNothing) {
    Ask(Question(false));
    fake.optionSheets->Choose(2);  // the cancel entry
    // There is no event to wait for when nothing should happen. A few frames give a mistaken
    // callback or report the chance to show up before the checks.
    runtime_.Tick(3);
    EXPECT_TRUE(answered.empty());
    EXPECT_TRUE(ReportedAnswers().empty());

    Ask(Question(false));
    fake.optionSheets->Choose(0);
    EXPECT_EQ(fake.journal->back(), "Alerts.Show(Lyon | Wrong | Positive:Continue)");
    fake.alerts->Press(AlertButtonRole::Positive);
    EXPECT_EQ(answered, (std::vector<std::string>{"Lyon"}));
    // The count covers both questions, so it also confirms that the cancelled one was not
    // reported.
    EXPECT_TRUE(RunUntil([&] { return ReportedAnswers().size() == 1; }));
}

// The manager keeps the app's handler as a fallback: a viewer can take the slot, and clearing it
// with null brings the app's handler back instead of leaving the slot empty.
TEST_F(ActionHandlersTest, QuestionsReachTheAppAgainAfterAViewerLeftTheSlot) {
    auto handler = container->Resolve<AppQuestionsHandler>();
    class ViewerDialog final : public IQuestionActionHandler {
    public:
        void HandleQuestionAction(const std::shared_ptr<ISpotModel>&, const std::shared_ptr<QuestionActionResponse>&,
                                  std::function<void(const QuestionActionResponse::Answer&)>) override {}
    };
    auto viewer = std::make_shared<ViewerDialog>();
    questions->SetHandler(viewer);
    questions->SetHandler(nullptr);  // the viewer's dialog going
    EXPECT_EQ(questions->Handler(), handler);
    Ask(Question(false));
    EXPECT_EQ(fake.journal->back(), "OptionSheets.Show(Capital? | Lyon, Paris, Cancel)");

    // Disposing leaves a slot someone else holds alone.
    auto other = std::make_shared<ViewerDialog>();
    questions->SetHandler(other);
    class ViewerLinks final : public IOpenUrlActionHandler {
    public:
        void HandleOpenUrlAction(const std::string&) override {}
    };
    auto otherLinks = std::make_shared<ViewerLinks>();
    links->SetHandler(otherLinks);
    // With other handlers in both slots, disposal may withdraw only the app's own. Clearing the
    // slots blindly would take away a handler that a viewer still uses.
    container->Dispose();
    EXPECT_EQ(questions->Handler(), other);
    EXPECT_EQ(links->Handler(), std::static_pointer_cast<IOpenUrlActionHandler>(otherLinks));
    // Clearing the slot shows what lies beneath: with the app's fallback withdrawn, asking a
    // question throws instead of reaching a disposed handler.
    questions->SetHandler(nullptr);
    EXPECT_THROW(questions->Handler()->HandleQuestionAction(nullptr, Question(false), {}), NotImplementedException)
        << "the app's fallback went with it";
}

}  // namespace
}  // namespace korvan::app
