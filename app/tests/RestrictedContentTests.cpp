// Restricted content: the gate queries, the four change flows with their prompts, requests and
// analytics, the allowed-state preference, the identity check and the failure alerts.

#include <gtest/gtest.h>

#include "app/l10n/LocalizationUtils.h"
#include "app/restricted/AppRestrictedContentController.h"
#include "app/tests/ShellFixture.h"
#include "backend/http/KorvanBackendException.h"
#include "backend/http/NoInternetConnectionException.h"
#include "backend/http/WebRequestErrorException.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/rx/CancellationToken.h"
#include "platform/rx/Errors.h"
#include "platform/rx/Subject.h"

namespace korvan::app {
namespace {

using namespace testsupport;
using native::AlertButtonRole;

// `kUser` is the account signed in throughout; `kOther` stands for a different account in the
// identity checks.
const Guid kUser = Guid::Parse("aaaaaaaa-0000-4000-8000-00000000000a");
const Guid kOther = Guid::Parse("bbbbbbbb-0000-4000-8000-00000000000b");
constexpr const char* kSettingsPath = "/api/v2/Profile/Settings";

// Builds the expected text with the app's own localisation, so the tests pin down which term an
// alert uses and not its wording.
std::string Term(const std::string& term) { return LocalizationUtils::LocalizeTermForAlert(term); }

// Records how a flow ended. The callbacks capture `this`, so an `Outcome` must stay where it is
// and outlive the flow it was handed to. Calls are counted rather than flagged, so a callback that
// runs twice shows up.
struct Outcome {
    int successes = 0;
    std::vector<std::exception_ptr> failures;
    AppRestrictedContentController::Success Success() {
        return [this] { ++successes; };
    }
    AppRestrictedContentController::Failed Failed() {
        return [this](std::exception_ptr e) { failures.push_back(e); };
    }
    // Describes the latest failure; the empty text means that none has arrived.
    std::string FailureText() const { return failures.empty() ? "" : Log::Describe(failures.back()); }
    // True from the first callback on, whichever it was. An `Outcome` used for a second flow is
    // therefore done already and can't be waited on again.
    bool Done() const { return successes + failures.size() > 0; }
};

// The controller is initialised before the test body runs and disposed in the destructor's body,
// while the fixture parts it was built from still exist.
class RestrictedContentTest : public ShellFixture {
protected:
    RestrictedContentTest() { controller->Initialize(); }
    ~RestrictedContentTest() override { controller->Dispose(); }

    // The newest open alert's title, message and button texts, in the order added.
    std::vector<std::string> TopAlert() const {
        // Reads the top alert only, so a test that opens several alerts has to press or check them
        // in turn.
        const auto& alert = fake.alerts->Top().Content;
        std::vector<std::string> texts{alert.Title, alert.Message};
        for (const auto& button : alert.Buttons) texts.push_back(button.Text);
        return texts;
    }
    // The body of the latest settings request. With no request it is empty, and parsing that as
    // JSON throws, so wait for the flow to end before comparing.
    std::string RequestBody() const {
        auto requests = server_.Requests("POST", kSettingsPath);
        return requests.empty() ? "" : requests.back().Body;
    }

