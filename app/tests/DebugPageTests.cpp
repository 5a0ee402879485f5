// The debug page: paging of the console's records, the detail view with back, share and copy,
// and the hidden open button.

#include <gtest/gtest.h>

#include "app/debug/DebugPage.h"
#include "app/navigation/AppBackController.h"
#include "platform/native/fakes/FakeNative.h"
#include "platform/testing/TestRuntime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace korvan::app {
namespace {

// Records run from oldest to newest. Record i has the condition "ri" and the stack trace "at i",
// so a row or a shared text tells which record it came from.
std::vector<AppDebugConsole::Log> Records(int count) {
    std::vector<AppDebugConsole::Log> logs;
    for (int i = 0; i < count; ++i)
        logs.push_back({LogLevel::Info, "r" + std::to_string(i), "at " + std::to_string(i), std::chrono::system_clock::now()});
    return logs;
}

struct DebugPageFixture : ::testing::Test {
    // Members are constructed in this order: the runtime comes before any engine object, and the
    // console, navigation and back stack before the commands and controller built from them.
    testing::TestRuntime runtime;
    native::fakes::FakeNative fake;
    std::shared_ptr<AppDebugConsole> console = std::make_shared<AppDebugConsole>(true);
    std::shared_ptr<AppCommands> commands = std::make_shared<AppCommands>(console);
    std::shared_ptr<AppNavigation> navigation = std::make_shared<AppNavigation>();
    std::shared_ptr<AppBackCommandStack> backs = std::make_shared<AppBackCommandStack>();
    AppBackController backController{navigation, backs, commands};
    std::shared_ptr<DebugPageSettings> settings = std::make_shared<DebugPageSettings>();
    AppNavigationPagePtr debugPage = std::make_shared<AppNavigationPage>(AppPages::Debug);

    engine::Ref<engine::GameObject> root = ui::MakeUiObject("debug");
    engine::Ref<ui::Button> older, newer, share;
    engine::Ref<DebugPageLogView> logView;
    engine::Ref<DebugPageView> view;

    static engine::Ref<ui::Button> MakeButton(const std::string& name, ui::RectTransform* parent) {
        return ui::MakeUiObject(name, parent)->AddComponent<ui::Button>();
    }

    // Builds by hand the object tree the page expects: a scrolling list with its two paging
    // buttons, and a separate detail view. It ends with the debug page on top of the navigation
    // stack, so each test starts with the page open on an empty console.
    DebugPageFixture() {
        auto* rootRect = root->GetComponent<ui::RectTransform>().Get();
        auto listCanvas = root->AddComponent<ui::Canvas>();
        auto scroll = root->AddComponent<ui::ScrollRect>();
        auto content = ui::MakeUiObject("content", rootRect);
        scroll->SetContent(content->GetComponent<ui::RectTransform>().Get());
        older = MakeButton("older", content->GetComponent<ui::RectTransform>().Get());
        newer = MakeButton("newer", content->GetComponent<ui::RectTransform>().Get());

        auto detail = ui::MakeUiObject("detail");
        auto* detailRect = detail->GetComponent<ui::RectTransform>().Get();
        share = MakeButton("share", detailRect);
        DebugPageLogView::Parts parts;
        parts.parentCanvas = listCanvas.Get();
        parts.canvas = detail->AddComponent<ui::Canvas>().Get();
        parts.shareButton = share.Get();
        // This text is created before the stack trace, so a search for the first text under the
        // detail view finds the log line. Its button sits on the same object, which makes the text
        // itself tappable.
        parts.log = ui::MakeUiObject("log", detailRect)->AddComponent<ui::Text>().Get();
        parts.logButton = parts.log->GetGameObject().AddComponent<ui::Button>().Get();
        parts.stackTrace = ui::MakeUiObject("stack", detailRect)->AddComponent<ui::Text>().Get();
        logView = detail->AddComponent<DebugPageLogView>(parts);
        logView->Setup(commands, backs);

        DebugPageView::Parts viewParts{scroll.Get(), logView.Get(), older.Get(), newer.Get()};
        view = root->AddComponent<DebugPageView>(viewParts);
        // The row numbers and hidden counts in the tests rest on this size: there are 50 entries,
        // and index 49 is the bottom one.
        settings->MaxLogsOnPage = 50;
        // The view calls this factory for its rows and passes the parent to put them under. Text
        // and button must exist before the entry component, which takes pointers to both.
        view->Setup(navigation, settings, console, [](engine::Transform& parent) {
            auto entry = ui::MakeUiObject("entry", parent.GetGameObject().GetComponent<ui::RectTransform>().Get());
            auto text = entry->AddComponent<ui::Text>();
            auto button = entry->AddComponent<ui::Button>();
            return entry->AddComponent<DebugPageLogEntry>(text.Get(), button.Get());
        });
        runtime.Tick();
        navigation->AddToStack(debugPage);
    }

