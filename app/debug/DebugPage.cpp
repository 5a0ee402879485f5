/*
 * Shows the debug console's records a page at a time, with a detail view for a single record. When
 * navigation puts the debug page on top, DebugPageView takes a snapshot of the console's list,
 * fills a set of reusable rows and activates itself; its two paging buttons move through that same
 * snapshot. A click on a row hands the record to DebugPageLogView, which swaps canvases and
 * registers a back command that closes it again. A separate button asks for the page through the
 * app commands after a run of taps.
 */
#include "app/debug/DebugPage.h"

#include <ctime>

#include <fmt/format.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/native/Native.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/Operators.h"
#include "platform/rx/TimeOperators.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace korvan::app {

namespace {

template <class T>
T* As(const engine::Ref<engine::Component>& ref) {
    // The cast gives null for a null pointer and for a component of another type, so one test
    // covers a missing widget and a wrong one.
    return dynamic_cast<T*>(ref.Get());
}

std::tm LocalTime(std::chrono::system_clock::time_point time) {
    const std::time_t t = std::chrono::system_clock::to_time_t(time);
    std::tm local{};
    // localtime_r fills the caller's struct, where localtime would use a shared static one.
    localtime_r(&t, &local);
    return local;
}

std::string Format(const char* pattern, const std::tm& tm) {
    char buffer[64];
    // strftime returns 0 when the text does not fit the buffer, which makes the result an empty
    // string.
    const size_t n = std::strftime(buffer, sizeof buffer, pattern, &tm);
    return std::string(buffer, n);
}

}  // namespace

Color DebugPageSettings::GetLogTypeColor(LogLevel type) const {
    switch (type) {
        case LogLevel::Error: return TypeColorError;
        case LogLevel::Warning: return TypeColorWarning;
        case LogLevel::Debug:
        // Debug records share the colour of Info; a level without a case of its own gets the
        // exception colour.
        case LogLevel::Info: return TypeColorLog;
        default: return TypeColorException;
    }
}

std::string FormatLogClock(std::chrono::system_clock::time_point time) { return Format("%H:%M:%S", LocalTime(time)); }

std::string FormatLogDate(std::chrono::system_clock::time_point time) {
    const std::tm tm = LocalTime(time);
    // Hours 0 and 12 become 12, and 13 becomes 1. The hour is joined on separately to avoid a
    // leading zero: 13:07 ends in "1:07 PM".
    const int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    return Format("%d %B %Y ", tm) + std::to_string(hour12) + Format(":%M %p", tm);
}

// ---- DebugPageLogEntry

DebugPageLogEntry::DebugPageLogEntry(ui::Text* text, ui::Button* button) : text_(text), button_(button) {}

void DebugPageLogEntry::Setup(DebugPageLogView* logView, std::shared_ptr<const DebugPageSettings> settings) {
    logView_ = logView;
    settings_ = std::move(settings);
}

void DebugPageLogEntry::SetLog(const AppDebugConsole::Log& log) {
    log_ = log;
    if (auto* text = As<ui::Text>(text_)) {
        if (settings_) text->SetColor(settings_->GetLogTypeColor(log.type));
        text->SetText(FormatLogClock(log.time) + " " + log.condition);
    }
    if (auto* button = As<ui::Button>(button_)) {
        engine::Ref<engine::Component> view = logView_;
        // The handler owns a copy of the record and a reference to the view, so it does not depend
        // on log_, which changes when the row is reused.
        click_.Set(button->Clicks().Subscribe([view, log] {
            if (auto* logView = As<DebugPageLogView>(view)) logView->Show(log);
        }));
    }
}

// ---- DebugPageLogView

DebugPageLogView::DebugPageLogView() = default;

DebugPageLogView::DebugPageLogView(Parts parts)
    : parts_(parts),
      parentCanvas_(parts.parentCanvas),
      canvas_(parts.canvas),
      scrollRect_(parts.scrollRect),
      shareButton_(parts.shareButton),
      log_(parts.log),
      time_(parts.time),
      stackTrace_(parts.stackTrace),
      logButton_(parts.logButton),
      stackTraceButton_(parts.stackTraceButton) {}

