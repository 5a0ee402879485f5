/*
 * Two small leaf classes feed one generic toggle: AbstractBackendBooleanPropertyController takes
 * from each a pair of commands, a pair of backend calls, a flag on the card, a feed bucket and the
 * alert texts. SpaceRelationController sits between and answers what does not depend on which flag
 * is toggled. The leaves declare no fields of their own; both work through the service and
 * repository held by the shared class and are built by its constructor.
 */
#pragma once
// The like and the bookmark of a space: flags of the stored space card (the card's likes count
// is the backend's and stays as it is). A toggle resets the personal feed of liked or bookmarked
// spaces. Single, eager, project-level; main thread.

#include <memory>

#include "backend/controllers/AbstractBackendBooleanPropertyController.h"
#include "backend/records/SpaceCardResponse.h"
#include "backend/repositories/FeedCardsRepository.h"
#include "backend/service/IAppBackendService.h"
#include "platform/di/Inject.h"

namespace korvan {

// What the two space relations share: the stored card, the detail page that counts as showing
// it, and the item parameter.
class SpaceRelationController : public AbstractBackendBooleanPropertyController<SpaceCardResponse> {
public:
    using Interfaces = di::Interfaces<>;
    using Inject = di::Inject<AppCommands, app::AppNavigation, AppBackendUserModel, app::IAnalyticsReporter,
                              FeedCardsBucket::Factory, IAppBackendService, FeedCardsRepository>;
    // The parameters stand in the same order as the Inject list, so a new dependency goes into
    // both at the same position. Both leaves inherit this constructor as well as the list.
    SpaceRelationController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<app::AppNavigation> navigation,
                            std::shared_ptr<AppBackendUserModel> backendUser,
                            std::shared_ptr<app::IAnalyticsReporter> analytics,
                            std::shared_ptr<FeedCardsBucket::Factory> bucketFactory,
                            std::shared_ptr<IAppBackendService> backendService,
                            std::shared_ptr<FeedCardsRepository> cardsRepo);

protected:
    app::AnalyticsParameter GetParameterForAnalytics(const Item& instance) const override;
    // Like and bookmark are two fields of one card, so both leaves have to resolve an item the
    // same way; otherwise a like could land on one copy of the card and a bookmark on another.
    Item GetMostUpToDateInstance(const Item& instance) override;
    bool IsTopPageRelatedToShowErrorMessage(const Item& instance, const app::AppNavigationPagePtr& topPage) override;

    // Protected, because the leaves call the service directly from their inline backend methods.
    const std::shared_ptr<IAppBackendService> _backendService;
    const std::shared_ptr<FeedCardsRepository> _cardsRepo;
};

class SpaceLikesController final : public SpaceRelationController {
public:
    using SpaceRelationController::SpaceRelationController;

protected:
    // Each leaf supplies its own three names and the patterns differ: the like is undone by
    // "LikeRemove", the bookmark by "RemoveBookmark". One cannot be derived from the other.
    std::string InteractionNameForAnalytics() const override { return "SpaceLike"; }
    std::string SetInteractionNameForAnalytics() const override { return "Like"; }
    std::string UnsetInteractionNameForAnalytics() const override { return "LikeRemove"; }
    std::shared_ptr<FeedCardsBucket> GetFeedCardsBucket(FeedCardsBucket::Factory& factory) override;
    // The command observed here is the same one ExecuteSetCommand runs, so an execution from this
    // class reaches the same observers as one from a menu or card.
    rx::Observable<Item> ObserveSetCommand() const override { return _appCommands->AddSpaceLike; }
    void ExecuteSetCommand(const Item& instance) const override { _appCommands->AddSpaceLike.Execute(instance); }
    rx::Observable<Item> ObserveUnsetCommand() const override { return _appCommands->RemoveSpaceLike; }
    void ExecuteUnsetCommand(const Item& instance) const override { _appCommands->RemoveSpaceLike.Execute(instance); }
    // The answer is a bare rx::Unit without a new card, so the flag has to be written locally
    // through SetValueOnInstance.
    rx::Observable<rx::Unit> SetBackendMethod(const Guid& uuid) override { return _backendService->AddSpaceLike(uuid); }
    rx::Observable<rx::Unit> UnsetBackendMethod(const Guid& uuid) override {
        return _backendService->RemoveSpaceLike(uuid);
    }
    // Reads the flag of exactly the card it is given, without a repository lookup; the card must
    // not be null.
    bool GetValueFromInstance(const Item& instance) const override { return instance->IsLiked; }
    void SetValueOnInstance(const Item& instance, bool value) override;
    void OnLoginRequiredMessage(native::Alert& alert) override;
    void OnSetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception, const Item& instance) override;
    void OnUnsetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception, const Item& instance) override;
};

class SpaceBookmarksController final : public SpaceRelationController {
public:
    using SpaceRelationController::SpaceRelationController;

protected:
    std::string InteractionNameForAnalytics() const override { return "SpaceBookmark"; }
    std::string SetInteractionNameForAnalytics() const override { return "AddBookmark"; }
    std::string UnsetInteractionNameForAnalytics() const override { return "RemoveBookmark"; }
    std::shared_ptr<FeedCardsBucket> GetFeedCardsBucket(FeedCardsBucket::Factory& factory) override;
    // Bookmarks have their own command pair, so a like never arrives here and a bookmark never
    // arrives at the likes controller.
    rx::Observable<Item> ObserveSetCommand() const override { return _appCommands->AddSpaceBookmark; }
    void ExecuteSetCommand(const Item& instance) const override { _appCommands->AddSpaceBookmark.Execute(instance); }
    rx::Observable<Item> ObserveUnsetCommand() const override { return _appCommands->RemoveSpaceBookmark; }
    void ExecuteUnsetCommand(const Item& instance) const override {
        _appCommands->RemoveSpaceBookmark.Execute(instance);
    }
    rx::Observable<rx::Unit> SetBackendMethod(const Guid& uuid) override {
        return _backendService->AddSpaceBookmark(uuid);
    }
    rx::Observable<rx::Unit> UnsetBackendMethod(const Guid& uuid) override {
        return _backendService->RemoveSpaceBookmark(uuid);
    }
    // Independent of IsLiked: a card can carry both flags, one or neither.
    bool GetValueFromInstance(const Item& instance) const override { return instance->IsBookmarked; }
    void SetValueOnInstance(const Item& instance, bool value) override;
    void OnLoginRequiredMessage(native::Alert& alert) override;
    void OnSetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception, const Item& instance) override;
    void OnUnsetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception, const Item& instance) override;
};

}  // namespace korvan
