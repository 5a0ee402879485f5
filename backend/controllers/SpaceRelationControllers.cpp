/*
 * Supplies the space-specific steps of the on/off relations "liked" and "bookmarked" to their
 * common base controller: which card object to work on, how a new value is stored, which personal
 * feed belongs to the relation and what the alerts say. The shared class handles the card lookup,
 * and the two derived classes differ in the flag they set, the feed type and the term prefixes.
 * Both write to the same cards repository, from which the options sheet reads its state.
 */
#include "backend/controllers/SpaceRelationControllers.h"

namespace korvan {
namespace {

// Shared by all four failure alerts below, so a changed word affects liking, unliking, bookmarking
// and removing a bookmark alike.
constexpr const char* const kKindWords[3] = {"No-Internet", "HttpError", "Unknown-Error"};

}  // namespace

SpaceRelationController::SpaceRelationController(std::shared_ptr<AppCommands> appCommands,
                                                 std::shared_ptr<app::AppNavigation> navigation,
                                                 std::shared_ptr<AppBackendUserModel> backendUser,
                                                 std::shared_ptr<app::IAnalyticsReporter> analytics,
                                                 std::shared_ptr<FeedCardsBucket::Factory> bucketFactory,
                                                 std::shared_ptr<IAppBackendService> backendService,
                                                 std::shared_ptr<FeedCardsRepository> cardsRepo)
    : AbstractBackendBooleanPropertyController(std::move(appCommands), std::move(navigation), std::move(backendUser),
                                               std::move(analytics), std::move(bucketFactory)),
      _backendService(std::move(backendService)),
      _cardsRepo(std::move(cardsRepo)) {}

app::AnalyticsParameter SpaceRelationController::GetParameterForAnalytics(const Item& instance) const {
    return app::AnalyticsParameter::FromSpaceCard(instance);
}

// The result may be a different object from the argument: a stored card wins, even if the given
// one has other values. An unknown card is added first, so later lookups of its id can find it.
// The instance must not be null.
SpaceRelationController::Item SpaceRelationController::GetMostUpToDateInstance(const Item& instance) {
    Item stored;
    if (_cardsRepo->TryGet(instance->Uuid(), stored)) return stored;
    _cardsRepo->Add(instance);
    return instance;
}

bool SpaceRelationController::IsTopPageRelatedToShowErrorMessage(const Item& instance,
                                                                 const app::AppNavigationPagePtr& topPage) {
    // A top page opened from something other than a space card yields no origin and counts as
    // unrelated. Ids are compared, not pointers, because two objects can stand for one space.
    auto origin = PayloadOf<app::FeedCardOrigin<SpaceCardResponse>>(topPage);
    return origin && origin->Response && origin->Response->Uuid() == instance->Uuid();
}

std::shared_ptr<FeedCardsBucket> SpaceLikesController::GetFeedCardsBucket(FeedCardsBucket::Factory& factory) {
    return PersonalFeedBucket(factory, FeedTypes::Likes);
}

// The flag is set before Add, so the repository receives the card with its new value. The object
// itself changes, which everyone sharing the pointer sees.
void SpaceLikesController::SetValueOnInstance(const Item& instance, bool value) {
    instance->IsLiked = value;
    _cardsRepo->Add(instance);
}

void SpaceLikesController::OnLoginRequiredMessage(native::Alert& alert) {
    FillLoginPrompt(alert, "Space-Like-Login-Required-Prompt-");
}

// The item is ignored, as the text depends only on the kind of failure. Removal has its own prefix
// below, so the two directions can be worded differently.
void SpaceLikesController::OnSetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception, const Item&) {
    FillFailureAlert(alert, exception, "Space-Like-Failed-", kKindWords, "Space-Like-Failed-Error-Continue-Button");
}

void SpaceLikesController::OnUnsetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception, const Item&) {
    FillFailureAlert(alert, exception, "Space-Like-Remove-Failed-", kKindWords,
                     "Space-Like-Remove-Failed-Error-Continue-Button");
}

std::shared_ptr<FeedCardsBucket> SpaceBookmarksController::GetFeedCardsBucket(FeedCardsBucket::Factory& factory) {
    return PersonalFeedBucket(factory, FeedTypes::Bookmarks);
}

// Leaves IsLiked alone, so one card carries both relations independently.
void SpaceBookmarksController::SetValueOnInstance(const Item& instance, bool value) {
    instance->IsBookmarked = value;
    _cardsRepo->Add(instance);
}

void SpaceBookmarksController::OnLoginRequiredMessage(native::Alert& alert) {
    FillLoginPrompt(alert, "Space-Bookmark-Login-Required-Prompt-");
}

void SpaceBookmarksController::OnSetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception,
                                                       const Item&) {
    FillFailureAlert(alert, exception, "Space-Bookmark-Failed-", kKindWords,
                     "Space-Bookmark-Failed-Error-Continue-Button");
}

// Prefix and button term both need the "Remove" form; mixing them would pair this alert with the
// button of the failed adding.
void SpaceBookmarksController::OnUnsetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception,
                                                         const Item&) {
    FillFailureAlert(alert, exception, "Space-Bookmark-Remove-Failed-", kKindWords,
                     "Space-Bookmark-Remove-Failed-Error-Continue-Button");
}

}  // namespace korvan