    // The records the active entries show, top to bottom; "-" for a hidden entry.
    std::vector<std::string> Shown() const {
        std::vector<std::string> shown;
        for (const auto& entry : view->Entries())
            shown.push_back(entry->GetGameObject().ActiveSelf() ? entry->ShownLog().condition : "-");
        return shown;
    }
    // Both ends are included. Range(0, 19, 30) gives 30 dashes and then r0 to r19, which makes a
    // full page of 50 rows.
    static std::vector<std::string> Range(int from, int to, int hiddenFirst = 0) {
        std::vector<std::string> names(hiddenFirst, "-");
        for (int i = from; i <= to; ++i) names.push_back("r" + std::to_string(i));
        return names;
    }
    bool Active(const engine::Ref<ui::Button>& button) const { return button->GetGameObject().ActiveSelf(); }
};

// Page 0 holds the newest records, but within a page the newest is at the bottom. With 120 records
// the pages are r70 to r119, r20 to r69 and r0 to r19. The last page is short by 30, and the
// unused rows are hidden at the top so that the records stay at the bottom.
TEST_F(DebugPageFixture, PagesOfFiftyNewestFirst) {
    const auto logs = Records(120);
    view->ShowPage(logs, 0);
    EXPECT_EQ(Shown(), Range(70, 119));
    EXPECT_TRUE(Active(older));
    EXPECT_FALSE(Active(newer));
    older->Press();
    EXPECT_EQ(view->CurrentPage(), 1);
    EXPECT_EQ(Shown(), Range(20, 69));
    EXPECT_TRUE(Active(older));
    EXPECT_TRUE(Active(newer));
    older->Press();
    EXPECT_EQ(Shown(), Range(0, 19, 30));
    // Each paging button is hidden where it has nowhere to go, so the last page offers no older
    // one.
    EXPECT_FALSE(Active(older));
    newer->Press();
    EXPECT_EQ(view->CurrentPage(), 1);
    // The older button leads the list and the newer one ends it.
    EXPECT_EQ(older->GetTransform().GetSiblingIndex(), 0);
    EXPECT_EQ(newer->GetTransform().GetSiblingIndex(), newer->GetTransform().Parent()->ChildCount() - 1);
}

// One record more than a page holds must not be lost: page 0 shows r1 to r50, and r0 sits alone
// under 49 hidden rows on page 1.
TEST_F(DebugPageFixture, FiftyOneRecordsMakeTwoPages) {
    const auto logs = Records(51);
    view->ShowPage(logs, 0);
    EXPECT_EQ(Shown(), Range(1, 50));
    EXPECT_TRUE(Active(older));
    view->ShowPage(logs, 1);
    EXPECT_EQ(Shown(), Range(0, 0, 49));
    EXPECT_FALSE(Active(older));
}

TEST_F(DebugPageFixture, ThePageShowsTheConsoleWhileItIsOnTop) {
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(Shown()[49], "-");  // an empty console
    for (const auto& log : Records(3)) console->Add(log);
    // Another page on top hides the list. When it is popped the view becomes visible and shows the
    // console's present contents, so the bottom row holds r2.
    navigation->AddToStack(std::make_shared<AppNavigationPage>(AppPages::Detail));
    EXPECT_FALSE(root->ActiveSelf());
    navigation->PopStack();
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_EQ(Shown()[49], "r2");
}

TEST_F(DebugPageFixture, BackClosesTheDetailViewBeforeThePage) {
    view->ShowPage(Records(2), 0);
    // With two records the bottom row is r1, the newest. Pressing a row opens the detail view for
    // its record.
    view->Entries()[49]->GetGameObject().GetComponent<ui::Button>()->Press();
    EXPECT_TRUE(logView->IsShown());
    // The open detail view takes the first Back, so the page stack still counts 1. With the view
    // closed, the second Back reaches navigation and pops the page.
    commands->Back->Execute();
    EXPECT_FALSE(logView->IsShown());
    EXPECT_EQ(navigation->PageStack().Count(), 1);
    commands->Back->Execute();
    EXPECT_EQ(navigation->PageStack().Count(), 0);
}

TEST_F(DebugPageFixture, ShareSendsTheRecordLastShownAndTapsCopy) {
    const auto logs = Records(2);
    std::vector<std::string> shared;
    auto sharing = commands->ShareText.Subscribe([&](const std::string& text) { shared.push_back(text); });
    logView->Show(logs[0]);
    // Showing a second record replaces the first. One press must then share once, not once for
    // each record shown.
    logView->Show(logs[1]);
    share->Press();
    ASSERT_EQ(shared.size(), 1u);
    // The shared text is the condition, the date and the stack trace, one below the other. The
    // date goes through the same formatter, so the result does not depend on the time zone.
    EXPECT_EQ(shared[0], "r1\n" + FormatLogDate(logs[1].time) + "\nat 1");
    // Tapping the log text copies the condition alone, without date or stack trace.
    logView->GetGameObject().GetComponentInChildren<ui::Text>()->GetGameObject().GetComponent<ui::Button>()->Press();
    EXPECT_EQ(DebugPageLogView::Clipboard(), "r1");
}

// Two taps close together make a burst. The second tap opens the page and ends the burst, so the
// third counts as a first tap again. After 1.1 seconds that tap has expired, and the fourth opens
// nothing.
TEST_F(DebugPageFixture, TheOpenButtonNeedsABurstOfTapsAndAnEnabledConsole) {
    auto button = ui::MakeUiObject("open")->AddComponent<ui::Button>();
    auto open = button->GetGameObject().AddComponent<OpenDebugPageButton>(button.Get());
    open->SetCommands(commands);
    int opened = 0;
    auto listening = commands->OpenDebugPage.Subscribe([&] { ++opened; });
    runtime.Tick();
    button->Press();
    EXPECT_EQ(opened, 0);
    button->Press();
    EXPECT_EQ(opened, 1);
    button->Press();  // a new burst
    runtime.TickSeconds(1.1);
    button->Press();  // the timer ran out: this starts another burst
    EXPECT_EQ(opened, 1);

    // With a disabled console the command refuses to run and reports false, and a button tied to
    // such commands hides its own object.
    AppCommands disabled(std::make_shared<AppDebugConsole>(false));
    EXPECT_FALSE(disabled.OpenDebugPage.Execute());
    auto hidden = ui::MakeUiObject("hidden")->AddComponent<ui::Button>();
    hidden->GetGameObject().AddComponent<OpenDebugPageButton>(hidden.Get())->SetCommands(
        std::make_shared<AppCommands>(std::make_shared<AppDebugConsole>(false)));
    runtime.Tick();
    EXPECT_FALSE(hidden->GetGameObject().ActiveSelf());
}

// Compares with the settings' own fields rather than fixed colours, so the palette can change
// without touching this test.
TEST(DebugPageSettingsTests, ColoursBySeverity) {
    DebugPageSettings s;
    EXPECT_EQ(s.GetLogTypeColor(LogLevel::Error), s.TypeColorError);
    EXPECT_EQ(s.GetLogTypeColor(LogLevel::Warning), s.TypeColorWarning);
    EXPECT_EQ(s.GetLogTypeColor(LogLevel::Info), s.TypeColorLog);
    EXPECT_EQ(s.GetLogTypeColor(LogLevel::Exception), s.TypeColorException);
}

}  // namespace
}  // namespace korvan::app
