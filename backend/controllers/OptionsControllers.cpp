/*
 * Opens the options sheets for spaces, users and companies. Each controller's Show takes the item
 * its app command carries, prefers the stored record of the same id, compares the item with the
 * logged-in user and fills a MenuBuilder with the entries that apply. The builder turns them into
 * guarded callbacks and hands them to the native dialog. These callbacks hold shared pointers to
 * the item and the services rather than the controller, because they run long after Show has
 * returned. Dispose ends both the guard around the callbacks and the command subscription.
 */
#include "backend/controllers/OptionsControllers.h"

#include <optional>

#include "backend/records/MySpaceCardResponse.h"
#include "backend/seams/ShortLivedLocalizationParam.h"
#include "platform/native/OptionsDialog.h"

namespace korvan {
namespace {

// Adds entries that report their analytics event with the menu's "Button" value and the item
// parameter before running their action.
class MenuBuilder {
public:
    MenuBuilder(std::shared_ptr<app::IAnalyticsReporter> analytics, std::string menuName,
                app::AnalyticsParameter itemParameter, const CallbackGuard& guard)
        : analytics_(std::move(analytics)),
          menuName_(std::move(menuName)),
          item_(std::move(itemParameter)),
          guard_(guard) {}

    // The label is translated here, while the event and action wait for the tap. The closure
    // copies the analytics, menu name and item because the builder is a local of Show and is gone
    // by then. Sharing a space, for example, reports "ShareSpaceButton" with "Button" =
    // "SpaceOptions" and the space's parameter, then executes the share command.
    void Add(const char* term, std::string event, std::function<void()> action) {
        items_.Add(AlertTerm(term), guard_.Wrap([analytics = analytics_, menu = menuName_, item = item_,
                                                 event = std::move(event), action = std::move(action)] {
            analytics->ReportEvent(event, {app::AnalyticsParameter::FromString("Button", menu), item});
            action();
        }));
    }

    // The menu event with "Event" = `step` and the item parameter.
    void Report(const std::string& step) const {
        analytics_->ReportEvent(menuName_, {app::AnalyticsParameter::FromEvent(step), item_});
    }

    // Entries and anchor must be on the dialog before it is shown, so dialog.Show() comes last and
    // Add calls made after this have no effect on the sheet.
    void Show(native::OptionsDialog& dialog) const {
        items_.ApplyTo(dialog);
        AnchorAtSelectedElement(dialog);
        dialog.Show();
    }

