#pragma once
// One analytics event per step of the restricted-content flows. General steps report the event
// "RestrictedContent" with the step as its "Event" parameter; gate steps report
// "RestrictedContentGate Space" or "RestrictedContentGate UserStory" with the gated item, and
// nothing for a page that is not a gate. Parameters always come in this order: the step, the
// error of a failure, the subject (a space card or a user-story card). Single, eager; main thread.

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "backend/seams/Analytics.h"
#include "backend/seams/PageParams.h"
#include "backend/seams/AppNavigationPage.h"
#include "backend/records/SpaceCardResponse.h"
#include "platform/di/Inject.h"

namespace korvan::app {

class AppRestrictedContentAnalytics {
public:
    using Inject = di::Inject<IAnalyticsReporter>;
    explicit AppRestrictedContentAnalytics(std::shared_ptr<IAnalyticsReporter> reporter) : reporter_(std::move(reporter)) {}

    // The step value of an operation named by this rule: "Report_" dropped, the first remaining
    // underscore a space, the others removed ("Report_TurnEnabledOn_VerifyAgePrompt_Cancel" gives
    // "TurnEnabledOn VerifyAgePromptCancel").
    static std::string StepValue(std::string_view operationName);

    void Report_OpenSpacePageBlocked();
    void Report_OpenMySpacePageBlocked();
    void Report_OpenUserStoryPageBlocked();

    void Report_SettingsEnabledToggle_TurnOn();
    void Report_SettingsEnabledToggle_TurnOn_Success();
    void Report_SettingsEnabledToggle_TurnOn_Failed(std::exception_ptr error);
    void Report_SettingsEnabledToggle_TurnOff();
    void Report_SettingsEnabledToggle_TurnOff_Success();
    void Report_SettingsEnabledToggle_TurnOff_Failed(std::exception_ptr error);
    void Report_SettingsHiddenToggle_TurnOn();
    void Report_SettingsHiddenToggle_TurnOn_Success();
    void Report_SettingsHiddenToggle_TurnOn_Failed(std::exception_ptr error);
    void Report_SettingsHiddenToggle_TurnOff();
    void Report_SettingsHiddenToggle_TurnOff_Success();
    void Report_SettingsHiddenToggle_TurnOff_Failed(std::exception_ptr error);

    void Report_TurnEnabledOn_LoginRequiredPrompt();
    void Report_TurnEnabledOn_LoginRequiredPrompt_Cancel();
    void Report_TurnEnabledOn_LoginRequiredPrompt_Continue();
    void Report_TurnEnabledOn_LoginSuccess();
    void Report_TurnEnabledOn_LoginCancelled();
    void Report_TurnEnabledOn_AlreadyOn();
    void Report_TurnEnabledOn_MissingProfile();
    void Report_TurnEnabledOn_VerifyAgePrompt();
    void Report_TurnEnabledOn_VerifyAgePrompt_Cancel();
    void Report_TurnEnabledOn_VerifyAgePrompt_Continue();
    void Report_TurnEnabledOn_UpdateProfile_Start();
    void Report_TurnEnabledOn_UpdateProfile_Success();
    void Report_TurnEnabledOn_UpdateProfile_Failed(std::exception_ptr error);
    void Report_TurnEnabledOn_CancelledAccountHasHiddenOn();

    void Report_TurnEnabledOff_AlreadyOff();
    void Report_TurnEnabledOff_MissingProfile();
    void Report_TurnEnabledOff_UpdateProfile_Start();
    void Report_TurnEnabledOff_UpdateProfile_Success();
    void Report_TurnEnabledOff_UpdateProfile_Failed(std::exception_ptr error);

    void Report_TurnHiddenOn_LoginRequiredPrompt();
    void Report_TurnHiddenOn_LoginRequiredPrompt_Cancel();
    void Report_TurnHiddenOn_LoginRequiredPrompt_Continue();
    void Report_TurnHiddenOn_LoginSuccess();
    void Report_TurnHiddenOn_LoginCancelled();
    void Report_TurnHiddenOn_AlreadyOn();
    void Report_TurnHiddenOn_UpdateProfile_Start();
    void Report_TurnHiddenOn_UpdateProfile_Success();
    void Report_TurnHiddenOn_UpdateProfile_Failed(std::exception_ptr error);

    void Report_TurnHiddenOff_AlreadyOff();
    void Report_TurnHiddenOff_ConfirmAccount_Start();
    void Report_TurnHiddenOff_ConfirmAccount_Success();
    void Report_TurnHiddenOff_ConfirmAccount_WrongAccount();
    // A cancellation reports "TurnHiddenOff ConfirmAccountCancel" alone; any other failure
    // "TurnHiddenOff ConfirmAccountFailed" with the error.
    void Report_TurnHiddenOff_ConfirmAccount_Failed(std::exception_ptr error);
    void Report_TurnHiddenOff_UpdateProfile_Start();
    void Report_TurnHiddenOff_UpdateProfile_Success();
    void Report_TurnHiddenOff_UpdateProfile_Failed(std::exception_ptr error);

    void Report_DownloadRefreshFailed_CardIsRestrictedAndUserHasHiddenTurnedOn(std::shared_ptr<const SpaceCardResponse> card);
    void Report_DownloadRefreshFailed_NewSpaceIsRestrictedAndUserHasHiddenTurnedOn(
        std::shared_ptr<const SpaceCardResponse> card);

    void Report_Gate_LoginButton(const AppNavigationPagePtr& gatePage);
    void Report_Gate_TurnEnabledOnButton(const AppNavigationPagePtr& gatePage);
    void Report_Gate_Passed(const AppNavigationPagePtr& gatePage);
    void Report_Gate_LoginSuccess(const AppNavigationPagePtr& gatePage);
    void Report_Gate_LoginCancelled(const AppNavigationPagePtr& gatePage);
    void Report_Gate_TurnOnEnabled_Success(const AppNavigationPagePtr& gatePage);
    void Report_Gate_TurnOnEnabled_Failed(const AppNavigationPagePtr& gatePage, std::exception_ptr error);

private:
    void Report(std::string step);
    void ReportFailed(std::string step, std::exception_ptr error);
    void ReportGate(const AppNavigationPagePtr& gatePage, std::string step, const std::exception_ptr* error);

    std::shared_ptr<IAnalyticsReporter> reporter_;
};

}  // namespace korvan::app
