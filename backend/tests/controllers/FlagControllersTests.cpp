// Reports against the loopback backend: the reason sheet and its reasons, the confirmation, the
// login first, the analytics and the alert of a report that failed.

#include <gmock/gmock.h>

#include "backend/controllers/FlagControllers.h"
#include "backend/tests/controllers/ContentTestSupport.h"

namespace korvan::backendtests {
namespace {

using ::testing::ElementsAre;

// Fixture for the report commands. A report takes two answers, first a reason from the sheet and
// then a confirmation, and the helper below gives both.
class FlagControllersTest : public ContentControllerTest {
protected:
    // Chooses sheet entry `index` and confirms it.
    void ChooseAndConfirm(int index) {
        // The index is zero-based and follows the order of the sheet: 0 is the rights entry, 4 is
        // spam and 6 would be cancel. The confirmation has to open during this call, because the
        // press follows without stepping a frame.
        native_.optionSheets->Choose(index);
        native_.alerts->Press(native::AlertButtonRole::Positive);
    }
};

// Reports the same space once per reason and checks what the server received, then looks at the
// first sheet and the recorded events.
TEST_F(FlagControllersTest, EachSheetEntrySendsItsReasonWithTheUsersEmail) {
    LogIn();
    // LogIn does not set the email, so it is set separately. The plus sign is a useful case:
    // unescaped in form data it would be read back as a space.
    user_->Email.SetValue("me+flags@example.com");
    const std::string path = "/Space/" + kA.ToString() + "/Flag";
    Answer("POST", path);
    // Maps the sheet position to the category sent. The first five entries send their position
    // plus one, so spam at 4 sends 5, while the last entry, Other, sends 0.
    const int reasonOfEntry[] = {1, 2, 3, 4, 5, 0};
    for (int index = 0; index < 6; ++index) {
        SCOPED_TRACE(index);
        commands_->FlagSpace->Execute(Space(kA));
        ChooseAndConfirm(index);
        // All rounds use one route, so round 2 waits for three requests. Waiting for one would
        // return at once and leave back() on the previous round's request.
        ASSERT_TRUE(AwaitRequests("POST", path, static_cast<size_t>(index) + 1));
        const auto sent = server_.Requests("POST", "/api/v2" + path).back();
        EXPECT_EQ(sent.Param("category"), std::to_string(reasonOfEntry[index]));
        EXPECT_EQ(sent.Param("email"), "me+flags@example.com");
    }
    // Sheets that are already closed stay in the fake's list, so the first one can still be read
    // after six reports.
    const auto& sheet = native_.optionSheets->All().front().Sheet;
    EXPECT_EQ(sheet.Title, "Space-Flag-Title");
    EXPECT_THAT(sheet.Entries,
                ElementsAre("Space-Flag-Option-Violates-Rights", "Space-Flag-Option-Sexual-Content",
                            "Space-Flag-Option-Offensive-Content", "Space-Flag-Option-Violent-Content",
                            "Space-Flag-Option-Spam", "Space-Flag-Option-Other", "Space-Flag-Cancel-Button"));
    const auto steps = analytics_->Steps();
    // Six reports with three events each: the sheet opening, a step with empty text and the chosen
    // reason.
    ASSERT_EQ(steps.size(), 18u);
    EXPECT_THAT(std::vector<std::string>(steps.begin(), steps.begin() + 3),
                ElementsAre("FlagSpace:Options", "FlagSpace:", "FlagSpace:FlagReason ViolatesRights"));
    EXPECT_EQ(steps.back(), "FlagSpace:FlagReason Other");
    EXPECT_THAT(analytics_->events[0].Keys(), ElementsAre("Event", "Space"));
}

// Checks what differs between the kinds: the route, the name of the reason parameter, the texts
// and the event name.
TEST_F(FlagControllersTest, EveryKindReportsToItsOwnRouteAndTexts) {
    LogIn();
    struct Case {
        std::string name;
        std::function<void()> start;
        std::string path, reasonKey, firstEntry, event;
    };
    // A user is reported under "/Profile/" and not "/User/". Stories send the reason as
    // "category", as spaces do, while users and companies send it as "categoryId".
    const Case cases[] = {
        {"story", [&] { commands_->FlagUserStory->Execute(Story(kA)); }, "/UserStory/" + kA.ToString() + "/Flag",
         "category", "UserStory-Flag-Option-Violates-Rights", "FlagUserStory:FlagReason Spam"},
        {"user", [&] { commands_->FlagUser->Execute(User(kB, "Bee")); }, "/Profile/" + kB.ToString() + "/Flag",
         "categoryId", "User-Flag-Option-Violates-Rights", "FlagUser:FlagReason Spam"},
        {"company", [&] { commands_->FlagCompany->Execute(Company(kC, "Co")); }, "/Company/" + kC.ToString() + "/Flag",
         "categoryId", "Company-Flag-Option-Violates-Rights", "FlagCompany:FlagReason Spam"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer("POST", c.path);
        c.start();
        EXPECT_EQ(SheetEntries().front(), c.firstEntry);
        // Entry 4 is spam, so the category expected below is 5 and the event ends in "Spam".
        ChooseAndConfirm(4);
        ASSERT_TRUE(AwaitRequests("POST", c.path));
        EXPECT_EQ(server_.Requests("POST", "/api/v2" + c.path)[0].Param(c.reasonKey), "5");
        EXPECT_EQ(analytics_->Steps().back(), c.event);
    }
}

// Leaves the flow at both points where it can be cancelled, first at the confirmation and then at
// the sheet.
TEST_F(FlagControllersTest, TheConfirmationNamesTheReasonAndCancellingItOrTheSheetSendsNothing) {
    // The title writes the parameter as "flag-reason" and the body as "flagreason"; both are
    // filled. The value is the translated text of the chosen entry, so that entry needs a term
    // here too.
    Terms({{"UserStory-Flag-Confirm-Choice-Title", "Report as {[flag-reason]}?"},
           {"UserStory-Flag-Confirm-Choice-Body", "Reason: {[flagreason]}"},
           {"UserStory-Flag-Option-Spam", "Spam"}});
    LogIn();
    commands_->FlagUserStory->Execute(Story(kA));
    native_.optionSheets->Choose(4);
    EXPECT_EQ(TopAlert().Title, "Report as Spam?");
    EXPECT_EQ(TopAlert().Message, "Reason: Spam");
    native_.alerts->Press(native::AlertButtonRole::Negative);

    commands_->FlagUserStory->Execute(Story(kA));
    // Chosen by its key, because no text was given for the cancel entry.
    native_.optionSheets->ChooseText("UserStory-Flag-Cancel-Button");
    EXPECT_EQ(native_.alerts->ShownCount(), 0);
    // Neither round has the empty step or a "FlagReason" step, so those are reported after the
    // confirmation and not when an entry is chosen.
    EXPECT_THAT(analytics_->Steps(), ElementsAre("FlagUserStory:Options", "FlagUserStory:ConfirmCancel",
                                                 "FlagUserStory:Options", "FlagUserStory:OptionsCancel"));
}

// Goes through the login twice, first failing and then succeeding, and expects the reason sheet
// only after the success.
TEST_F(FlagControllersTest, ALoggedOutReportAsksForALoginThenOpensTheSheetForTheSameItem) {
    std::vector<app::LoginPageParams> logins;
    auto opened = commands_->OpenLogin.Subscribe([&](const app::LoginPageParams& params) { logins.push_back(params); });
    auto company = Company(kC, "Co");
    commands_->FlagCompany->Execute(company);
    // The login comes before the reason, so a logged-out user sees the prompt and no sheet.
    EXPECT_EQ(native_.optionSheets->ShownCount(), 0);
    EXPECT_EQ(TopAlert().Title, "Company-Flag-Login-Required-Prompt-Title");
    EXPECT_EQ(TopAlert().Buttons.back().Text, "Company-Flag-Login-Required-Prompt-Continue-Button");
    native_.alerts->Press(native::AlertButtonRole::Positive);
    ASSERT_EQ(logins.size(), 1u);

    logins[0].OnLoginResult(false);
    EXPECT_EQ(native_.optionSheets->ShownCount(), 0);
    // A failed login ends the attempt. The command has to be executed again, and it starts over
    // with the prompt.
    commands_->FlagCompany->Execute(company);
    native_.alerts->Press(native::AlertButtonRole::Positive);
    ASSERT_EQ(logins.size(), 2u);
    LogIn();
    // Uses the callback of the second attempt. The user model was logged in just before, and the
    // sheet opens without another Execute.
    logins[1].OnLoginResult(true);
    ASSERT_EQ(native_.optionSheets->ShownCount(), 1);
    EXPECT_EQ(native_.optionSheets->Top().Sheet.Title, "Company-Flag-Title");
    EXPECT_THAT(analytics_->Steps(),
                ElementsAre("FlagCompany:NotLoggedIn", "FlagCompany:LoginStart", "FlagCompany:LoginFailed",
                            "FlagCompany:NotLoggedIn", "FlagCompany:LoginStart", "FlagCompany:LoginSuccess",
                            "FlagCompany:Options"));
}

// Provokes each failure kind once and compares the alert's title and message.
TEST_F(FlagControllersTest, AFailedReportIsToldByTheAlertOfItsFailureKind) {
    Terms({{"User-Flag-Failed-HttpError-Body", "Status {[http-code]}"}});
    LogIn();
    struct Case {
        std::string name;
        Guid user;
        int status;
        bool online;
        std::string title, body;
    };
    // What separates the first and last case is the body: "<html/>" is no error record and gives
    // HttpError with "Status 500", while the JSON record with the 403 gives UnknownError. The
    // content type is the same for both.
    const Case cases[] = {
        {"http error", kA, 500, true, "User-Flag-Failed-HttpError-Title", "Status 500"},
        {"offline", kB, 500, false, "User-Flag-Failed-NoInternet-Title", "User-Flag-Failed-NoInternet-Body"},
        {"error record", kC, 403, true, "User-Flag-Failed-UnknownError-Title", "User-Flag-Failed-UnknownError-Body"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        server_.On("POST", "/api/v2/Profile/" + c.user.ToString() + "/Flag")
            .Reply(c.status, c.status == 403 ? R"({"status":403,"title":"Forbidden"})" : "<html/>",
                   "application/json");
        SetOnline(c.online);
        commands_->FlagUser->Execute(User(c.user, "Bee"));
        ChooseAndConfirm(0);
        // The count is tested first, so the top alert is read only when there is one. A wrong
        // title shows up as a wait that runs out.
        ASSERT_TRUE(RunUntil([&] { return native_.alerts->ShownCount() > 0 && TopAlert().Title == c.title; }));
        EXPECT_EQ(TopAlert().Message, c.body);
        EXPECT_EQ(TopAlert().Buttons.at(0).Text, "User-Flag-Failed-Continue-Button");
        native_.alerts->Press(native::AlertButtonRole::Positive);
        // The offline case switches the connection off, and the case after it needs an answer from
        // the server.
        SetOnline(true);
    }
}

}  // namespace
}  // namespace korvan::backendtests