    // Cancelling is reported under the menu's own event, in the same form as Report("Show"). The
    // closure copies the fields instead of calling Report, since the builder no longer exists when
    // the user cancels.
    native::OptionsDialog::Action CancelAction() const {
        return guard_.Wrap([analytics = analytics_, menu = menuName_, item = item_] {
            analytics->ReportEvent(menu, {app::AnalyticsParameter::FromEvent("Cancel"), item});
        });
    }

private:
    std::shared_ptr<app::IAnalyticsReporter> analytics_;
    std::string menuName_;
    app::AnalyticsParameter item_;
    // A reference to the controller's member, so a builder must not outlive its controller; as a
    // local of Show it does not.
    const CallbackGuard& guard_;
    OptionsMenuItems items_;
};

}  // namespace

// ---- Spaces

SpaceOptionsController::SpaceOptionsController(std::shared_ptr<AppCommands> appCommands,
                                               std::shared_ptr<FeedCardsRepository> cardsRepo,
                                               std::shared_ptr<CompanyPageRepository> companyRepo,
                                               std::shared_ptr<SpaceLikesController> likes,
                                               std::shared_ptr<SpaceBookmarksController> bookmarks,
                                               std::shared_ptr<ISpaceDownloadStatus> downloads,
                                               std::shared_ptr<CompanySubscribeController> companySubscriptions,
                                               std::shared_ptr<app::IAnalyticsReporter> analytics,
                                               std::shared_ptr<AppBackendUserModel> backendUser)
    : _appCommands(std::move(appCommands)),
      _cardsRepo(std::move(cardsRepo)),
      _companyRepo(std::move(companyRepo)),
      _likes(std::move(likes)),
      _bookmarks(std::move(bookmarks)),
      _downloads(std::move(downloads)),
      _companySubscriptions(std::move(companySubscriptions)),
      _analytics(std::move(analytics)),
      _backendUser(std::move(backendUser)) {}

// Runs Dispose even if the owner already did, so Dispose has to bear a second call.
SpaceOptionsController::~SpaceOptionsController() { Dispose(); }

void SpaceOptionsController::Initialize() {
    // The handler captures a bare this, which is why the subscription must end before the
    // controller's members are destroyed.
    AddTo(_appCommands->OpenSpaceOptions.Subscribe([this](const Card& card) { Show(card); }), _disposables);
}

void SpaceOptionsController::Dispose() {
    // The guard covers the callbacks of a sheet that may still be open, the disposables cover the
    // command; ending only one would leave the other able to reach in.
    _guard.End();
    _disposables.Dispose();
}

void SpaceOptionsController::Show(const Card& given) {
    // A null card or one without an id opens nothing and reports nothing.
    if (!given || given->Uuid().IsEmpty()) return;
    // Told by the card the command carries: the stored card of the same space may be a plain one.
    const bool own = std::dynamic_pointer_cast<MySpaceCardResponse>(given) != nullptr;
    Card card = given;
    // The relation controllers write likes and bookmarks to this repository, so the stored card
    // decides between the add and remove entries below. Without a stored card the given one
    // serves.
    if (Card stored; _cardsRepo->TryGet(given->Uuid(), stored)) card = stored;
    const Guid myCompany = OwnCompanyOf(*_backendUser);
    // The empty check matters: a user without a company has an empty id, which would otherwise
    // equal the empty id of a space's company and hide report and block.
    const bool ownCompanySpace = card->Company() && !myCompany.IsEmpty() && card->Company()->Uuid() == myCompany;

    // Built after the stored card was chosen, so the events describe the same card that the
    // entries act on.
    MenuBuilder menu(_analytics, "SpaceOptions", app::AnalyticsParameter::FromSpaceCard(card), _guard);
    menu.Report("Show");
    native::OptionsDialog dialog;
    dialog.SetTitle(card->Title)
        .SetiOSMessage(AlertTerm("Space-Options-Message"))
        .SetCancelButton(AlertTerm("Space-Options-Cancel-Button"), menu.CancelAction());

    // A local copy for the closures to capture; capturing the member would capture this instead.
    auto commands = _appCommands;
    if (own) {
        menu.Add("Space-Options-Option-Edit", "EditSpaceButton",
                 [commands, card] { commands->StartAREditor.Execute(app::StartViewerParams(card)); });
        menu.Add("Space-Options-Option-Heatmaps", "HeatmapsButton",
                 [commands, card] { commands->StartARHeatmaps.Execute(app::StartViewerParams(card)); });
    }
    auto bookmarks = _bookmarks;
    // Both branches run the same toggle; only the label and the event differ, following the state
    // at the moment of opening.
    if (card->IsBookmarked)
        menu.Add("Space-Options-Option-Bookmark-Remove", "RemoveBookmarkButton", [bookmarks, card] { bookmarks->ToggleState(card); });
    else
        menu.Add("Space-Options-Option-Bookmark-Add", "AddBookmarkButton", [bookmarks, card] { bookmarks->ToggleState(card); });
    if (!own) {
        auto likes = _likes;
        if (card->IsLiked)
            menu.Add("Space-Options-Option-Like-Remove", "LikeRemoveButton", [likes, card] { likes->ToggleState(card); });
        else
            menu.Add("Space-Options-Option-Like-Add", "LikeButton", [likes, card] { likes->ToggleState(card); });
        std::shared_ptr<CompanyPageResponse> company;
        // The subscription state is known only from the company's stored page. If the space has no
        // company, the id is empty or the page is not stored, the sheet leaves the entry out.
        if (card->Company() && !card->Company()->Uuid().IsEmpty() &&
            _companyRepo->TryGet(card->Company()->Uuid(), company)) {
            auto subscriptions = _companySubscriptions;
            if (company->IsSubscribed())
                menu.Add("Space-Options-Option-Company-Unsubscribe", "CompanyUnsubscribeButton",
                         [subscriptions, company] { subscriptions->ToggleState(company); });
            else
                menu.Add("Space-Options-Option-Company-Subscribe", "CompanySubscribeButton",
                         [subscriptions, company] { subscriptions->ToggleState(company); });
        }
    }
    // Stays empty without the downloads subsystem or when no state is known for the space, and
    // then the sheet offers to start a download.
    std::optional<DownloadState> download;
    if (_downloads) download = _downloads->TryGetDownloadState(card->Uuid());
    // Relies on the order of the enumeration: states after Pending lead to the download's own
    // options, while Pending itself and those before it still offer the start. A new DownloadState
    // value must be placed with this in mind.
    if (download && *download > DownloadState::Pending)
        menu.Add("Space-Options-Option-Download-Options", "DownloadOptionsButton",
                 [commands, card] { commands->OpenDownloadedSpaceOptions.Execute(card); });
    else
        menu.Add("Space-Options-Option-Download-Start", "DownloadStartButton",
                 [commands, card] { commands->DownloadSpace.Execute(card); });
    // A colleague's space is not an own card but belongs to the same company, so it keeps the like
    // entry above and loses only these two.
    if (!own && !ownCompanySpace) {
        menu.Add("Space-Options-Option-Flag", "FlagSpaceButton", [commands, card] { commands->FlagSpace->Execute(card); });
        menu.Add("Space-Options-Option-Block", "BlockSpaceButton", [commands, card] { commands->BlockSpace.Execute(card); });
    }
    // Added without a condition, so with one bookmark and one download entry a sheet has at least
    // three.
    menu.Add("Space-Options-Option-Share", "ShareSpaceButton", [commands, card] { commands->ShareSpace.Execute(card); });
    menu.Show(dialog);
}

// ---- Users

UserOptionsController::UserOptionsController(std::shared_ptr<AppCommands> appCommands,
                                             std::shared_ptr<UserSubscribeController> subscribe,
                                             std::shared_ptr<app::IAnalyticsReporter> analytics,
                                             std::shared_ptr<AppBackendUserModel> backendUser,
                                             std::shared_ptr<UserDetailPageRepository> pageRepo)
    : _appCommands(std::move(appCommands)),
      _subscribe(std::move(subscribe)),
      _analytics(std::move(analytics)),
      _backendUser(std::move(backendUser)),
      _pageRepo(std::move(pageRepo)) {}

UserOptionsController::~UserOptionsController() { Dispose(); }

void UserOptionsController::Initialize() {
    AddTo(_appCommands->OpenUserOptions.Subscribe([this](const Page& page) { Show(page); }), _disposables);
}

void UserOptionsController::Dispose() {
    _guard.End();
    _disposables.Dispose();
}

void UserOptionsController::Show(const Page& given) {
    // The user is checked too, since title, analytics and most entries are taken from it rather
    // than from the page.
    if (!given || !given->User || given->Uuid().IsEmpty()) return;
    Page page = given;
    // A stored page without a user is passed over in favour of the given one, whose user was
    // checked above; the next line relies on this.
    if (Page stored; _pageRepo->TryGet(given->Uuid(), stored) && stored->User) page = stored;
    auto user = page->User;
    const bool own = user->Uuid() == _backendUser->UserId.Value();

    MenuBuilder menu(_analytics, "UserOptions", app::AnalyticsParameter::FromUser(user), _guard);
    menu.Report("Show");
    native::OptionsDialog dialog;
    {
        // The parameter exists only until the end of this block, so a text that uses "username"
        // must be translated inside it. The entry labels are translated later, without it.
        app::ShortLivedLocalizationParam userName("username", user->Name);
        dialog.SetTitle(user->Name)
            .SetiOSMessage(AlertTerm("User-Options-Message"))
            .SetCancelButton(AlertTerm("User-Options-Cancel-Button"), menu.CancelAction());
    }

    auto commands = _appCommands;
    if (!own) {
        auto subscribe = _subscribe;
        // The toggle takes the page, which carries IsSubscribed, while share, report and block
        // take the user.
        if (page->IsSubscribed)
            menu.Add("User-Options-Option-Unsubscribe", "UserUnsubscribeButton", [subscribe, page] { subscribe->ToggleState(page); });
        else
            menu.Add("User-Options-Option-Subscribe", "UserSubscribeButton", [subscribe, page] { subscribe->ToggleState(page); });
    }
    menu.Add("User-Options-Option-Share", "UserShareButton", [commands, user] { commands->ShareUser.Execute(user); });
    // A second test of the same condition keeps the order subscribe, share, report, block for
    // other users.
    if (!own) {
        menu.Add("User-Options-Option-Flag", "UserFlagButton", [commands, user] { commands->FlagUser->Execute(user); });
        menu.Add("User-Options-Option-Block", "UserBlockButton", [commands, user] { commands->BlockUser.Execute(user); });
    }
    menu.Show(dialog);
}

// ---- Companies

CompanyOptionsController::CompanyOptionsController(std::shared_ptr<AppCommands> appCommands,
                                                   std::shared_ptr<CompanyPageRepository> companyRepo,
                                                   std::shared_ptr<CompanySubscribeController> companySubscriptions,
                                                   std::shared_ptr<app::IAnalyticsReporter> analytics,
                                                   std::shared_ptr<AppBackendUserModel> backendUser)
    : _appCommands(std::move(appCommands)),
      _companyRepo(std::move(companyRepo)),
      _companySubscriptions(std::move(companySubscriptions)),
      _analytics(std::move(analytics)),
      _backendUser(std::move(backendUser)) {}

CompanyOptionsController::~CompanyOptionsController() { Dispose(); }

void CompanyOptionsController::Initialize() {
    AddTo(_appCommands->OpenCompanyOptions.Subscribe([this](const Info& info) { Show(info); }), _disposables);
}

void CompanyOptionsController::Dispose() {
    _guard.End();
    _disposables.Dispose();
}

void CompanyOptionsController::Show(const Info& given) {
    if (!given || given->Uuid().IsEmpty()) return;
    Info info = given;
    std::shared_ptr<CompanyPageResponse> page;
    // The page is also kept apart from info: info always names a company to report or block, while
    // a null page means that nothing is known about subscription or sharing.
    if (_companyRepo->TryGet(given->Uuid(), page)) info = page;
    const Guid myCompany = OwnCompanyOf(*_backendUser);
    // An empty company id counts as having no company, so the sheet is then treated as that of
    // another company.
    const bool own = !myCompany.IsEmpty() && info->Uuid() == myCompany;

    MenuBuilder menu(_analytics, "CompanyOptions", app::AnalyticsParameter::FromCompany(info), _guard);
    menu.Report("Show");
    native::OptionsDialog dialog;
    dialog.SetTitle(info->Name())
        .SetiOSMessage(AlertTerm("Company-Options-Message"))
        .SetCancelButton(AlertTerm("Company-Options-Cancel-Button"), menu.CancelAction());

    auto commands = _appCommands;
    // Depends on the page alone, so the user's own company can be subscribed to as well.
    if (page) {
        auto subscriptions = _companySubscriptions;
        if (page->IsSubscribed())
            menu.Add("Company-Options-Option-Unsubscribe", "CompanyUnsubscribeButton",
                     [subscriptions, page] { subscriptions->ToggleState(page); });
        else
            menu.Add("Company-Options-Option-Subscribe", "CompanySubscribeButton",
                     [subscriptions, page] { subscriptions->ToggleState(page); });
        // A page without a share address gets no share entry.
        if (!page->ShareUrl.empty())
            menu.Add("Company-Options-Option-Share", "ShareCompanyButton", [commands, page] { commands->ShareCompany.Execute(page); });
    }
    if (!own) {
        menu.Add("Company-Options-Option-Flag", "FlagCompanyButton", [commands, info] { commands->FlagCompany->Execute(info); });
        menu.Add("Company-Options-Option-Block", "BlockCompanyButton", [commands, info] { commands->BlockCompany.Execute(info); });
    }
    menu.Show(dialog);
}

}  // namespace korvan
