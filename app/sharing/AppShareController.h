#pragma once
// Every share of the app ends in the system's share sheet. The share controller carries out the
// share commands: it builds the text of the shared record, adds the files, refuses private spaces
// and stories with an alert and reports one analytics event per executed content share (also
// when the share itself was refused). The shared-story controller tells the backend of every
// shared story so that it can count shares, also when the share was refused.
//
// Texts and titles are translated for alerts (no right-to-left fix: the sheet applies its own).
// On an iPhone a file that exists is shared alone; without it, the text is shared. While a
// deep-linked space page is anywhere in the page stack, spaces and space media are not shared.
// A group invitation or notebook without its space card (or group name, or notebook) is a
// programming error: std::logic_error into the command's caller.
//
// Project-level, one each; subscribed when initialised, released when disposed. Main thread.

#include <memory>
#include <string>
#include <vector>

#include "app/commands/AppCommands.h"
#include "backend/seams/Analytics.h"
#include "backend/seams/AppNavigation.h"
#include "backend/service/IAppBackendService.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan::app {

class AppShareController final : public di::IInitializable, public IDisposable {
public:
    using Inject = di::Inject<AppCommands, AppNavigation, IAnalyticsReporter>;
    AppShareController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<AppNavigation> appNavigation,
                       std::shared_ptr<IAnalyticsReporter> analytics);

    void Initialize() override;
    void Dispose() override { disposables_.Dispose(); }

    // The space's share text, a line break and its share address; its title instead of an empty
    // share text.
    static std::string SpaceShareText(const SpaceCardResponse& card);
    // The story's message and a line break (when it has a message), then its share address.
    static std::string UserStoryShareText(const UserStoryCardResponse& card);

private:
    bool IsDeepLinkedSpacePageOpen() const;
    void OnShareSpace(const SpaceCardResponse& card);
    void OnShareFile(const std::string& title, const std::string& text, const std::string& filePath);
    void OnShareCompany(const CompanyPageResponse& company);
    void OnShareUser(const UserProfileResponse& user);
    void OnShareUserStory(const UserStoryCardResponse& card);
    void OnShareNetworkGroup(const ShareNetworkGroupParams& params);
    void OnShareSpaceNotebook(const ShareSpaceNotebookParams& params);
    void Report(const std::string& event, AnalyticsParameter parameter);

    std::shared_ptr<AppCommands> appCommands_;
    std::shared_ptr<AppNavigation> appNavigation_;
    std::shared_ptr<IAnalyticsReporter> analytics_;
    CompositeDisposable disposables_;
};

class AppUserStorySharedController final : public di::IInitializable, public IDisposable {
public:
    using Inject = di::Inject<AppCommands, IAppBackendService>;
    AppUserStorySharedController(std::shared_ptr<AppCommands> appCommands,
                                 std::shared_ptr<IAppBackendService> backendService)
        : appCommands_(std::move(appCommands)), backendService_(std::move(backendService)) {}

    void Initialize() override;
    void Dispose() override { disposables_->Dispose(); }

private:
    std::shared_ptr<AppCommands> appCommands_;
    std::shared_ptr<IAppBackendService> backendService_;
    std::shared_ptr<CompositeDisposable> disposables_ = std::make_shared<CompositeDisposable>();
};

}  // namespace korvan::app
