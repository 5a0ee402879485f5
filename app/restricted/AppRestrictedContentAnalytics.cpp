/*
 * Turns steps of the restricted-content flows into analytics events and hands them to the shared
 * reporter. Plain steps go through Report, and failures with an exception through ReportFailed;
 * both use one fixed event name. Gate steps go through ReportGate, which picks the event name from
 * the kind of page and sends nothing for other pages. Step texts come either from StepValue,
 * applied to the method's own name written as a string, or from a literal where the reported text
 * departs from that rule. The class keeps no state between calls apart from the reporter pointer,
 * so the order of steps is up to the caller.
 */
#include "app/restricted/AppRestrictedContentAnalytics.h"

#include "platform/rx/CancellationToken.h"
#include "platform/rx/Errors.h"

namespace korvan::app {

namespace {
// Shared by the plain, failed and download-refresh events. ReportGate builds its own name, so a
// change here does not reach the gate events.
constexpr const char* kEvent = "RestrictedContent";
}  // namespace

// Works on text alone and does not check that the name belongs to a real method. Since callers
// pass their name as a string literal, renaming a method leaves the reported step unchanged until
// the literal is edited too.
std::string AppRestrictedContentAnalytics::StepValue(std::string_view operationName) {
    constexpr std::string_view prefix = "Report_";
    // A name without the prefix is taken whole. The view can be shortened freely because the
    // characters it points to are not touched.
    if (operationName.starts_with(prefix)) operationName.remove_prefix(prefix.size());
    std::string step;
    bool first = true;
    for (char c : operationName) {
        // "Report_SettingsEnabledToggle_TurnOn_Success" arrives here as
        // "SettingsEnabledToggle_TurnOn_Success": the underscore before TurnOn becomes a space,
        // the one before Success is dropped, and the result is "SettingsEnabledToggle
        // TurnOnSuccess". A name with no underscore left, such as "OpenSpacePageBlocked", comes
        // out as it is.
        if (c != '_')
            step += c;
        else if (first) {
            step += ' ';
            // From here on underscores match neither branch and vanish, which keeps the step to at
            // most one space.
            first = false;
        }
    }
    return step;
}

// Takes finished step text and does not run it through StepValue, so literals with their own
// spacing reach the reporter unchanged.
void AppRestrictedContentAnalytics::Report(std::string step) {
    reporter_->ReportEvent(kEvent, {AnalyticsParameter::FromEvent(std::move(step))});
}

// Adds the exception as a second parameter after the step, the order that ReportGate also keeps.
void AppRestrictedContentAnalytics::ReportFailed(std::string step, std::exception_ptr error) {
    reporter_->ReportEvent(kEvent, {AnalyticsParameter::FromEvent(std::move(step)), AnalyticsParameter::FromError(std::move(error))});
}

// The page type decides both the event name and the subject, so the two cannot disagree. A null
// error pointer means the step is not a failure and leaves the error parameter out; it is a
// pointer so that "no error" differs from an empty exception_ptr.
void AppRestrictedContentAnalytics::ReportGate(const AppNavigationPagePtr& gatePage, std::string step,
                                               const std::exception_ptr* error) {
    std::string type;
    // Only a placeholder: each branch that goes on to report assigns it, and the remaining branch
    // returns.
    AnalyticsParameter subject;
    if (auto story = AsTyped<UserStoryRestrictedContentGatePageParams>(gatePage)) {
        type = "UserStory";
        subject = AnalyticsParameter::FromUserStory(story->Payload().UserStoryPageParams.Card());
    } else if (auto space = AsTyped<SpaceRestrictedContentGatePageParams>(gatePage)) {
        type = "Space";
        subject = AnalyticsParameter::FromSpaceCard(space->Payload().SpaceCard);
    } else {
        // Leaving before the reporter is touched means that callers can pass whatever page they
        // have without checking its type first.
        return;
    }
    std::vector<AnalyticsParameter> parameters{AnalyticsParameter::FromEvent(std::move(step))};
    // The list grows in reporting order, so a failed step on a space page gives step, error, space
    // card, while a successful one gives step, space card.
    if (error) parameters.push_back(AnalyticsParameter::FromError(*error));
    parameters.push_back(std::move(subject));
    // The type was set in the branch above, so a space page yields "RestrictedContentGate Space".
    reporter_->ReportEvent("RestrictedContentGate " + type, parameters);
}

// No underscore is left after the prefix is dropped, so the step is the single word
// "OpenSpacePageBlocked".
void AppRestrictedContentAnalytics::Report_OpenSpacePageBlocked() { Report(StepValue("Report_OpenSpacePageBlocked")); }

void AppRestrictedContentAnalytics::Report_OpenMySpacePageBlocked() { Report(StepValue("Report_OpenMySpacePageBlocked")); }

void AppRestrictedContentAnalytics::Report_OpenUserStoryPageBlocked() { Report(StepValue("Report_OpenUserStoryPageBlocked")); }

void AppRestrictedContentAnalytics::Report_SettingsEnabledToggle_TurnOn() { Report(StepValue("Report_SettingsEnabledToggle_TurnOn")); }

void AppRestrictedContentAnalytics::Report_SettingsEnabledToggle_TurnOn_Success() { Report(StepValue("Report_SettingsEnabledToggle_TurnOn_Success")); }

// The step becomes "SettingsEnabledToggle TurnOnFailed"; the exception travels as its own
// parameter and is not part of the text.
void AppRestrictedContentAnalytics::Report_SettingsEnabledToggle_TurnOn_Failed(std::exception_ptr error) {
    ReportFailed(StepValue("Report_SettingsEnabledToggle_TurnOn_Failed"), std::move(error));
}

void AppRestrictedContentAnalytics::Report_SettingsEnabledToggle_TurnOff() { Report(StepValue("Report_SettingsEnabledToggle_TurnOff")); }

void AppRestrictedContentAnalytics::Report_SettingsEnabledToggle_TurnOff_Success() { Report(StepValue("Report_SettingsEnabledToggle_TurnOff_Success")); }

void AppRestrictedContentAnalytics::Report_SettingsEnabledToggle_TurnOff_Failed(std::exception_ptr error) {
    ReportFailed(StepValue("Report_SettingsEnabledToggle_TurnOff_Failed"), std::move(error));
}

void AppRestrictedContentAnalytics::Report_SettingsHiddenToggle_TurnOn() { Report(StepValue("Report_SettingsHiddenToggle_TurnOn")); }

void AppRestrictedContentAnalytics::Report_SettingsHiddenToggle_TurnOn_Success() { Report(StepValue("Report_SettingsHiddenToggle_TurnOn_Success")); }

void AppRestrictedContentAnalytics::Report_SettingsHiddenToggle_TurnOn_Failed(std::exception_ptr error) {
    ReportFailed(StepValue("Report_SettingsHiddenToggle_TurnOn_Failed"), std::move(error));
}

void AppRestrictedContentAnalytics::Report_SettingsHiddenToggle_TurnOff() { Report(StepValue("Report_SettingsHiddenToggle_TurnOff")); }

void AppRestrictedContentAnalytics::Report_SettingsHiddenToggle_TurnOff_Success() { Report(StepValue("Report_SettingsHiddenToggle_TurnOff_Success")); }

void AppRestrictedContentAnalytics::Report_SettingsHiddenToggle_TurnOff_Failed(std::exception_ptr error) {
    ReportFailed(StepValue("Report_SettingsHiddenToggle_TurnOff_Failed"), std::move(error));
}

void AppRestrictedContentAnalytics::Report_TurnEnabledOn_LoginRequiredPrompt() { Report(StepValue("Report_TurnEnabledOn_LoginRequiredPrompt")); }

void AppRestrictedContentAnalytics::Report_TurnEnabledOn_LoginRequiredPrompt_Cancel() { Report(StepValue("Report_TurnEnabledOn_LoginRequiredPrompt_Cancel")); }

void AppRestrictedContentAnalytics::Report_TurnEnabledOn_LoginRequiredPrompt_Continue() { Report(StepValue("Report_TurnEnabledOn_LoginRequiredPrompt_Continue")); }

void AppRestrictedContentAnalytics::Report_TurnEnabledOn_LoginSuccess() { Report(StepValue("Report_TurnEnabledOn_LoginSuccess")); }

void AppRestrictedContentAnalytics::Report_TurnEnabledOn_LoginCancelled() { Report(StepValue("Report_TurnEnabledOn_LoginCancelled")); }

void AppRestrictedContentAnalytics::Report_TurnEnabledOn_AlreadyOn() { Report(StepValue("Report_TurnEnabledOn_AlreadyOn")); }

// A literal because the words are swapped: StepValue would give "TurnEnabledOn MissingProfile", a
// different value in the reported data.
void AppRestrictedContentAnalytics::Report_TurnEnabledOn_MissingProfile() { Report("TurnEnabledOn ProfileMissing"); }

void AppRestrictedContentAnalytics::Report_TurnEnabledOn_VerifyAgePrompt() { Report(StepValue("Report_TurnEnabledOn_VerifyAgePrompt")); }

void AppRestrictedContentAnalytics::Report_TurnEnabledOn_VerifyAgePrompt_Cancel() { Report(StepValue("Report_TurnEnabledOn_VerifyAgePrompt_Cancel")); }

void AppRestrictedContentAnalytics::Report_TurnEnabledOn_VerifyAgePrompt_Continue() { Report(StepValue("Report_TurnEnabledOn_VerifyAgePrompt_Continue")); }

// The start of an update is reported without the word Start, which StepValue would have kept as
// "UpdateProfileStart". The other _Start methods follow the same pattern.
void AppRestrictedContentAnalytics::Report_TurnEnabledOn_UpdateProfile_Start() { Report("TurnEnabledOn UpdateProfile"); }

void AppRestrictedContentAnalytics::Report_TurnEnabledOn_UpdateProfile_Success() { Report(StepValue("Report_TurnEnabledOn_UpdateProfile_Success")); }

void AppRestrictedContentAnalytics::Report_TurnEnabledOn_UpdateProfile_Failed(std::exception_ptr error) {
    ReportFailed(StepValue("Report_TurnEnabledOn_UpdateProfile_Failed"), std::move(error));
}

// The literal leaves out "Cancelled", which StepValue would have kept in front of
// "AccountHasHiddenOn".
void AppRestrictedContentAnalytics::Report_TurnEnabledOn_CancelledAccountHasHiddenOn() { Report("TurnEnabledOn AccountHasHiddenOn"); }

void AppRestrictedContentAnalytics::Report_TurnEnabledOff_AlreadyOff() { Report(StepValue("Report_TurnEnabledOff_AlreadyOff")); }

void AppRestrictedContentAnalytics::Report_TurnEnabledOff_MissingProfile() { Report("TurnEnabledOff ProfileMissing"); }

void AppRestrictedContentAnalytics::Report_TurnEnabledOff_UpdateProfile_Start() { Report("TurnEnabledOff UpdateProfile"); }

void AppRestrictedContentAnalytics::Report_TurnEnabledOff_UpdateProfile_Success() { Report(StepValue("Report_TurnEnabledOff_UpdateProfile_Success")); }

void AppRestrictedContentAnalytics::Report_TurnEnabledOff_UpdateProfile_Failed(std::exception_ptr error) {
    ReportFailed(StepValue("Report_TurnEnabledOff_UpdateProfile_Failed"), std::move(error));
}

void AppRestrictedContentAnalytics::Report_TurnHiddenOn_LoginRequiredPrompt() { Report(StepValue("Report_TurnHiddenOn_LoginRequiredPrompt")); }

void AppRestrictedContentAnalytics::Report_TurnHiddenOn_LoginRequiredPrompt_Cancel() { Report(StepValue("Report_TurnHiddenOn_LoginRequiredPrompt_Cancel")); }

void AppRestrictedContentAnalytics::Report_TurnHiddenOn_LoginRequiredPrompt_Continue() { Report(StepValue("Report_TurnHiddenOn_LoginRequiredPrompt_Continue")); }

void AppRestrictedContentAnalytics::Report_TurnHiddenOn_LoginSuccess() { Report(StepValue("Report_TurnHiddenOn_LoginSuccess")); }

void AppRestrictedContentAnalytics::Report_TurnHiddenOn_LoginCancelled() { Report(StepValue("Report_TurnHiddenOn_LoginCancelled")); }

void AppRestrictedContentAnalytics::Report_TurnHiddenOn_AlreadyOn() { Report(StepValue("Report_TurnHiddenOn_AlreadyOn")); }

void AppRestrictedContentAnalytics::Report_TurnHiddenOn_UpdateProfile_Start() { Report("TurnHiddenOn UpdateProfile"); }

void AppRestrictedContentAnalytics::Report_TurnHiddenOn_UpdateProfile_Success() { Report(StepValue("Report_TurnHiddenOn_UpdateProfile_Success")); }

void AppRestrictedContentAnalytics::Report_TurnHiddenOn_UpdateProfile_Failed(std::exception_ptr error) {
    ReportFailed(StepValue("Report_TurnHiddenOn_UpdateProfile_Failed"), std::move(error));
}

void AppRestrictedContentAnalytics::Report_TurnHiddenOff_AlreadyOff() { Report(StepValue("Report_TurnHiddenOff_AlreadyOff")); }

void AppRestrictedContentAnalytics::Report_TurnHiddenOff_ConfirmAccount_Start() { Report("TurnHiddenOff ConfirmAccount"); }

void AppRestrictedContentAnalytics::Report_TurnHiddenOff_ConfirmAccount_Success() { Report(StepValue("Report_TurnHiddenOff_ConfirmAccount_Success")); }

// This literal holds two spaces between words, which StepValue cannot produce: it would join the
// last two parts into "ConfirmAccountWrongAccount".
void AppRestrictedContentAnalytics::Report_TurnHiddenOff_ConfirmAccount_WrongAccount() { Report("TurnHiddenOff ConfirmAccount WrongAccount"); }

void AppRestrictedContentAnalytics::Report_TurnHiddenOff_ConfirmAccount_Failed(std::exception_ptr error) {
    // The type test has to read the exception before the other branch moves it away. The cancel
    // step carries no error parameter, so a user backing out does not look like a failure with an
    // exception.
    if (rx::IsError<OperationCanceledException>(error))
        Report("TurnHiddenOff ConfirmAccountCancel");
    else
        ReportFailed("TurnHiddenOff ConfirmAccountFailed", std::move(error));
}

void AppRestrictedContentAnalytics::Report_TurnHiddenOff_UpdateProfile_Start() { Report("TurnHiddenOff UpdateProfile"); }

void AppRestrictedContentAnalytics::Report_TurnHiddenOff_UpdateProfile_Success() { Report(StepValue("Report_TurnHiddenOff_UpdateProfile_Success")); }

void AppRestrictedContentAnalytics::Report_TurnHiddenOff_UpdateProfile_Failed(std::exception_ptr error) {
    ReportFailed(StepValue("Report_TurnHiddenOff_UpdateProfile_Failed"), std::move(error));
}

// Sends the same event and step as the method for a new space below, so the two cases cannot be
// told apart in the reported data; only the card differs.
void AppRestrictedContentAnalytics::Report_DownloadRefreshFailed_CardIsRestrictedAndUserHasHiddenTurnedOn(std::shared_ptr<const SpaceCardResponse> card) {
    reporter_->ReportEvent(kEvent, {AnalyticsParameter::FromEvent("DownloadRefreshFailed RestrictedContentIsHidden"),
                                    AnalyticsParameter::FromSpaceCard(std::move(card))});
}

// Kept as a separate entry point although its payload is built exactly like the one above. A
// change to the step text in one of them splits the two cases in the reported data.
void AppRestrictedContentAnalytics::Report_DownloadRefreshFailed_NewSpaceIsRestrictedAndUserHasHiddenTurnedOn(std::shared_ptr<const SpaceCardResponse> card) {
    reporter_->ReportEvent(kEvent, {AnalyticsParameter::FromEvent("DownloadRefreshFailed RestrictedContentIsHidden"),
                                    AnalyticsParameter::FromSpaceCard(std::move(card))});
}

// The step is a bare literal, since the gate is already named by the event itself.
void AppRestrictedContentAnalytics::Report_Gate_LoginButton(const AppNavigationPagePtr& gatePage) {
    ReportGate(gatePage, "LoginButton", nullptr);
}

void AppRestrictedContentAnalytics::Report_Gate_TurnEnabledOnButton(const AppNavigationPagePtr& gatePage) {
    ReportGate(gatePage, "TurnEnabledOnButton", nullptr);
}

void AppRestrictedContentAnalytics::Report_Gate_Passed(const AppNavigationPagePtr& gatePage) {
    ReportGate(gatePage, "Passed", nullptr);
}

void AppRestrictedContentAnalytics::Report_Gate_LoginSuccess(const AppNavigationPagePtr& gatePage) {
    ReportGate(gatePage, "LoginSuccess", nullptr);
}

void AppRestrictedContentAnalytics::Report_Gate_LoginCancelled(const AppNavigationPagePtr& gatePage) {
    ReportGate(gatePage, "LoginCancelled", nullptr);
}

// The step reads "TurnEnabledOn", while the method name has the words in the other order. The
// space before Success is also kept, unlike in steps made by StepValue, where it would be joined.
void AppRestrictedContentAnalytics::Report_Gate_TurnOnEnabled_Success(const AppNavigationPagePtr& gatePage) {
    ReportGate(gatePage, "TurnEnabledOn Success", nullptr);
}

// Passing the address of the local parameter works because ReportGate reads the exception during
// the call and does not keep the pointer.
void AppRestrictedContentAnalytics::Report_Gate_TurnOnEnabled_Failed(const AppNavigationPagePtr& gatePage, std::exception_ptr error) {
    ReportGate(gatePage, "TurnEnabledOn Failed", &error);
}

}  // namespace korvan::app
