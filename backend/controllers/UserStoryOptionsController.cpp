/*
 * Answers three story commands: two open an options sheet, the third opens the story's space. A
 * handler first swaps the given story for its stored card, then decides from that card which
 * entries to add; a chosen entry reports its event and runs its action. Opening a space uses a
 * stored space card at once or fetches one behind the loading page, with _pending counting the
 * fetches that still need that page. Initialize makes the subscriptions, and Dispose ends them
 * together with the callback guard.
 */
#include "backend/controllers/UserStoryOptionsController.h"

#include <optional>

#include "backend/records/UserStoryPrivacyModes.h"
#include "backend/seams/ShortLivedLocalizationParam.h"
#include "backend/service/BackendUtility.h"
#include "platform/native/Native.h"
#include "platform/native/OptionsDialog.h"
#include "platform/rx/Operators.h"

namespace korvan {

UserStoryOptionsController::UserStoryOptionsController(
    std::shared_ptr<AppCommands> appCommands, std::shared_ptr<AppBackendUserModel> backendUser,
    std::shared_ptr<FeedCardsRepository> cardsRepo, std::shared_ptr<UserStoryLikesController> likes,
    std::shared_ptr<app::IAnalyticsReporter> analytics, std::shared_ptr<app::AppNavigation> navigation,
    std::shared_ptr<IAppBackendService> backendService,
    std::shared_ptr<IRestrictedContentVisibility> restrictedContentController)
    : _appCommands(std::move(appCommands)),
      _backendUser(std::move(backendUser)),
      _cardsRepo(std::move(cardsRepo)),
      _likes(std::move(likes)),
      _analytics(std::move(analytics)),
      _navigation(std::move(navigation)),
      _backendService(std::move(backendService)),
      _restrictedContentController(std::move(restrictedContentController)) {}

// Dispose can thus run a second time after an explicit call, so its steps must stay repeatable.
UserStoryOptionsController::~UserStoryOptionsController() { Dispose(); }

void UserStoryOptionsController::Initialize() {
    // The flag is read when a sheet is built. A viewer that opens later does not take the space
    // entry out of a sheet already shown.
    AddTo(_navigation
              ->ObserveStackContains([](const app::AppNavigationPagePtr& page) { return app::IsViewerOrEditor(page); })
              .Subscribe([this](bool present) { _viewerPresent = present; }),
          _disposables);
    AddTo(_appCommands->OpenUserStoryOptions.Subscribe([this](const Story& story) { _ShowUserStoryOptions(story); }),
          _disposables);
    AddTo(_appCommands->OpenMyUserStoryOptions.Subscribe([this](const Story& story) { _ShowMyUserStoryOptions(story); }),
          _disposables);
    AddTo(_appCommands->OpenUserStorySpace.Subscribe([this](const Story& story) {
        // The null test belongs here because both StoredOrGiven and _LoadSpaceAndOpenPage
        // dereference the story.
        if (story) _LoadSpaceAndOpenPage(StoredOrGiven(story), "");
    }),
          _disposables);
}

// The guard ends before the subscriptions are dropped. Dropped fetches no longer reach
// RequestEnded, so the counter and the loading page are reset here by hand.
void UserStoryOptionsController::Dispose() {
    _guard.End();
    _disposables.Dispose();
    _pending = 0;
    _navigation->RemoveFromStack(_loadingPage);
}

// An empty id cannot identify a stored card, so such a story is used as given. A miss in the
// repository also returns the given story, without adding it.
UserStoryOptionsController::Story UserStoryOptionsController::StoredOrGiven(const Story& given) const {
    if (given->Uuid().IsEmpty()) return given;
    Story stored;
    return _cardsRepo->TryGet(given->Uuid(), stored) ? stored : given;
}

// Both must hold: the story's space is restricted and the user hides such content. Either one
// alone leaves sharing and the space on offer.
bool UserStoryOptionsController::IsContentHidden(const Story& story) const {
    return story->SpaceHasRestrictedContent && _restrictedContentController->HasUserRestrictedContentHidden();
}

bool UserStoryOptionsController::IsSpacePageOffered(const Story& story) const {
    return !story->SpaceUuid.IsEmpty() && !_viewerPresent;
}

// Builds the part common to both sheets: title, message, cancel button and anchor. The
// localization parameters last only until this method returns, so they cover the texts looked up
// here and not the entry labels that the callers add afterwards.
native::OptionsDialog UserStoryOptionsController::_CreateOptionsDialog(const Story& story) {
    // The texts may name the story's user and date.
    app::ShortLivedLocalizationParam userName("userstory-username", story->User ? story->User->Name : "");
    app::ShortLivedLocalizationParam date("userstory-date", story->PublishDate);
    native::OptionsDialog dialog;
    dialog.SetTitle(AlertTerm("UserStory-Options-Title"))
        .SetiOSMessage(AlertTerm("UserStory-Options-Message"))
        .SetCancelButton(AlertTerm("UserStory-Options-Cancel-Button"), _guard.Wrap([this, story] {
            _analytics->ReportEvent("UserStoryOptionsCancel", {app::AnalyticsParameter::FromUserStory(story)});
        }));
    AnchorAtSelectedElement(dialog);
    return dialog;
}

void UserStoryOptionsController::_ShowMyUserStoryOptions(const Story& given) {
    if (!given) return;
    const Story story = StoredOrGiven(given);
    _analytics->ReportEvent("MyUserStoryOptions", {app::AnalyticsParameter::FromUserStory(story)});
    auto dialog = _CreateOptionsDialog(story);

    OptionsMenuItems items;
    // This helper captures by reference and is used only inside this method. The inner callback
    // runs later, when the user picks an entry, so it holds its own copies of the story, event and
    // action. The event is reported before the action runs.
    auto add = [&](const char* term, std::string event, std::function<void()> action) {
        items.Add(AlertTerm(term), _guard.Wrap([this, story, event = std::move(event), action = std::move(action)] {
            _analytics->ReportEvent(event, {app::AnalyticsParameter::FromUserStory(story),
                                            app::AnalyticsParameter::FromString("Button", "MyUserStoryOptions")});
            action();
        }));
    };
    const bool hidden = IsContentHidden(story);
    // A story without a privacy mode counts as not private and can be shared.
    const bool isPrivate = story->PrivacyMode && *story->PrivacyMode == UserStoryPrivacyModes::Private;
    // A local copy of the pointer lets the actions below hold the commands themselves instead of
    // going through this controller.
    auto commands = _appCommands;
    if (!hidden && !isPrivate && !story->ShareUrl.empty())
        add("UserStory-Options-Option-Share", "UserStoryShareButton", [commands, story] { commands->ShareUserStory.Execute(story); });
    if (!hidden && IsSpacePageOffered(story))
        add("UserStory-Options-Option-SpacePage", "UserStorySpacePageButton",
            [this, story] { _LoadSpaceAndOpenPage(story, "MyUserStoryOptions"); });
    // Added without a condition, so this sheet has at least one entry even when sharing and the
    // space are both withheld.
    add("UserStory-Options-Option-Delete", "UserStoryDeleteButton", [commands, story] { commands->DeleteUserStory.Execute(story); });
    items.ApplyTo(dialog);
    dialog.SetiOSHasDestructiveButton();
    dialog.Show();
}

void UserStoryOptionsController::_ShowUserStoryOptions(const Story& given) {
    if (!given) return;
    const Story story = StoredOrGiven(given);
    _analytics->ReportEvent("UserStoryOptions", {});
    auto dialog = _CreateOptionsDialog(story);

    OptionsMenuItems items;
    auto add = [&](const char* term, std::string event, std::function<void()> action) {
        items.Add(AlertTerm(term), _guard.Wrap([this, story, event = std::move(event), action = std::move(action)] {
            _analytics->ReportEvent(event, {app::AnalyticsParameter::FromUserStory(story),
                                            app::AnalyticsParameter::FromString("Button", "UserStoryOptions")});
            action();
        }));
    };
    const Guid me = _backendUser->UserId.Value();
    // The test for an empty id keeps a story whose user has no id from matching a user model whose
    // own id is empty too; that story would otherwise lose its flag and block entries.
    const bool own = story->User && !story->User->Uuid().IsEmpty() && story->User->Uuid() == me;
    const bool hidden = IsContentHidden(story);
    auto commands = _appCommands;
    auto likes = _likes;
    // Both branches call the same ToggleState; only the label and the event differ. They follow
    // the flag as it was when the sheet was built.
    if (story->IsLiked)
        add("UserStory-Options-Option-Like-Remove", "UserStoryLikeRemoveButton", [likes, story] { likes->ToggleState(story); });
    else
        add("UserStory-Options-Option-Like-Add", "UserStoryLikeButton", [likes, story] { likes->ToggleState(story); });
    if (!hidden && !story->ShareUrl.empty())
        add("UserStory-Options-Option-Share", "UserStoryShareButton", [commands, story] { commands->ShareUserStory.Execute(story); });
    if (!hidden && IsSpacePageOffered(story))
        add("UserStory-Options-Option-SpacePage", "UserStorySpacePageButton",
            [this, story] { _LoadSpaceAndOpenPage(story, "UserStoryOptions"); });
    if (!own) {
        add("UserStory-Options-Option-Flag", "UserStoryFlagButton", [commands, story] { commands->FlagUserStory->Execute(story); });
        add("UserStory-Options-Option-Block", "UserStoryBlockButton", [commands, story] { commands->BlockUserStory.Execute(story); });
    }
    items.ApplyTo(dialog);
    dialog.Show();
}

// An empty step is left out of the parameters. withError is separate from the error itself, so a
// failure is reported with an error parameter even if the pointer is null. A stored card gives
// button and story; a failed fetch gives step, button, error and story.
void UserStoryOptionsController::ReportLoad(const std::string& name, const std::string& step,
                                            const std::string& buttonType, const Story& story, std::exception_ptr error,
                                            bool withError) {
    std::vector<app::AnalyticsParameter> parameters;
    if (!step.empty()) parameters.push_back(app::AnalyticsParameter::FromEvent(step));
    parameters.push_back(app::AnalyticsParameter::FromString("Button", buttonType));
    if (withError) parameters.push_back(app::AnalyticsParameter::FromError(std::move(error)));
    parameters.push_back(app::AnalyticsParameter::FromUserStory(story));
    _analytics->ReportEvent(name, parameters);
}

void UserStoryOptionsController::OpenSpace(const SpaceCard& card) {
    _appCommands->OpenSpaceDetail.Execute(app::FeedCardOrigin<SpaceCardResponse>(card, app::FeedCardOrigins::UserStory));
}

void UserStoryOptionsController::_LoadSpaceAndOpenPage(const Story& story, const std::string& buttonType) {
    if (story->SpaceUuid.IsEmpty()) {
        // A story without a space has nothing to open.
        ShowNoResult();
        return;
    }
    // A stored space card is opened at once, with neither a request nor the loading page.
    if (SpaceCard stored; _cardsRepo->TryGet(story->SpaceUuid, stored)) {
        ReportLoad("UserStoryLoadSpaceDirect", "", buttonType, story);
        OpenSpace(stored);
        return;
    }
    // The page and the count must be in place before Subscribe, because an answer may arrive
    // during that call. Counted afterwards, such an answer would find _pending at 0 and leave it
    // there; the late increment would then make it 1 and the loading page would stay.
    _navigation->AddToStackOrMoveToTop(_loadingPage);
    ++_pending;
    // Shared by the three callbacks, because completion also follows a delivered card. Without it
    // one fetch would be counted down twice: with two pending, the first answer would take 2 to 0
    // and remove the page while the second still loads.
    auto answered = std::make_shared<bool>(false);
    AddTo(_backendService->LoadSpaceCard(story->SpaceUuid)
              .Take(1)
              .Subscribe(_guard.Wrap([this, story, buttonType, answered](const SpaceCard& card) {
                             *answered = true;
                             // The loading page is taken off before the space page opens or the
                             // alert shows, unless another fetch still needs it.
                             RequestEnded();
                             if (card) {
                                 ReportLoad("UserStoryLoadSpace", "Success", buttonType, story);
                                 OpenSpace(card);
                             } else {
                                 ReportLoad("UserStoryLoadSpace", "Success Null", buttonType, story);
                                 ShowNoResult();
                             }
                         }),
                         _guard.Wrap([this, story, buttonType, answered](std::exception_ptr error) {
                             *answered = true;
                             ReportLoad("UserStoryLoadSpace", "Failed", buttonType, story, error, true);
                             RequestEnded();
                             ShowLoadFailure(error);
                         }),
                         _guard.Wrap([this, story, buttonType, answered] {
                             if (*answered) return;
                             // An answer without any card: the id names no space card.
                             RequestEnded();
                             ReportLoad("UserStoryLoadSpace", "Success Null", buttonType, story);
                             ShowNoResult();
                         })),
          _disposables);
}

// With two fetches pending, the first answer takes the count from 2 to 1 and the page stays; the
// second takes it to 0 and the page goes. The test for a positive count keeps it from falling
// below 0.
void UserStoryOptionsController::RequestEnded() {
    if (_pending > 0) --_pending;
    if (_pending == 0) _navigation->RemoveFromStack(_loadingPage);
}

// Shared by three cases: a story without a space, an answer with a null card, and an answer that
// completes without delivering one.
void UserStoryOptionsController::ShowNoResult() {
    native::Alert alert;
    alert.Title = AlertTerm("UserStory-LoadSpace-Failed-NoResult-Title");
    alert.Message = AlertTerm("UserStory-LoadSpace-Failed-NoResult-Body");
    alert.AddButton(native::AlertButtonRole::Positive, AlertTerm("UserStory-LoadSpace-Failed-Continue-Button"));
    native::Native::Alerts().Show(std::move(alert));
}

void UserStoryOptionsController::ShowLoadFailure(std::exception_ptr error) {
    auto statusParam = BackendUtility::CreateShortLivedLocalizationParamForHttpsStatusCode(error);
    native::Alert alert;
    // The word is the middle part of both terms, so a word "HttpError" would give
    // "UserStory-LoadSpace-Failed-HttpError-Title" and the matching "-Body".
    const std::string word = FailureKindWord(error);
    alert.Title = AlertTerm("UserStory-LoadSpace-Failed-" + word + "-Title");
    alert.Message = AlertTerm("UserStory-LoadSpace-Failed-" + word + "-Body");
    alert.AddButton(native::AlertButtonRole::Positive, AlertTerm("UserStory-LoadSpace-Failed-Continue-Button"));
    // The status parameter must last until the texts above are looked up; it is released before
    // the alert shows.
    statusParam->Dispose();
    native::Native::Alerts().Show(std::move(alert));
}

}  // namespace korvan
