/*
 * Turns share commands into the platform's share sheet, analytics events and a backend count.
 * AppShareController subscribes to each command in Initialize; its handlers build a title and
 * text, and some of them refuse the share or attach a file, before ShowSheet opens the sheet. Most
 * commands have a second subscription that only reports the event, independently of what the
 * handler decided. AppUserStorySharedController listens to the same story command and tells the
 * backend about the share.
 */
#include "app/sharing/AppShareController.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "app/l10n/LocalizationUtils.h"
#include "app/links/DeepLinkUtility.h"
#include "backend/seams/ShortLivedLocalizationParam.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/native/Native.h"

namespace korvan::app {
namespace {

using SpaceCard = AppCommands::SpaceCard;
using UserStoryCard = AppCommands::UserStoryCard;
using UserProfile = AppCommands::UserProfile;

std::string Term(std::string_view term) { return LocalizationUtils::LocalizeTermForAlert(term); }

bool IsIPhone() { return engine::Application::Platform() == engine::RuntimePlatform::IPhonePlayer; }

// False for an empty path, a folder or a file that cannot be examined; the error_code overload
// keeps file system errors from being thrown.
bool FileExists(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_regular_file(path, error);
}

void ShowSheet(std::string title, std::string text, std::vector<std::string> files = {}) {
    native::ShareContent content;
    content.Title = std::move(title);
    content.Text = std::move(text);
    content.Files = std::move(files);
    native::Native::Share().Share(content);
}

void ShowBlocked(std::string_view header, std::string_view description, std::string_view button) {
    native::Alert alert;
    alert.Title = Term(header);
    alert.Message = Term(description);
    alert.AddButton(native::AlertButtonRole::Positive, Term(button));
    native::Native::Alerts().Show(std::move(alert));
}

// A card without a privacy mode counts as not private, so its share goes ahead.
template <class Mode>
bool IsPrivate(const std::optional<Mode>& mode) {
    return mode && *mode == Mode::Private;
}

}  // namespace

AppShareController::AppShareController(std::shared_ptr<AppCommands> appCommands,
                                       std::shared_ptr<AppNavigation> appNavigation,
                                       std::shared_ptr<IAnalyticsReporter> analytics)
    : appCommands_(std::move(appCommands)), appNavigation_(std::move(appNavigation)), analytics_(std::move(analytics)) {}

// The title stands in for a missing share text: an empty ShareText with the title "Loft" gives
// "Loft", a line break and the link.
std::string AppShareController::SpaceShareText(const SpaceCardResponse& card) {
    return (card.ShareText.empty() ? card.Title : card.ShareText) + "\n" + card.ShareUrl;
}

// Without a message the text is the link alone, with no empty line before it.
std::string AppShareController::UserStoryShareText(const UserStoryCardResponse& card) {
    return card.Message.empty() ? card.ShareUrl : card.Message + "\n" + card.ShareUrl;
}

void AppShareController::Initialize() {
    auto& c = *appCommands_;
    disposables_.Add(c.ShareText.Subscribe([](const std::string& text) { ShowSheet({}, text); }));
    disposables_.Add(c.ShareSpaceMedia.Subscribe([this](const std::pair<SpaceCard, std::string>& media) {
        if (IsDeepLinkedSpacePageOpen()) return;
        // A null card does not stop the share: the media file goes out with an empty text.
        OnShareFile(Term("Space-Share-Prompt-Header"), media.first ? SpaceShareText(*media.first) : std::string(),
                    media.second);
    }));
    disposables_.Add(c.ShareSpace.Subscribe([this](const SpaceCard& card) {
        if (card) OnShareSpace(*card);
    }));
    // Reports the request, not the outcome: the event is also sent when OnShareSpace shows the
    // private alert or returns because of a deep-linked page.
    disposables_.Add(c.ShareSpace.Subscribe([this](const SpaceCard& card) {
        if (card) Report("ShareSpace", AnalyticsParameter::FromSpaceCard(card));
    }));
    disposables_.Add(c.ShareCompany.Subscribe([this](const std::shared_ptr<CompanyPageResponse>& company) {
        if (company) OnShareCompany(*company);
    }));
    disposables_.Add(c.ShareCompany.Subscribe([this](const std::shared_ptr<CompanyPageResponse>& company) {
        if (company) Report("ShareCompany", AnalyticsParameter::FromCompany(company));
    }));
    disposables_.Add(c.ShareUserStoryMedia.Subscribe([this](const std::pair<std::string, std::string>& media) {
        // This pair holds the file path first and the text second, so the two are swapped to fit
        // OnShareFile.
        OnShareFile(Term("UserStory-Share-Prompt-Header"), media.second, media.first);
    }));
    disposables_.Add(c.ShareUserStory.Subscribe([this](const UserStoryCard& card) {
        if (card) OnShareUserStory(*card);
    }));
    disposables_.Add(c.ShareUserStory.Subscribe([this](const UserStoryCard& card) {
        if (card) Report("ShareUserStory", AnalyticsParameter::FromUserStory(card));
    }));
    disposables_.Add(c.ShareUser.Subscribe([this](const UserProfile& user) {
        if (user) OnShareUser(*user);
    }));
    disposables_.Add(c.ShareUser.Subscribe([this](const UserProfile& user) {
        if (user) Report("ShareUser", AnalyticsParameter::FromUser(user));
    }));
    disposables_.Add(c.ShareNetworkGroup.Subscribe([this](const ShareNetworkGroupParams& params) {
        OnShareNetworkGroup(params);
    }));
    disposables_.Add(c.ShareNetworkGroup.Subscribe([this](const ShareNetworkGroupParams& params) {
        Report("ShareNetworking", AnalyticsParameter::FromSpaceCard(params.SpaceCard));
    }));
    disposables_.Add(c.ShareSpaceNotebook.Subscribe([this](const ShareSpaceNotebookParams& params) {
        OnShareSpaceNotebook(params);
    }));
    disposables_.Add(c.ShareSpaceNotebook.Subscribe([this](const ShareSpaceNotebookParams& params) {
        Report("ShareSpaceNotebook", AnalyticsParameter::FromSpaceCard(params.SpaceCard));
    }));
}

// Looks through the whole stack and not just its top, so a deep-linked space page still counts
// when other pages cover it. Null entries are skipped.
bool AppShareController::IsDeepLinkedSpacePageOpen() const {
    for (const auto& page : appNavigation_->PageStack())
        if (page && page->Page() == AppPages::DeepLinkedSpaceDetail) return true;
    return false;
}

void AppShareController::OnShareSpace(const SpaceCardResponse& card) {
    // Comes before the privacy check, so a private space shows no alert either while such a page
    // is open.
    if (IsDeepLinkedSpacePageOpen()) return;
    if (IsPrivate(card.PrivacyMode)) {
        ShowBlocked("Space-Share-Blocked-Private-Header", "Space-Share-Blocked-Private-Description",
                    "Space-Share-Blocked-Private-Continue-Button");
        return;
    }
    ShowSheet(Term("Space-Share-Prompt-Header"), SpaceShareText(card));
}

void AppShareController::OnShareFile(const std::string& title, const std::string& text, const std::string& filePath) {
    const bool exists = FileExists(filePath);
    // An empty path means that no file was meant and is not logged; only a path that leads to no
    // file is.
    if (!exists && !filePath.empty()) Log::Warning("Sharing without the file \"{}\": it does not exist", filePath);
    if (IsIPhone()) {
        // The iPhone's sheet drops the text of a share that carries a file: the file goes alone.
        if (exists)
            ShowSheet(title, {}, {filePath});
        else
            ShowSheet(title, text);
        return;
    }
    ShowSheet(title, text, exists ? std::vector<std::string>{filePath} : std::vector<std::string>{});
}

void AppShareController::OnShareCompany(const CompanyPageResponse& company) {
    // No link, no sheet. The ShareCompany event is still reported, since its subscription checks
    // only for a null company.
    if (company.ShareUrl.empty()) return;
    ShowSheet(Term("Company-Share-Prompt-Header"), company.Name() + "\n" + company.ShareUrl);
}

void AppShareController::OnShareUser(const UserProfileResponse& user) {
    if (user.ShareUrl.empty()) return;
    ShowSheet(Term("User-Share-Prompt-Header"), user.Name + "\n" + user.ShareUrl);
}

void AppShareController::OnShareUserStory(const UserStoryCardResponse& card) {
    // Precedes the privacy check: a private story without a link does nothing at all, while one
    // with a link shows the alert.
    if (card.ShareUrl.empty()) return;
    if (IsPrivate(card.PrivacyMode)) {
        ShowBlocked("UserStory-Share-Blocked-Private-Title", "UserStory-Share-Blocked-Private-Body",
                    "UserStory-Share-Blocked-Private-Continue-Button");
        return;
    }
    ShowSheet(Term("UserStory-Share-Prompt-Header"), UserStoryShareText(card));
}

// Shares an invitation to a network group, as an image with text where the image file exists and
// as a link text otherwise. The space card and the group name are required, and a missing one
// throws before any sheet opens.
void AppShareController::OnShareNetworkGroup(const ShareNetworkGroupParams& params) {
    if (!params.SpaceCard) throw std::logic_error("ShareNetworkGroupParams.SpaceCard cannot be null");
    if (params.GroupName.empty()) throw std::logic_error("ShareNetworkGroupParams.GroupName cannot be null or empty");
    const bool withImage = FileExists(params.FilePath);
    std::string text;
    // On the iPhone an image goes out without text, as in OnShareFile, so the text and its link
    // are not built. The other three combinations of platform and image all get a text.
    if (!(IsIPhone() && withImage)) {
        // Both parameters are named locals so that they are still alive when Term builds the text
        // below; they end with this block.
        ShortLivedLocalizationParam spaceTitle("spacetitle", params.SpaceCard->Title);
        ShortLivedLocalizationParam shareLink(
            "sharelink", DeepLinkUtility::CreateJoinNetworkGroupShareLink(*params.SpaceCard, params.GroupName));
        // The choice follows the file found on disk, not the path given: a path to a missing image
        // yields the link wording and no attachment.
        text = Term(withImage ? "Networking-Share-QRCode-ShareText" : "Networking-Share-Link-ShareText");
    }
    ShowSheet(Term("Networking-Share-Prompt-Header"), std::move(text),
              withImage ? std::vector<std::string>{params.FilePath} : std::vector<std::string>{});
}

void AppShareController::OnShareSpaceNotebook(const ShareSpaceNotebookParams& params) {
    if (!params.SpaceCard) throw std::logic_error("ShareSpaceNotebookParams.SpaceCard cannot be null");
    if (!params.SpaceNotebook) throw std::logic_error("ShareSpaceNotebookParams.SpaceNotebook cannot be null or empty");
    std::string text;
    {
        // The three parameters must outlive the call to Term. The inner block ends them before the
        // sheet's title is localized, while the finished text is kept outside it.
        ShortLivedLocalizationParam notesTitle("notestitle", params.SpaceNotebook->Name);
        ShortLivedLocalizationParam spaceTitle("spacetitle", params.SpaceCard->Title);
        ShortLivedLocalizationParam shareLink(
            "sharelink", DeepLinkUtility::CreateSpaceNotebookShareLink(*params.SpaceCard, *params.SpaceNotebook));
        text = Term("SpaceNotes-ShareLink-ShareText");
    }
    ShowSheet(Term("SpaceNotes-ShareLink-Title"), std::move(text));
}

// Wraps the single parameter in the list that ReportEvent takes; the subscriptions in Initialize
// all report through here.
void AppShareController::Report(const std::string& event, AnalyticsParameter parameter) {
    analytics_->ReportEvent(event, {std::move(parameter)});
}

// Tells the backend of each story share that carries a usable id. It listens to the command
// directly, so a share that AppShareController blocks as private, or drops for want of a link, is
// reported too.
void AppUserStorySharedController::Initialize() {
    disposables_->Add(appCommands_->ShareUserStory.Subscribe([this](const AppCommands::UserStoryCard& card) {
        // A story without an id cannot be named to the backend, so it is left out.
        if (!card || card->Uuid() == Guid::Empty()) return;
        // Copied out so that the error callback, which may run after the card is gone, has its own
        // value.
        const Guid uuid = card->Uuid();
        // Only counted by the backend: a failure is dropped, never shown or retried.
        disposables_->Add(backendService_->AddUserStoryShared(uuid).Subscribe(nullptr, [uuid](std::exception_ptr error) {
            Log::Debug("share of user story {} not reported: {}", uuid.ToString(), Log::Describe(error));
        }));
    }));
}

}  // namespace korvan::app
