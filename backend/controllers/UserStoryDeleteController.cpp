/*
 * Runs a delete as a chain of steps: command, prompt, request, then a feed reset or an error
 * alert. The chain can run several times at once, so _pending counts the open requests and the
 * shared loading page goes away only at zero. Each button and request callback is wrapped by
 * _guard, which Dispose ends before anything else. Initialize has to come first, because a
 * successful delete uses the bucket created there.
 */
#include "backend/controllers/UserStoryDeleteController.h"

#include "backend/records/FeedResponse.h"
#include "backend/seams/ShortLivedLocalizationParam.h"
#include "backend/service/BackendUtility.h"
#include "platform/native/Native.h"
#include "platform/rx/Operators.h"

namespace korvan {

UserStoryDeleteController::UserStoryDeleteController(std::shared_ptr<AppCommands> appCommands,
                                                     std::shared_ptr<FeedCardsRepository> cardsRepo,
                                                     std::shared_ptr<IAppBackendService> backendService,
                                                     std::shared_ptr<app::AppNavigation> navigation,
                                                     std::shared_ptr<FeedCardsBucket::Factory> bucketFactory,
                                                     std::shared_ptr<app::IAnalyticsReporter> analytics)
    : _appCommands(std::move(appCommands)),
      _cardsRepo(std::move(cardsRepo)),
      _backendService(std::move(backendService)),
      _navigation(std::move(navigation)),
      _bucketFactory(std::move(bucketFactory)),
      _analytics(std::move(analytics)) {}

// Dispose can therefore run twice, once by the owner and once here, and each of its steps has to
// tolerate that.
UserStoryDeleteController::~UserStoryDeleteController() { Dispose(); }

void UserStoryDeleteController::Initialize() {
    _myUserStoriesBucket = _bucketFactory->Create(std::make_shared<FeedResponse>("", Guid::Empty(), FeedTypes::MyUserStories));
    // The bucket already exists when the subscription starts, so a command that arrives at once
    // finds it. Null cards are ignored.
    AddTo(_appCommands->DeleteUserStory.Subscribe([this](const Card& card) {
        if (card) _DeleteUserStory(card);
    }),
          _disposables);
}

void UserStoryDeleteController::Dispose() {
    // Ended before the subscriptions are dropped, so that no wrapped callback changes _pending or
    // the page during the teardown.
    _guard.End();
    _disposables.Dispose();
    _pending = 0;
    _navigation->RemoveFromStack(_loadingPage);
}

void UserStoryDeleteController::Report(const std::string& name, const std::string& step, const Card& card,
                                       std::optional<std::exception_ptr> error) {
    // The error stands between the step and the story, and is added only when one was passed.
    std::vector<app::AnalyticsParameter> parameters{app::AnalyticsParameter::FromEvent(step)};
    if (error) parameters.push_back(app::AnalyticsParameter::FromError(*error));
    parameters.push_back(app::AnalyticsParameter::FromUserStory(card));
    _analytics->ReportEvent(name, parameters);
}

void UserStoryDeleteController::_DeleteUserStory(const Card& given) {
    Report("UserStoryDeletePrompt", "Show", given);
    Card card = given;
    Card stored;
    // The prompt and the request use the stored card if there is one, else the card given. The
    // "Show" report above still carries the card given.
    if (_cardsRepo->TryGet(given->Uuid(), stored)) card = stored;

    native::Alert alert;
    {
        // The two parameters live only in this block, so the alert terms have to be built inside
        // it. A story without a user gets an empty name.
        app::ShortLivedLocalizationParam userName("userstory-username", card->User ? card->User->Name : "");
        app::ShortLivedLocalizationParam date("userstory-date", card->PublishDate);
        alert.Title = AlertTerm("UserStory-Delete-Prompt-Title");
        alert.Message = AlertTerm("UserStory-Delete-Prompt-Body");
        alert.AddButton(native::AlertButtonRole::Negative, AlertTerm("UserStory-Delete-Prompt-Cancel-Button"),
                        _guard.Wrap([this, card] { Report("UserStoryDeletePrompt", "Cancel", card); }));
        alert.AddButton(native::AlertButtonRole::Positive, AlertTerm("UserStory-Delete-Prompt-Continue-Button"),
                        _guard.Wrap([this, card] { Delete(card); }));
    }
    native::Native::Alerts().Show(std::move(alert));
}

void UserStoryDeleteController::Delete(const Card& card) {
    Report("UserStoryDeletePrompt", "Continue", card);
    Report("UserStoryDelete", "Show", card);
    _navigation->AddToStackOrMoveToTop(_loadingPage);
    // Counted before subscribing, because the answer may arrive during Subscribe itself.
    ++_pending;
    // Shared by the three callbacks of this one request, so that it is counted down once. After a
    // value, Take(1) also completes, and the flag keeps that completion from ending the request
    // again.
    auto answered = std::make_shared<bool>(false);
    AddTo(_backendService->DeleteUserStory(card->Uuid())
              .Take(1)
              .Subscribe(_guard.Wrap([this, answered](const rx::Unit&) {
                             *answered = true;
                             _myUserStoriesBucket->Reset().Execute(nullptr);
                             RequestEnded();
                         }),
                         _guard.Wrap([this, card, answered](std::exception_ptr error) {
                             *answered = true;
                             Report("UserStoryDelete", "Failed", card, error);
                             RequestEnded();
                             _ShowDeleteError(error);
                         }),
                         _guard.Wrap([this, answered] {
                             // Reached without a value only if the service completes empty. The
                             // loading page is still released, but the feed is not reset.
                             if (!*answered) RequestEnded();
                         })),
          _disposables);
}

// With two open deletes, the first answer takes _pending from 2 to 1 and the page stays; the
// second takes it to 0 and removes it.
void UserStoryDeleteController::RequestEnded() {
    if (_pending > 0) --_pending;
    if (_pending == 0) _navigation->RemoveFromStack(_loadingPage);
}

void UserStoryDeleteController::_ShowDeleteError(std::exception_ptr error) {
    auto statusParam = BackendUtility::CreateShortLivedLocalizationParamForHttpsStatusCode(error);
    native::Alert alert;
    const std::string word = FailureKindWord(error);
    alert.Title = AlertTerm("UserStory-Delete-Failed-" + word + "-Title");
    alert.Message = AlertTerm("UserStory-Delete-Failed-" + word + "-Body");
    alert.AddButton(native::AlertButtonRole::Positive, AlertTerm("UserStory-Delete-Failed-Continue-Button"));
    // Disposed only after the last term is built, since the title and body may refer to the status
    // code.
    statusParam->Dispose();
    native::Native::Alerts().Show(std::move(alert));
}

}  // namespace korvan