void DebugPageLogView::Setup(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<AppBackCommandStack> backCommands) {
    appCommands_ = std::move(appCommands);
    backCommands_ = std::move(backCommands);
}

void DebugPageLogView::Awake() {
    // The command holds a Ref and tests it before use, so running it does not rely on a bare
    // pointer to the view.
    engine::Ref<DebugPageLogView> self(this);
    backCommand_ = std::make_shared<AppBackCommand>([self] {
        if (self) self->Hide();
        return true;
    });
}

void DebugPageLogView::OnDestroy() {
    // Taken off the stack before it is disposed, so the stack is not left with a disposed command.
    if (backCommands_ && backCommand_) backCommands_->Remove(backCommand_);
    if (backCommand_) backCommand_->Dispose();
}

std::string DebugPageLogView::Clipboard() { return native::Native::Clipboard().GetText(); }

void DebugPageLogView::SetClipboard(const std::string& text) { native::Native::Clipboard().SetText(text); }

void DebugPageLogView::Show(const AppDebugConsole::Log& log) {
    if (auto* scroll = As<ui::ScrollRect>(scrollRect_)) scroll->SetNormalizedPosition(Vector2(1, 1));
    const std::string time = FormatLogDate(log.time);
    if (auto* text = As<ui::Text>(log_)) text->SetText(log.condition);
    if (auto* text = As<ui::Text>(time_)) text->SetText(time);
    if (auto* text = As<ui::Text>(stackTrace_)) text->SetText(log.stackTrace);
    // The detail canvas goes on before the list's goes off, and Hide also enables before it
    // disables, so at no step are both off.
    if (auto* canvas = As<ui::Canvas>(canvas_)) canvas->SetEnabled(true);
    if (auto* canvas = As<ui::Canvas>(parentCanvas_)) canvas->SetEnabled(false);
    if (auto* share = As<ui::Button>(shareButton_)) {
        // The share and copy handlers capture finished strings, so they do not depend on the
        // caller's record after Show returns.
        const std::string text = log.condition + "\n" + time + "\n" + log.stackTrace;
        share_.Set(share->Clicks().Subscribe([commands = appCommands_, text] {
            if (commands) commands->ShareText.Execute(text);
        }));
    }
    if (auto* button = As<ui::Button>(logButton_))
        copyLog_.Set(button->Clicks().Subscribe([message = log.condition] { SetClipboard(message); }));
    if (auto* button = As<ui::Button>(stackTraceButton_))
        copyStack_.Set(button->Clicks().Subscribe([stack = log.stackTrace] { SetClipboard(stack); }));
    // Every Show uses the same command object, so opening another record without hiding first asks
    // only for it to be moved to the top.
    if (backCommands_ && backCommand_) backCommands_->AddOrMoveToTop(backCommand_);
    shown_ = true;
}

// Runs from the back command and also from DebugPageView::Start before anything was shown, so it
// has to work with no record open and no command made yet.
void DebugPageLogView::Hide() {
    if (backCommands_ && backCommand_) backCommands_->Remove(backCommand_);
    if (auto* canvas = As<ui::Canvas>(parentCanvas_)) canvas->SetEnabled(true);
    if (auto* canvas = As<ui::Canvas>(canvas_)) canvas->SetEnabled(false);
    shown_ = false;
}

// ---- DebugPageView

DebugPageView::DebugPageView() = default;

DebugPageView::DebugPageView(Parts parts)
    : parts_(parts),
      scrollRect_(parts.scrollRect),
      logView_(parts.logView),
      loadPreviousButton_(parts.loadPreviousButton),
      loadNextButton_(parts.loadNextButton) {}

void DebugPageView::Construct(di::InjectContext& context) {
    Setup(context.Resolve<AppNavigation>(), context.Resolve<DebugPageSettings>(), context.Resolve<AppDebugConsole>(),
          *context.Resolve<DebugPageLogEntryFactory>());
}

