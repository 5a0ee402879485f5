#pragma once
// The debug page: the console's records in pages of a fixed size, newest page first, coloured by
// severity; a detail view of one record with share and copy; and the hidden button that opens the
// page after a burst of taps. The page's view is a permanent scene object (not made by a page
// factory): it is active exactly while a Debug entry is the top page. Main thread.

#include <functional>
#include <memory>
#include <vector>

#include "app/commands/AppCommands.h"
#include "app/debug/AppDebugConsole.h"
#include "app/navigation/AppBackCommand.h"
#include "backend/seams/AppNavigation.h"
#include "platform/di/InjectContext.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/rx/SerialDisposable.h"

namespace korvan::ui {
class Button;
class Canvas;
class ScrollRect;
class Text;
}  // namespace korvan::ui

namespace korvan::app {

class DebugPageLogEntry;
class DebugPageLogView;

struct DebugPageSettings {
    Color TypeColorLog{1, 1, 1, 1};
    Color TypeColorWarning{1, 0.92f, 0.016f, 1};
    Color TypeColorError{1, 0, 0, 1};
    Color TypeColorException{1, 0, 1, 1};
    int MaxLogsOnPage = 50;  // records per page

    // Errors (and asserts) in the error colour, warnings in the warning colour, plain messages in
    // the log colour, exceptions and anything else in the exception colour.
    Color GetLogTypeColor(LogLevel type) const;
};

// "HH:mm:ss" and "dd MMMM yyyy h:mm tt" of a record's time, in local time.
std::string FormatLogClock(std::chrono::system_clock::time_point time);
std::string FormatLogDate(std::chrono::system_clock::time_point time);

// Makes one list entry under the list's content (the settings' entry template).
using DebugPageLogEntryFactory = std::function<engine::Ref<DebugPageLogEntry>(engine::Transform& parent)>;

class DebugPageLogEntry final : public engine::Component {
public:
    DebugPageLogEntry(ui::Text* text = nullptr, ui::Button* button = nullptr);
    void Setup(DebugPageLogView* logView, std::shared_ptr<const DebugPageSettings> settings);

    // Colour by type, "HH:mm:ss message", and a click that opens the detail view with the record.
    void SetLog(const AppDebugConsole::Log& log);
    const AppDebugConsole::Log& ShownLog() const { return log_; }

private:
    engine::Ref<engine::Component> text_, button_, logView_;
    std::shared_ptr<const DebugPageSettings> settings_;
    AppDebugConsole::Log log_;
    SerialDisposable click_;
};

class DebugPageLogView final : public engine::Component {
public:
    struct Parts {
        ui::Canvas* parentCanvas = nullptr;  // the list's
        ui::Canvas* canvas = nullptr;        // its own
        ui::ScrollRect* scrollRect = nullptr;
        ui::Button* shareButton = nullptr;
        ui::Text* log = nullptr;
        ui::Text* time = nullptr;
        ui::Text* stackTrace = nullptr;
        ui::Button* logButton = nullptr;         // a tap on the message copies it
        ui::Button* stackTraceButton = nullptr;  // a tap on the stack trace copies it
    };
    DebugPageLogView();
    explicit DebugPageLogView(Parts parts);
    void Setup(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<AppBackCommandStack> backCommands);

    void Show(const AppDebugConsole::Log& log);
    void Hide();
    bool IsShown() const { return shown_; }

    // The system clipboard's text.
    static std::string Clipboard();
    static void SetClipboard(const std::string& text);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Parts parts_;
    engine::Ref<engine::Component> parentCanvas_, canvas_, scrollRect_, shareButton_, log_, time_, stackTrace_,
        logButton_, stackTraceButton_;
    std::shared_ptr<AppCommands> appCommands_;
    std::shared_ptr<AppBackCommandStack> backCommands_;
    AppBackCommandPtr backCommand_;
    SerialDisposable share_, copyLog_, copyStack_;
    bool shown_ = false;
};

class DebugPageView final : public engine::Component, public di::IInjectable {
public:
    struct Parts {
        ui::ScrollRect* scrollRect = nullptr;
        DebugPageLogView* logView = nullptr;
        ui::Button* loadPreviousButton = nullptr;  // older records
        ui::Button* loadNextButton = nullptr;      // newer records
    };
    DebugPageView();
    explicit DebugPageView(Parts parts);
    // Resolves the page stack, the settings, the console and the entry factory.
    void Construct(di::InjectContext& context) override;
    void Setup(std::shared_ptr<AppNavigation> navigation, std::shared_ptr<const DebugPageSettings> settings,
               std::shared_ptr<AppDebugConsole> debugConsole, DebugPageLogEntryFactory logEntryFactory);

    void OnTopPageChanged(bool isTopPage);
    // Page 0 shows the newest MaxLogsOnPage records, oldest at the top; page p the ones before
    // page p - 1. Entries without a record are hidden.
    void ShowPage(const std::vector<AppDebugConsole::Log>& logs, int page);
    void CreateEntries();
    // Now, and once more when the list's size first changes (so the position holds after layout).
    void UpdateScrollRect(Vector2 position);

    int CurrentPage() const { return page_; }
    const std::vector<engine::Ref<DebugPageLogEntry>>& Entries() const { return logEntries_; }

protected:
    void Start() override;

private:
    Parts parts_;
    engine::Ref<engine::Component> scrollRect_, logView_, loadPreviousButton_, loadNextButton_;
    std::shared_ptr<AppNavigation> navigation_;
    std::shared_ptr<const DebugPageSettings> settings_;
    std::shared_ptr<AppDebugConsole> debugConsole_;
    DebugPageLogEntryFactory logEntryFactory_;
    std::vector<engine::Ref<DebugPageLogEntry>> logEntries_;
    std::vector<AppDebugConsole::Log> shownLogs_;
    SerialDisposable previousClick_, nextClick_, scrollWatch_;
    int page_ = 0;
};

// Opens the debug page after a burst of taps: the first tap starts a timer of tapsTime seconds,
// each further tap while it runs counts, and at tapsBeforeActivation counts the page opens. With
// toggleActive the button shows only while the page can open at all.
class OpenDebugPageButton final : public engine::Component, public di::IInjectable {
public:
    explicit OpenDebugPageButton(ui::Button* button = nullptr, bool toggleActive = true, double tapsTime = 1,
                                 int tapsBeforeActivation = 1);
    void Construct(di::InjectContext& context) override;
    void SetCommands(std::shared_ptr<AppCommands> appCommands) { appCommands_ = std::move(appCommands); }

protected:
    void Start() override;

private:
    void OnTap();

    engine::Ref<engine::Component> button_;
    bool toggleActive_;
    double tapsTime_;
    int tapsBeforeActivation_;
    std::shared_ptr<AppCommands> appCommands_;
    SerialDisposable timer_;
    bool timing_ = false;
    int taps_ = 0;
};

// Debug buttons that are not part of the shipped app: they take themselves away when they start.
class ClearPlayerPrefsButton final : public engine::Component {
protected:
    void Start() override;
};
class UserEngagementShowPromptButton final : public engine::Component {
protected:
    void Start() override;
};

// On-screen debug drawing hooks; they draw nothing in the shipped app.
struct DebugOnGUI {
    static DisposablePtr Create(std::function<void()> onGui);
    static DisposablePtr Create(std::function<void(float scale)> onGui, Vector2 referenceResolution);
};

}  // namespace korvan::app
