/*
 * Plays the native services for tests: calls that show, open or change something are written as
 * text to one journal, so their order across services can be read from a single list. Alerts and
 * option sheets also keep a record per dialog, which is marked closed but not removed. A scripted
 * answer is taken from the queue when the dialog is shown and posted to the main thread, where it
 * goes through the same Answer as a test's own press. Dialogs are marked closed before their
 * callbacks run, so a callback may show the next one.
 */
#include "platform/native/fakes/FakeNative.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "platform/rx/FrameScheduler.h"
#include "platform/ui/RectTransform.h"

namespace korvan::native::fakes {

std::string_view ToString(AlertButtonRole role) {
    switch (role) {
        case AlertButtonRole::Negative: return "Negative";
        case AlertButtonRole::Neutral: return "Neutral";
        case AlertButtonRole::Positive: return "Positive";
    }
    // Reached only by a value outside the three named roles.
    return "?";
}

AlertId FakeAlerts::Show(Alert alert) {
    const AlertId id = nextId_++;
    std::string buttons;
    for (const auto& button : alert.Buttons)
        buttons += fmt::format("{}{}:{}", buttons.empty() ? "" : ", ", ToString(button.Role), button.Text);
    // Written before the alert is moved into its record. An alert with two buttons gives, for
    // example, "Alerts.Show(Leave? | Unsaved work | Negative:No, Positive:Yes)".
    journal_->push_back(fmt::format("Alerts.Show({} | {} | {})", alert.Title, alert.Message, buttons));
    shown_.push_back(Shown{id, std::move(alert), false, true});
    if (!script_.empty()) {
        // The choice is taken now and not when the post runs, which pairs choices with alerts in
        // the order shown. Posting lets the caller receive the id first. The fake must be owned by
        // a shared_ptr, or the weak pointer is empty and no answer comes.
        auto choice = script_.front();
        script_.pop_front();
        rx::MainThread().Post([weak = weak_from_this(), id, choice] {
            if (auto self = weak.lock()) self->Answer(id, choice);
        });
    }
    return id;
}

// A busy alert has no buttons and uses up no scripted choice, so Dismiss is the way to close it; a
// press on it throws.
AlertId FakeAlerts::ShowBusy(std::string title, std::string message) {
    const AlertId id = nextId_++;
    journal_->push_back(fmt::format("Alerts.ShowBusy({} | {})", title, message));
    Alert alert;
    alert.Title = std::move(title);
    alert.Message = std::move(message);
    shown_.push_back(Shown{id, std::move(alert), true, true});
    return id;
}

// Finds closed alerts too, so callers check Open. The pointer goes into shown_ and holds only
// until the next alert is added.
FakeAlerts::Shown* FakeAlerts::Find(AlertId id) {
    for (auto& shown : shown_)
        if (shown.Id == id) return &shown;
    return nullptr;
}

void FakeAlerts::Dismiss(AlertId id) {
    Shown* shown = Find(id);
    // An unknown or already closed id leaves no journal line and runs no callback.
    if (!shown || !shown->Open) return;
    journal_->push_back(fmt::format("Alerts.Dismiss({})", shown->Content.Title));
    shown->Open = false;
    // Called through a copy, since the callback may show an alert and so move the records in
    // memory.
    if (auto dismissed = shown->Content.Dismissed) dismissed();
}

int FakeAlerts::ShownCount() const {
    int count = 0;
    for (const auto& shown : shown_) count += shown.Open ? 1 : 0;
    return count;
}

const FakeAlerts::Shown& FakeAlerts::Top() const {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        if (it->Open) return *it;
    throw std::logic_error("no alert is open");
}

// Expects an id that Answer has already found open. Button and dismissed callback are copied
// because the action may show another alert, after which the pointer into shown_ is no longer
// valid. The alert already counts as closed while its action runs, and the dismissed callback
// comes after the action.
void FakeAlerts::PressButton(AlertId id, size_t index) {
    Shown* shown = Find(id);
    const auto button = shown->Content.Buttons.at(index);
    const auto dismissed = shown->Content.Dismissed;
    journal_->push_back(fmt::format("Alerts.Press({} | {})", shown->Content.Title, button.Text));
    shown->Open = false;
    if (button.Action) button.Action();
    if (dismissed) dismissed();
}

void FakeAlerts::Answer(AlertId id, const std::variant<AlertButtonRole, std::string>& choice) {
    Shown* shown = Find(id);
    if (!shown || !shown->Open) throw std::logic_error("the alert to answer is not open");
    const auto& buttons = shown->Content.Buttons;
    // The first match wins when two buttons share a role or a text.
    for (size_t i = 0; i < buttons.size(); ++i) {
        const bool match = std::holds_alternative<AlertButtonRole>(choice)
                               ? buttons[i].Role == std::get<AlertButtonRole>(choice)
                               : buttons[i].Text == std::get<std::string>(choice);
        if (match) return PressButton(id, i);
    }
    throw std::logic_error(fmt::format("alert \"{}\" has no such button", shown->Content.Title));
}

void FakeAlerts::Press(AlertButtonRole role) { Answer(Top().Id, role); }
void FakeAlerts::PressText(const std::string& text) { Answer(Top().Id, text); }

void FakeOptionSheets::Show(OptionSheet sheet, OptionSheetAnswer answer) {
    const uint64_t id = nextId_++;
    journal_->push_back(fmt::format("OptionSheets.Show({} | {})", sheet.Title, fmt::join(sheet.Entries, ", ")));
    shown_.push_back(Shown{id, std::move(sheet), true});
    // Kept by id apart from the visible record, until Answer takes it out.
    answers_[id] = std::move(answer);
    if (!script_.empty()) {
        auto choice = script_.front();
        script_.pop_front();
        rx::MainThread().Post([weak = weak_from_this(), id, choice] {
            if (auto self = weak.lock()) self->Answer(id, choice);
        });
    }
}

int FakeOptionSheets::ShownCount() const {
    int count = 0;
    for (const auto& shown : shown_) count += shown.Open ? 1 : 0;
    return count;
}

const FakeOptionSheets::Shown& FakeOptionSheets::Top() const {
    for (auto it = shown_.rbegin(); it != shown_.rend(); ++it)
        if (it->Open) return *it;
    throw std::logic_error("no option sheet is open");
}

// The choice is checked before anything changes, so a wrong index or text throws with the sheet
// still open and the journal untouched. No choice leaves chosen empty.
void FakeOptionSheets::Answer(uint64_t id, const Choice& choice) {
    auto shown = std::find_if(shown_.begin(), shown_.end(), [id](const Shown& s) { return s.Id == id; });
    if (shown == shown_.end() || !shown->Open) throw std::logic_error("the option sheet to answer is not open");
    const auto& entries = shown->Sheet.Entries;
    std::optional<int> chosen;
    if (const int* index = std::get_if<int>(&choice)) {
        if (*index < 0 || *index >= static_cast<int>(entries.size()))
            throw std::logic_error(fmt::format("option sheet \"{}\" has no entry {}", shown->Sheet.Title, *index));
        chosen = *index;
    } else if (const std::string* text = std::get_if<std::string>(&choice)) {
        auto found = std::find(entries.begin(), entries.end(), *text);
        if (found == entries.end())
            throw std::logic_error(fmt::format("option sheet \"{}\" has no entry \"{}\"", shown->Sheet.Title, *text));
        // With the entries Camera, Gallery and Cancel, the text Gallery gives index 1. Of equal
        // texts the first is chosen.
        chosen = static_cast<int>(found - entries.begin());
    }
    journal_->push_back(chosen ? fmt::format("OptionSheets.Choose({} | {})", shown->Sheet.Title, entries[*chosen])
                               : fmt::format("OptionSheets.CloseWithoutChoice({})", shown->Sheet.Title));
    shown->Open = false;
    // Taken out of the map before the call, since the answer may show another sheet and add its
    // own entry.
    auto answer = std::move(answers_[id]);
    answers_.erase(id);
    if (answer) answer(chosen);
}

void FakeOptionSheets::Choose(int index) { Answer(Top().Id, index); }
void FakeOptionSheets::ChooseText(const std::string& text) { Answer(Top().Id, text); }
void FakeOptionSheets::CloseWithoutChoice() { Answer(Top().Id, std::monostate{}); }

// Like the other setters here, records the call even when the value stays the same, then lets the
// desktop bar keep it.
void FakeStatusBar::SetVisible(bool visible) {
    journal_->push_back(fmt::format("StatusBar.SetVisible({})", visible));
    DesktopStatusBar::SetVisible(visible);
}
void FakeStatusBar::SetTranslucent(bool translucent) {
    journal_->push_back(fmt::format("StatusBar.SetTranslucent({})", translucent));
    DesktopStatusBar::SetTranslucent(translucent);
}
void FakeStatusBar::SetDarkForeground(bool dark) {
    journal_->push_back(fmt::format("StatusBar.SetDarkForeground({})", dark));
    DesktopStatusBar::SetDarkForeground(dark);
}
void FakeStatusBar::SetLowProfile(bool lowProfile) {
    journal_->push_back(fmt::format("StatusBar.SetLowProfile({})", lowProfile));
    DesktopStatusBar::SetLowProfile(lowProfile);
}
void FakeStatusBar::SetIosStyle(int style) {
    journal_->push_back(fmt::format("StatusBar.SetIosStyle({})", style));
    DesktopStatusBar::SetIosStyle(style);
}
void FakeStatusBar::SetIosAnimation(int animation) {
    journal_->push_back(fmt::format("StatusBar.SetIosAnimation({})", animation));
    DesktopStatusBar::SetIosAnimation(animation);
}
void FakeStatusBar::SetFullScreen(bool fullScreen) {
    journal_->push_back(fmt::format("StatusBar.SetFullScreen({})", fullScreen));
    DesktopStatusBar::SetFullScreen(fullScreen);
}

bool FakeUrlOpener::OpenUrl(const std::string& url) {
    journal_->push_back(fmt::format("Urls.OpenUrl({})", url));
    // A refused address is in the journal but not in Opened().
    if (!IsWebUrl(url)) return false;
    opened_.push_back(url);
    return true;
}
void FakeUrlOpener::OpenStore() { journal_->push_back("Urls.OpenStore()"); }
void FakeUrlOpener::OpenAppSettings() { journal_->push_back("Urls.OpenAppSettings()"); }

void FakeClipboard::SetText(const std::string& text) {
    journal_->push_back(fmt::format("Clipboard.SetText({})", text));
    text_ = text;
}

void FakeShareSheet::Share(const ShareContent& content) {
    journal_->push_back(fmt::format("Share.Share({} | {} | {})", content.Title, content.Text, fmt::join(content.Files, ", ")));
    shared_.push_back(content);
}

// The name tells apart views that write to the same journal, as in "WebView[help].Show()".
void FakeWebView::Record(const std::string& call) { journal_->push_back(fmt::format("WebView[{}].{}", name_, call)); }

void FakeWebView::Load(const std::string& uri) {
    Record(fmt::format("Load({})", uri));
    // Other addresses are recorded but add no step to go back to.
    if (IsWebUrl(uri)) history_.push_back(uri);
}
void FakeWebView::Show() {
    Record("Show()");
    visible_ = true;
}
void FakeWebView::Hide() {
    Record("Hide()");
    visible_ = false;
}
void FakeWebView::Stop() { Record("Stop()"); }
void FakeWebView::GoBack() {
    Record("GoBack()");
    // The first address stays, in step with CanGoBack: from two addresses one call leaves one, and
    // a further call changes nothing but the journal.
    if (history_.size() > 1) history_.pop_back();
}
void FakeWebView::SetImmersiveModeEnabled(bool enabled) {
    Record(fmt::format("SetImmersiveModeEnabled({})", enabled));
    immersive_ = enabled;
}
void FakeWebView::SetFrame(const Rect& frame) {
    Record(fmt::format("SetFrame({}, {}, {}, {})", frame.x, frame.y, frame.width, frame.height));
    frame_ = frame;
}
void FakeWebView::SetReferenceRectTransform(engine::Ref<ui::RectTransform> rect) {
    // An empty reference is allowed and recorded as "none".
    Record(fmt::format("SetReferenceRectTransform({})", rect ? rect->GetGameObject().Name() : "none"));
    reference_ = rect;
}
void FakeWebView::Destroy() {
    Record("Destroy()");
    destroyed_ = true;
    visible_ = false;
}

std::shared_ptr<IWebView> FakeWebViews::Create(const std::string& name) {
    journal_->push_back(fmt::format("WebViews.Create({})", name));
    // The caller and created_ share the same view, so a test can still inspect it after the caller
    // has let go.
    auto view = std::make_shared<FakeWebView>(journal_, name);
    created_.push_back(view);
    return view;
}

DevicePermissionStatus FakeDevicePermissions::Status(Kind kind) { return statuses_[Index(kind)]; }

void FakeDevicePermissions::Request(Kind kind, PermissionCallback callback) {
    // The order must match Kind, whose value is the index: Photos is 1 and gives
    // "Permissions.RequestPhotosAccess()".
    static const char* const names[] = {"Camera", "Photos", "Microphone", "Notifications"};
    journal_->push_back(fmt::format("Permissions.Request{}Access()", names[Index(kind)]));
    // A set answer is not used up, so it serves later requests as well.
    const auto answer = answers_[Index(kind)].value_or(Status(kind));
    // Changes at once, even when the callback is deferred or empty.
    statuses_[Index(kind)] = answer;
    if (!callback) return;
    if (deferred_[Index(kind)])
        rx::MainThread().Post([callback, answer] { callback(answer); });
    else
        callback(answer);
}

void FakeDevicePermissions::OpenDeviceSettings() { journal_->push_back("Permissions.OpenDeviceSettings()"); }

// The members are built before this body runs, the journal first because the fakes are constructed
// with it.
FakeNative::FakeNative() {
    Native::SetAlerts(alerts);
    Native::SetOptionSheets(optionSheets);
    Native::SetStatusBar(statusBar);
    Native::SetUrls(urls);
    Native::SetClipboard(clipboard);
    Native::SetShare(share);
    Native::SetWebViews(webViews);
    Native::SetPermissions(permissions);
}

// Must clear the same services the constructor sets, or a fake would stay in place after the test.
FakeNative::~FakeNative() {
    Native::SetAlerts(nullptr);
    Native::SetOptionSheets(nullptr);
    Native::SetStatusBar(nullptr);
    Native::SetUrls(nullptr);
    Native::SetClipboard(nullptr);
    Native::SetShare(nullptr);
    Native::SetWebViews(nullptr);
    Native::SetPermissions(nullptr);
}

}  // namespace korvan::native::fakes