void DebugPageView::Setup(std::shared_ptr<AppNavigation> navigation, std::shared_ptr<const DebugPageSettings> settings,
                          std::shared_ptr<AppDebugConsole> debugConsole, DebugPageLogEntryFactory logEntryFactory) {
    navigation_ = std::move(navigation);
    settings_ = std::move(settings);
    debugConsole_ = std::move(debugConsole);
    logEntryFactory_ = std::move(logEntryFactory);
}

void DebugPageView::Start() {
    if (auto* view = As<DebugPageLogView>(logView_)) view->Hide();
    if (!navigation_) return;
    // StartWith(false) switches the page off at once, before navigation reports anything.
    // DistinctUntilChanged drops repeats: false, false, true, true fills the list only once.
    engine::AddTo(navigation_->ObserveTopPage()
                      .Select([](const AppNavigationPagePtr& top) { return top && top->Page() == AppPages::Debug; })
                      .StartWith(false)
                      .DistinctUntilChanged()
                      .Subscribe([this](const bool& isTop) { OnTopPageChanged(isTop); }),
                  *this);
}

void DebugPageView::OnTopPageChanged(bool isTopPage) {
    if (isTopPage) {
        // A failure while filling the rows is logged and stops here, so that SetActive below still
        // runs.
        try {
            // Records logged while the page is open are not in this snapshot; they appear the next
            // time the page comes to the top.
            const auto logs = debugConsole_ ? debugConsole_->Logs().Value() : nullptr;
            ShowPage(logs ? *logs : std::vector<AppDebugConsole::Log>{}, 0);
            UpdateScrollRect(Vector2(0, 0));
        } catch (...) {
            Log::Exception(std::current_exception());
        }
    }
    GetGameObject().SetActive(isTopPage);
}

void DebugPageView::CreateEntries() {
    // Rows are made on the first ShowPage and then reused. Without a factory or settings none are
    // made, and a later call tries again.
    if (!logEntries_.empty() || !logEntryFactory_ || !settings_) return;
    auto* scroll = As<ui::ScrollRect>(scrollRect_);
    // Without a scroll view or its content, the rows go under this object itself.
    engine::Transform* content = scroll && scroll->Content() ? &scroll->Content()->GetTransform() : &GetTransform();
    for (int i = 0; i < settings_->MaxLogsOnPage; ++i) {
        auto entry = logEntryFactory_(*content);
        if (!entry) continue;
        entry->Setup(As<DebugPageLogView>(logView_), settings_);
        // Stays hidden until ShowPage has a record for it.
        entry->GetGameObject().SetActive(false);
        logEntries_.push_back(entry);
    }
}

void DebugPageView::ShowPage(const std::vector<AppDebugConsole::Log>& logs, int page) {
    CreateEntries();
    shownLogs_ = logs;
    page_ = page;
    const int m = settings_ ? settings_->MaxLogsOnPage : 0;
    const int n = static_cast<int>(logs.size());
    for (int i = 0; i < static_cast<int>(logEntries_.size()); ++i) {
        // Page 0 ends with the newest record and higher pages go back in time. With 25 records and
        // 10 rows, page 0 shows indexes 15 to 24 and page 1 shows 5 to 14; page 2 gives -5 to 4,
        // so its first five rows are hidden.
        const int index = n + i - m * (page + 1);
        auto& entry = logEntries_[i];
        if (!entry) continue;
        if (index < 0) {
            entry->GetGameObject().SetActive(false);
        } else {
            entry->SetLog(logs[index]);
            entry->GetGameObject().SetActive(true);
        }
    }
    if (auto* next = As<ui::Button>(loadNextButton_)) {
        next->GetGameObject().SetActive(page > 0);
        if (page > 0) {
            nextClick_.Set(next->Clicks().Subscribe([this, page] {
                // ShowPage takes the list by reference and assigns it to shownLogs_, so a copy is
                // passed to keep source and target apart.
                ShowPage(std::vector<AppDebugConsole::Log>(shownLogs_), page - 1);
                UpdateScrollRect(Vector2(1, 1));
            }));
            next->GetTransform().SetAsLastSibling();
        }
    }
    if (auto* previous = As<ui::Button>(loadPreviousButton_)) {
        // The number of records older than this page. With 25 records and 10 rows it is 15, 5 and
        // -5 on pages 0, 1 and 2, so the button disappears on page 2; with exactly 20 it is 0 on
        // page 1 and the button is hidden there.
        const bool older = n - m * (page + 1) >= 1;
        previous->GetGameObject().SetActive(older);
        if (older) {
            previousClick_.Set(previous->Clicks().Subscribe([this, page] {
                ShowPage(std::vector<AppDebugConsole::Log>(shownLogs_), page + 1);
                UpdateScrollRect(Vector2(0, 0));
            }));
            previous->GetTransform().SetAsFirstSibling();
        }
    }
}

