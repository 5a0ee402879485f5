/*
 * Binds the like of a story to its commands, its backend calls and its stored card by overriding
 * the hooks of the boolean property base class. Set and unset come as mirrored pairs of hooks, so
 * a change to one side usually needs its twin changed as well.
 */
#pragma once
// The like of a user story: the flag and the likes count of the stored story card, which never
// goes below 0. A toggle resets the personal feed of liked stories; the failure texts may name the
// story's user ("userstory-username") and date ("userstory-date"). Single, eager, project-level;
// main thread.

#include <memory>

#include "backend/controllers/AbstractBackendBooleanPropertyController.h"
#include "backend/records/UserStoryCardResponse.h"
#include "backend/repositories/FeedCardsRepository.h"
#include "backend/service/IAppBackendService.h"
#include "platform/di/Inject.h"

namespace korvan {

class UserStoryLikesController final : public AbstractBackendBooleanPropertyController<UserStoryCardResponse> {
public:
    using Interfaces = di::Interfaces<>;
    using Inject = di::Inject<AppCommands, app::AppNavigation, AppBackendUserModel, app::IAnalyticsReporter,
                              FeedCardsBucket::Factory, IAppBackendService, FeedCardsRepository>;
    // The parameters follow the order of the types in the Inject list above; change both together.
    UserStoryLikesController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<app::AppNavigation> navigation,
                             std::shared_ptr<AppBackendUserModel> backendUser,
                             std::shared_ptr<app::IAnalyticsReporter> analytics,
                             std::shared_ptr<FeedCardsBucket::Factory> bucketFactory,
                             std::shared_ptr<IAppBackendService> backendService,
                             std::shared_ptr<FeedCardsRepository> cardsRepo);

protected:
    app::AnalyticsParameter GetParameterForAnalytics(const Item& instance) const override;
    std::string InteractionNameForAnalytics() const override { return "UserStoryLike"; }
    std::string SetInteractionNameForAnalytics() const override { return "Like"; }
    std::string UnsetInteractionNameForAnalytics() const override { return "LikeRemove"; }
    std::shared_ptr<FeedCardsBucket> GetFeedCardsBucket(FeedCardsBucket::Factory& factory) override;
    // Not const, because a card that is missing from the repository is added to it.
    Item GetMostUpToDateInstance(const Item& instance) override;
    // The observed command is the same object that ExecuteSetCommand executes, so a like executed
    // on AppCommands from elsewhere arrives by this path too. The unset pair works alike with
    // RemoveUserStoryLike.
    rx::Observable<Item> ObserveSetCommand() const override { return _appCommands->AddUserStoryLike; }
    void ExecuteSetCommand(const Item& instance) const override { _appCommands->AddUserStoryLike.Execute(instance); }
    rx::Observable<Item> ObserveUnsetCommand() const override { return _appCommands->RemoveUserStoryLike; }
    void ExecuteUnsetCommand(const Item& instance) const override {
        _appCommands->RemoveUserStoryLike.Execute(instance);
    }
    // Only the id is sent, and the answer is a bare rx::Unit without a card. The new likes count
    // therefore comes from SetValueOnInstance and not from the server.
    rx::Observable<rx::Unit> SetBackendMethod(const Guid& uuid) override {
        return _backendService->AddUserStoryLike(uuid);
    }
    rx::Observable<rx::Unit> UnsetBackendMethod(const Guid& uuid) override {
        return _backendService->RemoveUserStoryLike(uuid);
    }
    // Reads the flag without a null test, so the instance must be set.
    bool GetValueFromInstance(const Item& instance) const override { return instance->IsLiked; }
    void SetValueOnInstance(const Item& instance, bool value) override;
    void OnLoginRequiredMessage(native::Alert& alert) override;
    bool IsTopPageRelatedToShowErrorMessage(const Item& instance, const app::AppNavigationPagePtr& topPage) override;
    void OnSetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception, const Item& instance) override;
    void OnUnsetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception, const Item& instance) override;

private:
    // The stem is the common start of the localization terms and ends in a hyphen, as in
    // "UserStory-Like-Failed-"; the button is a complete term.
    void FillStoryFailure(native::Alert& alert, std::exception_ptr exception, const Item& instance,
                          const std::string& stem, const std::string& button);

    const std::shared_ptr<IAppBackendService> _backendService;
    // Holds the cards that GetMostUpToDateInstance looks up and SetValueOnInstance writes back.
    const std::shared_ptr<FeedCardsRepository> _cardsRepo;
};

}  // namespace korvan
