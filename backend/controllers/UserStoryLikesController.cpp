/*
 * Supplies the story-specific steps of a boolean property controller: finding the card to change,
 * moving its flag and count together, and filling its alerts. The cards repository is the shared
 * state: a card is looked up there by its uuid before use and put back after a change. Both
 * failure handlers end in FillStoryFailure and differ only in their localization terms.
 */
#include "backend/controllers/UserStoryLikesController.h"

#include <algorithm>
#include <optional>

#include "backend/seams/ShortLivedLocalizationParam.h"

namespace korvan {
namespace {

constexpr const char* const kKindWords[3] = {"NoInternet", "HttpError", "UnknownError"};

}  // namespace

UserStoryLikesController::UserStoryLikesController(std::shared_ptr<AppCommands> appCommands,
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

app::AnalyticsParameter UserStoryLikesController::GetParameterForAnalytics(const Item& instance) const {
    return app::AnalyticsParameter::FromUserStory(instance);
}

std::shared_ptr<FeedCardsBucket> UserStoryLikesController::GetFeedCardsBucket(FeedCardsBucket::Factory& factory) {
    return PersonalFeedBucket(factory, FeedTypes::UserStoryLikes);
}

// The stored card wins over the one passed in, which may be an older copy with another flag or
// count. When nothing is stored under the uuid, the given card is added and becomes the stored
// one.
UserStoryLikesController::Item UserStoryLikesController::GetMostUpToDateInstance(const Item& instance) {
    Item stored;
    if (_cardsRepo->TryGet(instance->Uuid(), stored)) return stored;
    _cardsRepo->Add(instance);
    return instance;
}

void UserStoryLikesController::SetValueOnInstance(const Item& instance, bool value) {
    // The count moves only when the flag really changes, so setting the same value twice counts
    // once. From not liked with 4 likes, true gives 5, a second true leaves 5, and false gives 4
    // again.
    if (instance->IsLiked != value) {
        instance->IsLiked = value;
        // An unlike of a story whose count the backend gave as 0 keeps it at 0.
        instance->LikesCount = value ? instance->LikesCount + 1 : std::max(0, instance->LikesCount - 1);
    }
    // Runs for an unchanged flag too, so the instance ends up in the repository either way.
    _cardsRepo->Add(instance);
}

void UserStoryLikesController::OnLoginRequiredMessage(native::Alert& alert) {
    FillLoginPrompt(alert, "UserStory-Like-Login-Required-Prompt-");
}

bool UserStoryLikesController::IsTopPageRelatedToShowErrorMessage(const Item& instance,
                                                                  const app::AppNavigationPagePtr& topPage) {
    // The first payload type that fits decides. A feed card origin without a response gives false
    // and the story page parameters are not tried.
    if (auto origin = PayloadOf<app::FeedCardOrigin<UserStoryCardResponse>>(topPage))
        return origin->Response && origin->Response->Uuid() == instance->Uuid();
    // The app's story page carries its origin inside its page parameters.
    if (auto params = PayloadOf<app::UserStoryPageParams>(topPage)) {
        // The parameters may hold no card, hence the null test before the uuids are compared.
        auto card = params->Card();
        return card && card->Uuid() == instance->Uuid();
    }
    return false;
}

void UserStoryLikesController::FillStoryFailure(native::Alert& alert, std::exception_ptr exception,
                                                const Item& instance, const std::string& stem,
                                                const std::string& button) {
    // Both parameters are locals so that they outlive the FillFailureAlert call that builds the
    // texts. The name is optional because a story may have no user, and reading its name would
    // then go through a null pointer.
    std::optional<app::ShortLivedLocalizationParam> userName;
    if (instance->User) userName.emplace("userstory-username", instance->User->Name);
    app::ShortLivedLocalizationParam date("userstory-date", instance->PublishDate);
    FillFailureAlert(alert, exception, stem, kKindWords, button);
}

void UserStoryLikesController::OnSetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception,
                                                       const Item& instance) {
    FillStoryFailure(alert, exception, instance, "UserStory-Like-Failed-", "UserStory-Like-Failed-Continue-Button");
}

void UserStoryLikesController::OnUnsetFailedErrorMessage(native::Alert& alert, std::exception_ptr exception,
                                                         const Item& instance) {
    FillStoryFailure(alert, exception, instance, "UserStory-Like-Remove-Failed-",
                     "UserStory-Like-Remove-Failed-Continue-Button");
}

}  // namespace korvan