// Sets the position now and again once the content's size has changed, because a position set
// before the new rows are laid out refers to the old size.
void DebugPageView::UpdateScrollRect(Vector2 position) {
    auto* scroll = As<ui::ScrollRect>(scrollRect_);
    if (!scroll) return;
    scroll->SetNormalizedPosition(position);
    auto* content = scroll->Content();
    if (!content) return;
    const Vector2 size = content->Size();
    engine::Ref<engine::Component> scrollRef = scrollRect_;
    // Checks every five frames against the size taken above. An equal size means waiting on; a
    // different one applies the position and ends the watch, as does a scroll view or content that
    // is gone.
    scrollWatch_.Set(rx::TimerFrame(5, 5).Subscribe([this, scrollRef, size, position](const int64_t&) {
        auto* scroll = As<ui::ScrollRect>(scrollRef);
        if (!scroll || !scroll->Content()) return scrollWatch_.Set(nullptr);
        if (scroll->Content()->Size() == size) return;
        scroll->SetNormalizedPosition(position);
        scrollWatch_.Set(nullptr);
    }));
}

// ---- OpenDebugPageButton

OpenDebugPageButton::OpenDebugPageButton(ui::Button* button, bool toggleActive, double tapsTime, int tapsBeforeActivation)
    : button_(button), toggleActive_(toggleActive), tapsTime_(tapsTime), tapsBeforeActivation_(tapsBeforeActivation) {}

void OpenDebugPageButton::Construct(di::InjectContext& context) { appCommands_ = context.Resolve<AppCommands>(); }

void OpenDebugPageButton::Start() {
    if (!button_) button_ = GetGameObject().GetComponentInChildren<ui::Button>(true);
    // Without commands no click is subscribed, which is why OnTap uses appCommands_ untested.
    if (!appCommands_) return;
    // The object follows the command's can-execute value, so a disabled console keeps this button
    // inactive.
    if (toggleActive_)
        engine::AddTo(appCommands_->OpenDebugPage.CanExecute().Subscribe([this](const bool& can) { GetGameObject().SetActive(can); }),
                      *this);
    if (auto* button = As<ui::Button>(button_)) engine::AddTo(button->Clicks().Subscribe([this] { OnTap(); }), *this);
}

void OpenDebugPageButton::OnTap() {
    // The first tap only opens a window of tapsTime_ and is not counted. With
    // tapsBeforeActivation_ at 3, the next two taps return early and the fourth tap in all opens
    // the page. If the time runs out first, the following tap opens a new window and counts from
    // 0.
    if (!timing_) {
        timing_ = true;
        taps_ = 0;
        timer_.Set(rx::Timer(tapsTime_).Subscribe([this](const int64_t&) { timing_ = false; }));
        return;
    }
    if (++taps_ < tapsBeforeActivation_) return;
    timing_ = false;
    // A timer left running would cut short the window opened by a later tap.
    timer_.Set(nullptr);
    appCommands_->OpenDebugPage.Execute();
}

void ClearPlayerPrefsButton::Start() { GetGameObject().SetActive(false); }
void UserEngagementShowPromptButton::Start() { GetGameObject().SetActive(false); }

// Neither overload keeps or calls its callback; callers still get a disposable to hold and
// dispose.
DisposablePtr DebugOnGUI::Create(std::function<void()>) { return Disposable::Empty(); }
DisposablePtr DebugOnGUI::Create(std::function<void(float)>, Vector2) { return Disposable::Empty(); }

}  // namespace korvan::app