    // An alias of the base fixture's pointer, not a second owner.
    std::shared_ptr<AppRestrictedContentController>& controller = restricted;
    // Collects the login pages requested through the commands, so a test can inspect a page's
    // params and answer it.
    LoginPages login{*commands};
};

// The gate is open only with enabled set and hidden not set: hidden wins over enabled, and
// whatever is missing (login, profile, settings, flag) counts as false. The `enabled and hidden`
// row shows why the gate can't be derived from the enabled query alone.
TEST_F(RestrictedContentTest, GateQueriesReadTheProfileSettings) {
    struct Case {
        const char* name;
        bool loggedIn;
        std::shared_ptr<UserProfileResponse> profile;
        bool gate, hidden, enabled;
    };
    // `no settings` has a profile without a settings object, `flags absent` has settings whose
    // flags were not given. Both must be read without failing.
    const Case cases[] = {
        {"signed out", false, nullptr, true, false, false},
        {"no profile yet", true, nullptr, true, false, false},
        {"no settings", true, Profile(kUser, {}, {}, false), true, false, false},
        {"flags absent", true, Profile(kUser), true, false, false},
        {"enabled false", true, Profile(kUser, false, false), true, false, false},
        {"enabled", true, Profile(kUser, true, false), false, false, true},
        {"enabled and hidden", true, Profile(kUser, true, true), true, true, true},
        {"hidden", true, Profile(kUser, false, true), true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both properties are set in each row because all rows share one controller, and a value
        // left over from the row before would change the answer.
        user->IsLoggedIn.SetValue(c.loggedIn);
        user->UserProfile.SetValue(c.profile);
        EXPECT_EQ(controller->ShouldShowRestrictedContentGate(), c.gate);
        EXPECT_EQ(controller->HasUserRestrictedContentHidden(), c.hidden);
        EXPECT_EQ(controller->HasUserRestrictedContentEnabled(), c.enabled);
    }
}

// Without an account there is nothing to turn off, so both off flows succeed with no prompt, no
// request and no event. Turning on needs an account to store the setting in.
TEST_F(RestrictedContentTest, SignedOutTurningOffSucceedsAtOnceAndTurningOnAsksForALogin) {
    Outcome off, hiddenOff;
    controller->SetRestrictedContentEnabledOff(off.Success(), off.Failed());
    controller->SetRestrictedContentHiddenOff(hiddenOff.Success(), hiddenOff.Failed());
    // No frame has run since the calls, so both callbacks came before the methods returned.
    EXPECT_EQ(off.successes + hiddenOff.successes, 2);
    EXPECT_TRUE(reporter->events.empty());
    EXPECT_EQ(fake.alerts->ShownCount(), 0);

    Outcome on;
    controller->SetRestrictedContentEnabledOn(on.Success(), on.Failed());
    EXPECT_EQ(TopAlert(), (std::vector<std::string>{Term("RestrictedContent-Enabled-On-LoginRequired-Title"),
                                                    Term("RestrictedContent-Enabled-On-LoginRequired-Body"),
                                                    Term("RestrictedContent-Enabled-On-LoginRequired-Cancel-Button"),
                                                    Term("RestrictedContent-Enabled-On-LoginRequired-Continue-Button")}));
    fake.alerts->Press(AlertButtonRole::Negative);
    ASSERT_EQ(on.failures.size(), 1u);
    // Declining arrives through the failure callback as an `OperationCanceledException`. A caller
    // that shows errors has to tell it from a real failure by this type.
    EXPECT_TRUE(rx::IsError<OperationCanceledException>(on.failures[0]));
    EXPECT_EQ(on.FailureText(), "login cancelled");

    Outcome hiddenOn;
    controller->SetRestrictedContentHiddenOn(hiddenOn.Success(), hiddenOn.Failed());
    EXPECT_EQ(TopAlert()[0], Term("RestrictedContent-Hidden-On-LoginRequired-Title"));
    // The hidden prompt is still open, so it has logged its opening and nothing more. The off
    // calls at the start have left no step either.
    EXPECT_EQ(reporter->Steps(), (std::vector<std::string>{"TurnEnabledOn LoginRequiredPrompt",
                                                           "TurnEnabledOn LoginRequiredPromptCancel",
                                                           "TurnHiddenOn LoginRequiredPrompt"}));
}

// The whole path for a signed-in user: age prompt, request, then the profile from the answer
// replaces the stored one, and only then success.
TEST_F(RestrictedContentTest, EnabledOnVerifiesTheAgeAndStoresTheAnsweredProfile) {
    SignIn(Profile(kUser, false, false));
    server_.On("POST", kSettingsPath).Reply(200, ProfileJson(kUser, true, false), "application/json");
    int profileNotifications = 0;
    // `Skip(1)` leaves out the current profile, which is delivered on subscribing, so the counter
    // sees later changes only.
    auto watching = user->UserProfile.Skip(1).Subscribe([&](const std::shared_ptr<UserProfileResponse>&) { ++profileNotifications; });

    Outcome outcome;
    controller->SetRestrictedContentEnabledOn(outcome.Success(), outcome.Failed());
    // Here Continue is added before Cancel, the reverse of the login prompt. Button order belongs
    // to each alert, which is why the tests press by role and not by position.
    EXPECT_EQ(TopAlert(), (std::vector<std::string>{Term("RestrictedContent-VerifyAge-Title"),
                                                    Term("RestrictedContent-VerifyAge-Body"),
                                                    Term("RestrictedContent-VerifyAge-Continue-Button"),
                                                    Term("RestrictedContent-VerifyAge-Cancel-Button")}));
    fake.alerts->Press(AlertButtonRole::Positive);
    // The answer comes back over the test server, so frames have to run until a callback arrives.
    ASSERT_TRUE(RunUntil([&] { return outcome.Done(); }));
    EXPECT_EQ(outcome.successes, 1);
    // Turning enabled on also sends hidden as false, since a hidden flag left on would keep the
    // gate up. Parsed JSON is compared, so the order of the keys doesn't matter.
    EXPECT_EQ(nlohmann::json::parse(RequestBody()),
              nlohmann::json::parse(R"({"restrictedContentEnabled":true,"restrictedContentHidden":false})"));
    EXPECT_TRUE(controller->HasUserRestrictedContentEnabled());
    // A single notification: the answered profile is stored once, with no provisional value
    // written before it.
    EXPECT_EQ(profileNotifications, 1);
    EXPECT_EQ(reporter->Steps(),
              (std::vector<std::string>{"TurnEnabledOn VerifyAgePrompt", "TurnEnabledOn VerifyAgePromptContinue",
                                        "TurnEnabledOn UpdateProfile", "TurnEnabledOn UpdateProfileSuccess"}));

    // Already on: success at once, no prompt.
    const int alerts = static_cast<int>(fake.alerts->All().size());
    // Reuses the outcome, so the expected count goes from 1 to 2, and no frame runs in between
    // because this success is immediate.
    controller->SetRestrictedContentEnabledOn(outcome.Success(), outcome.Failed());
    EXPECT_EQ(outcome.successes, 2);
    EXPECT_EQ(static_cast<int>(fake.alerts->All().size()), alerts);
    EXPECT_EQ(reporter->Steps().back(), "TurnEnabledOn AlreadyOn");
}

// Nothing is changed ahead of the answer, so there is nothing to roll back when the request fails.
TEST_F(RestrictedContentTest, AFailedUpdateKeepsTheStoredProfileAndPassesTheError) {
    auto profile = Profile(kUser, true, false);
    SignIn(profile);
    server_.On("POST", kSettingsPath).Reply(500, "{}", "application/json");
    Outcome outcome;
    // Turning enabled off needs no prompt: the call leads straight to the request.
    controller->SetRestrictedContentEnabledOff(outcome.Success(), outcome.Failed());
    ASSERT_TRUE(RunUntil([&] { return outcome.Done(); }));
    ASSERT_EQ(outcome.failures.size(), 1u);
    // Compares shared pointers, so the very same profile object must still be stored, not an equal
    // copy.
    EXPECT_EQ(user->UserProfile.Value(), profile);
    // Turning enabled off sends its own flag only, which leaves the hidden setting out of the
    // request.
    EXPECT_EQ(nlohmann::json::parse(RequestBody()), nlohmann::json::parse(R"({"restrictedContentEnabled":false})"));
    EXPECT_EQ(reporter->events.back().Step(), "TurnEnabledOff UpdateProfileFailed");
    EXPECT_EQ(reporter->events.back().Keys(), (std::vector<std::string>{"Event", "Error"}));
}

// Logged in without a profile is a state of its own: the off flows don't succeed as they do when
// signed out, and the on flows don't ask for a login. Each of the four fails before its method
// returns.
TEST_F(RestrictedContentTest, AMissingProfileFailsTheFlowsOfALoggedInUser) {
    user->IsLoggedIn.SetValue(true);
    Outcome on, off, hiddenOn, hiddenOff;
    controller->SetRestrictedContentEnabledOn(on.Success(), on.Failed());
    controller->SetRestrictedContentEnabledOff(off.Success(), off.Failed());
    controller->SetRestrictedContentHiddenOn(hiddenOn.Success(), hiddenOn.Failed());
    controller->SetRestrictedContentHiddenOff(hiddenOff.Success(), hiddenOff.Failed());
    for (const Outcome* o : {&on, &off, &hiddenOn, &hiddenOff}) {
        EXPECT_EQ(o->successes, 0);
        EXPECT_EQ(o->FailureText(), "user profile cannot be null");
    }
    // Only the two enabled flows report the missing profile. The hidden flows fail with the same
    // error but send no event.
    EXPECT_EQ(reporter->Steps(), (std::vector<std::string>{"TurnEnabledOn ProfileMissing", "TurnEnabledOff ProfileMissing"}));
}

// The login itself works, but the account that comes with it hides restricted content. The flow
// respects that setting instead of overriding it, and ends as if the login had been cancelled.
TEST_F(RestrictedContentTest, ALoginIntoAnAccountThatHidesRestrictedContentCancelsEnabledOn) {
    // Gives the login page a top page to take its menu behaviour from, and the flow a stack to
    // clear. The section starts away from home so that the request for home is a real change.
    navigation->AddToStack(std::make_shared<AppNavigationPage>(AppPages::Detail));
    navigation->CurrentSection.SetValue(AppSections::Search);
    int homeRequests = 0;
    auto home = commands->SetHomeSection.Subscribe([&] { ++homeRequests; });
    Outcome outcome;
    controller->SetRestrictedContentEnabledOn(outcome.Success(), outcome.Failed());
    fake.alerts->Press(AlertButtonRole::Positive);
    ASSERT_EQ(login.opened.size(), 1u);
    EXPECT_EQ(login.Last().NavMenuBehaviour, NavigationMenuBehaviour::Show);  // the top page's

    // The profile is set before the login result, so the flow finds it at once. In the other order
    // it would first wait behind a loading page, as the ten-second test shows.
    SignIn(Profile(kUser, false, true));
    login.Last().OnLoginResult(true);
    EXPECT_EQ(TopAlert(), (std::vector<std::string>{Term("RestrictedContent-AccountHasHiddenOn-Title"),
                                                    Term("RestrictedContent-AccountHasHiddenOn-Body"),
                                                    Term("RestrictedContent-AccountHasHiddenOn-Continue-Button")}));
    // Checked while the alert is still open: the stack is cleared and home requested without
    // waiting for the user to press Continue.
    EXPECT_EQ(navigation->PageStack().Count(), 0);
    EXPECT_EQ(homeRequests, 1);
    // The caller gets the same error as from pressing Cancel. Only the analytics tell the cases
    // apart, through `LoginSuccess` and `AccountHasHiddenOn` before the final cancel step.
    EXPECT_EQ(outcome.FailureText(), "login cancelled");
    EXPECT_EQ(reporter->Steps(),
              (std::vector<std::string>{"TurnEnabledOn LoginRequiredPrompt", "TurnEnabledOn LoginRequiredPromptContinue",
                                        "TurnEnabledOn LoginSuccess", "TurnEnabledOn AccountHasHiddenOn",
                                        "TurnEnabledOn LoginRequiredPromptCancel"}));
}

TEST_F(RestrictedContentTest, ALoginWhoseProfileNeverArrivesEndsAfterTenSeconds) {
    // Optional, so that no answer yet differs from an answer of false.
    std::optional<bool> loggedIn;
    controller->StartLogin([&](bool result) { loggedIn = result; });
    // Logged in with the profile left null, the state in which the controller has to wait.
    user->IsLoggedIn.SetValue(true);
    login.Last().OnLoginResult(true);
    ASSERT_EQ(navigation->PageStack().Count(), 1);
    EXPECT_EQ(navigation->TopPage()->Page(), AppPages::Loading);
    // 9.5 seconds is just under the limit and the extra second makes 10.5, so the test doesn't
    // hang on the exact frame of the timeout.
    runtime_.TickSeconds(9.5);
    // Tests whether a value is present, not whether it is false.
    EXPECT_FALSE(loggedIn);
    runtime_.TickSeconds(1);
    // The timeout still answers true, because the login did succeed. A true result therefore
    // doesn't prove that there is a profile, as the last check shows.
    EXPECT_EQ(loggedIn, true);
    EXPECT_EQ(navigation->PageStack().Count(), 0);
    EXPECT_EQ(user->UserProfile.Value(), nullptr);
}

// The two flows write the same pair of flags, so the newer one has to cancel the older; otherwise
// a late answer could undo the user's last choice.
TEST_F(RestrictedContentTest, HiddenOnCancelsAPendingEnabledOnUpdate) {
    SignIn(Profile(kUser, false, false));
    // The delayed answer serves one request only, so the first update waits on it and the second
    // falls through to the prompt answer below.
    server_.On("POST", kSettingsPath).Reply(200, ProfileJson(kUser, true, false), "application/json")
        .Delay(std::chrono::milliseconds(300)).Times(1);
    server_.On("POST", kSettingsPath).Reply(200, ProfileJson(kUser, false, true), "application/json");
    Outcome enabledOn, hiddenOn;
    controller->SetRestrictedContentEnabledOn(enabledOn.Success(), enabledOn.Failed());
    fake.alerts->Press(AlertButtonRole::Positive);
    // Waits until the server has the first request, so that the cancel meets an update in flight
    // and not one still to be sent.
    ASSERT_TRUE(RunUntil([&] { return server_.Requests("POST", kSettingsPath).size() == 1; }));
    controller->SetRestrictedContentHiddenOn(hiddenOn.Success(), hiddenOn.Failed());
    ASSERT_TRUE(RunUntil([&] { return hiddenOn.Done(); }));
    runtime_.TickSeconds(0.6);  // the cancelled answer would have arrived by now
    EXPECT_EQ(hiddenOn.successes, 1);
    // A cancelled update calls neither callback, so a caller can't count on hearing back from
    // every flow it starts.
    EXPECT_FALSE(enabledOn.Done());
    EXPECT_TRUE(controller->HasUserRestrictedContentHidden());
    EXPECT_EQ(nlohmann::json::parse(RequestBody()),
              nlohmann::json::parse(R"({"restrictedContentEnabled":false,"restrictedContentHidden":true})"));
}

// An answer for the previous user must not be stored once the user has changed. As with a newer
// flow, the cancelled one ends without a callback.
TEST_F(RestrictedContentTest, AChangeOfUserCancelsAPendingUpdate) {
    SignIn(Profile(kUser, true, false));
    server_.On("POST", kSettingsPath).Reply(200, ProfileJson(kUser, false, false), "application/json")
        .Delay(std::chrono::milliseconds(200));
    Outcome outcome;
    controller->SetRestrictedContentEnabledOff(outcome.Success(), outcome.Failed());
    user->IsLoggedIn.SetValue(false);
    user->UserProfile.SetValue(nullptr);
    // Runs well past the 200 ms delay, so an answer that was still being listened to would have
    // arrived.
    runtime_.TickSeconds(0.6);
    EXPECT_FALSE(outcome.Done());
}

// Two effects with different timing: the preference is written as soon as the profile changes, the
// feed refresh comes on a later frame and waits for a refresh already running.
TEST_F(RestrictedContentTest, TheAllowedStateIsKeptOnTheDeviceAndRefreshesTheFeedsWhenItChanges) {
    int refreshes = 0;
    rx::Subject<rx::Unit> running;
    bool holdRefresh = false;
    // The returned observable decides how long a refresh counts as running. `holdRefresh` is read
    // at each execution, so a held refresh lasts until `running` completes and the others end at
    // once.
    auto action = commands->RefreshFeeds->Subscribe([&](const rx::Unit&) {
        ++refreshes;
        return holdRefresh ? running.AsObservable() : rx::Observable<rx::Unit>();
    });
    const char* key = AppRestrictedContentController::ALLOWED_STATE_PREF_KEY;
    // Starting up without a user writes nothing, so the key's absence means that no state has been
    // determined yet.
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(key));

    SignIn(Profile(kUser, false, true));
    // 0 stands for not allowed and 1 for allowed. The default of -1 can't be mistaken for either,
    // so a missing key would fail the check.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(key, -1), 0);
    EXPECT_EQ(refreshes, 0);  // one frame later
    runtime_.Tick(2);
    EXPECT_EQ(refreshes, 1);
    // A new profile object with the same flags, announced by force: the state stays 0, so the
    // feeds must not reload.
    user->UserProfile.SetValueAndForceNotify(Profile(kUser, false, true));
    runtime_.Tick(2);
    EXPECT_EQ(refreshes, 1);

    holdRefresh = true;
    auto run = commands->RefreshFeeds->Execute();  // a refresh already running
    EXPECT_EQ(refreshes, 2);
    // Affects later executions only; the one in progress already holds the observable of
    // `running`.
    holdRefresh = false;
    user->IsLoggedIn.SetValue(false);
    user->UserProfile.SetValue(nullptr);  // signed out: allowed again
    // The new state is stored at once even though its refresh has to wait.
    EXPECT_EQ(engine::PlayerPrefs::GetInt(key, -1), 1);
    runtime_.Tick(3);
    // Three frames pass without a second refresh on top of the running one.
    EXPECT_EQ(refreshes, 2);
    running.OnNext(rx::Unit{});
    running.OnCompleted();
    // Completing the old refresh doesn't start the next one on the spot. It follows within two
    // frames, which shows it was postponed and not dropped.
    EXPECT_EQ(refreshes, 2);
    runtime_.Tick(2);
    EXPECT_EQ(refreshes, 3);
}

// Turning hidden off needs proof that the account's owner is asking. The confirming login serves
// only to compare the user, so its tokens and profile must not replace the session.
TEST_F(RestrictedContentTest, HiddenOffConfirmsTheAccountWithoutStoringTheLogin) {
    auto profile = Profile(kUser, false, true);
    SignIn(profile);
    // The stored login method decides which login the confirmation page forces, so the user
    // confirms the way they signed in.
    user->LoginMethod.SetValue(BackendLoginMethods::Google);
    server_.On("POST", kSettingsPath).Reply(200, ProfileJson(kUser, false, false), "application/json");
    Outcome outcome;
    controller->SetRestrictedContentHiddenOff(outcome.Success(), outcome.Failed());
    EXPECT_EQ(TopAlert(), (std::vector<std::string>{Term("RestrictedContent-Hidden-Off-ConfirmIdentity-Title"),
                                                    Term("RestrictedContent-Hidden-Off-ConfirmIdentity-Body"),
                                                    Term("RestrictedContent-Hidden-Off-ConfirmIdentity-Cancel-Button"),
                                                    Term("RestrictedContent-Hidden-Off-ConfirmIdentity-Continue-Button")}));
    fake.alerts->Press(AlertButtonRole::Positive);
    ASSERT_EQ(login.opened.size(), 1u);
    EXPECT_EQ(login.Last().ForceLoginType, LoginPageParams::LoginTypes::Google);
    EXPECT_EQ(login.Last().NavMenuBehaviour, NavigationMenuBehaviour::HideAlways);
    EXPECT_EQ(login.Last().PageTitle, LocalizationUtils::LocalizeTermForUI("RestrictedContent-ConfirmIdentity-LoginPage-Header"));

    // The login succeeds, but its profile has the id `kOther` while `kUser` is signed in, so it is
    // rejected on the id.
    login.LogIn(LoginSuccessResponse{"a", "r", Profile(kOther)});  // the wrong account
    EXPECT_EQ(TopAlert(), (std::vector<std::string>{Term("RestrictedContent-ConfirmIdentity-WrongAccount-Title"),
                                                    Term("RestrictedContent-ConfirmIdentity-WrongAccount-Body"),
                                                    Term("RestrictedContent-ConfirmIdentity-WrongAccount-Cancel-Button"),
                                                    Term("RestrictedContent-ConfirmIdentity-WrongAccount-Retry-Button")}));
    // A wrong account isn't final: neither callback runs until the user retries or gives up.
    EXPECT_FALSE(outcome.Done());
    fake.alerts->Press(AlertButtonRole::Positive);  // Retry
    // Retry leads straight to a second login page without repeating the first prompt.
    ASSERT_EQ(login.opened.size(), 2u);
    // This profile carries no flags, unlike the stored one, and is still accepted: it's the user's
    // id that has to match.
    login.LogIn(LoginSuccessResponse{"a2", "r2", Profile(kUser)});
    ASSERT_TRUE(RunUntil([&] { return outcome.Done(); }));
    EXPECT_EQ(outcome.successes, 1);
    EXPECT_EQ(nlohmann::json::parse(RequestBody()), nlohmann::json::parse(R"({"restrictedContentHidden":false})"));
    EXPECT_EQ(user->LoginMethod.Value(), BackendLoginMethods::Google);
    // The wrong account adds its own step between the start and the success, and the retry doesn't
    // report a second `ConfirmAccount`.
    EXPECT_EQ(reporter->Steps(),
              (std::vector<std::string>{"TurnHiddenOff ConfirmAccount", "TurnHiddenOff ConfirmAccount WrongAccount",
                                        "TurnHiddenOff ConfirmAccountSuccess", "TurnHiddenOff UpdateProfile",
                                        "TurnHiddenOff UpdateProfileSuccess"}));
}

// The three cases share one signed-in user, and each must finish its check before the next begins,
// because a check still running would be shared instead of prompting again.
TEST_F(RestrictedContentTest, TheIdentityCheckEndsWithoutAConfirmation) {
    SignIn(Profile(kUser, false, true));
    {
        SCOPED_TRACE("a confirming login without a profile proves nothing");
        Outcome outcome;
        controller->SetRestrictedContentHiddenOff(outcome.Success(), outcome.Failed());
        fake.alerts->Press(AlertButtonRole::Positive);
        // With no profile there is no id to compare. This is treated as a real failure and not as
        // a cancel, so the event carries an error.
        login.LogIn(LoginSuccessResponse{"a", "r", nullptr});
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_FALSE(rx::IsError<OperationCanceledException>(outcome.failures[0]));
        EXPECT_EQ(reporter->events.back().Step(), "TurnHiddenOff ConfirmAccountFailed");
        EXPECT_EQ(reporter->events.back().Keys(), (std::vector<std::string>{"Event", "Error"}));
    }
    {
        SCOPED_TRACE("wrong account, then Cancel");
        Outcome outcome;
        controller->SetRestrictedContentHiddenOff(outcome.Success(), outcome.Failed());
        fake.alerts->Press(AlertButtonRole::Positive);
        login.LogIn(LoginSuccessResponse{"a", "r", Profile(kOther)});
        // Answers the wrong-account alert, not the first prompt, which has already been pressed.
        fake.alerts->Press(AlertButtonRole::Negative);
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_TRUE(rx::IsError<OperationCanceledException>(outcome.failures[0]));
        EXPECT_EQ(reporter->events.back().Step(), "TurnHiddenOff ConfirmAccountCancel");
        EXPECT_EQ(reporter->events.back().Keys(), std::vector<std::string>{"Event"});
    }
    {
        SCOPED_TRACE("leaving the login page");
        Outcome outcome;
        controller->SetRestrictedContentHiddenOff(outcome.Success(), outcome.Failed());
        fake.alerts->Press(AlertButtonRole::Positive);
        // Leaving the page counts as cancelling, so the flow still ends and its caller isn't left
        // waiting.
        login.Leave();
        ASSERT_EQ(outcome.failures.size(), 1u);
        EXPECT_TRUE(rx::IsError<OperationCanceledException>(outcome.failures[0]));
    }
    EXPECT_TRUE(controller->HasUserRestrictedContentHidden());
    // The request is sent only after a confirmation, so none of the three endings has reached the
    // server.
    EXPECT_TRUE(server_.Requests("POST", kSettingsPath).empty());
}

// A check in progress is handed to further callers, so two features asking together don't stack
// two prompts.
TEST_F(RestrictedContentTest, ConcurrentChecksShareOnePromptAndOneResult) {
    SignIn(Profile(kUser, false, true));
    int values = 0, lateValues = 0;
    auto first = verifier->VerifyIdentity();
    auto second = verifier->VerifyIdentity();
    // Nobody has subscribed yet, so it is the call itself that starts the check and opens the
    // prompt.
    EXPECT_EQ(fake.alerts->ShownCount(), 1);
    auto a = first.Subscribe([&](const rx::Unit&) { ++values; });
    auto b = second.Subscribe([&](const rx::Unit&) { ++values; });
    fake.alerts->Press(AlertButtonRole::Positive);
    login.LogIn(LoginSuccessResponse{"a", "r", Profile(kUser)});
    EXPECT_EQ(values, 2);
    // The finished check replays its result, so a caller that subscribes late isn't left waiting.
    auto late = first.Subscribe([&](const rx::Unit&) { ++lateValues; });
    EXPECT_EQ(lateValues, 1);
    auto next = verifier->VerifyIdentity();  // a new check
    // The first prompt was closed by pressing it, so this one is new: a confirmation isn't
    // remembered for the next check.
    EXPECT_EQ(fake.alerts->ShownCount(), 1);
}

// The exception's type chooses the texts. A backend error has no kind of its own and shares
// `UnknownError` with a null error.
TEST_F(RestrictedContentTest, FailureAlertsNameTheKindOfFailure) {
    AppRestrictedContentErrorMessenger messenger;
    struct Case {
        const char* name;
        std::exception_ptr error;
        std::string kind;
    };
    const Case cases[] = {
        {"no internet", std::make_exception_ptr(NoInternetConnectionException()), "NoInternet"},
        {"http error", std::make_exception_ptr(WebRequestErrorException()), "HttpError"},
        {"backend error", std::make_exception_ptr(KorvanBackendException()), "UnknownError"},
        {"no error", nullptr, "UnknownError"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int dismissed = 0;
        messenger.ShowHiddenOffFailed(c.error, [&] { ++dismissed; });
        const std::string prefix = "RestrictedContent-Hidden-Off-Failed-";
        // The kind is part of the title and body terms, as in
        // `RestrictedContent-Hidden-Off-Failed-NoInternet-Title`, but the button term is the same
        // for all kinds.
        EXPECT_EQ(TopAlert(), (std::vector<std::string>{Term(prefix + c.kind + "-Title"), Term(prefix + c.kind + "-Body"),
                                                        Term("RestrictedContent-Hidden-Off-Failed-Continue-Button")}));
        EXPECT_EQ(fake.alerts->Top().Content.Buttons[0].Role, AlertButtonRole::Positive);
        fake.alerts->Press(AlertButtonRole::Positive);
        EXPECT_EQ(dismissed, 1);
    }
    int dismissed = 0;
    // A cancel is the user's own choice, so no alert appears. The dismissal callback doesn't run
    // either, so follow-up work placed there is skipped.
    messenger.ShowEnabledOnFailed(std::make_exception_ptr(OperationCanceledException()), [&] { ++dismissed; });
    EXPECT_EQ(fake.alerts->ShownCount(), 0);
    EXPECT_EQ(dismissed, 0);
}

}  // namespace
}  // namespace korvan::app
