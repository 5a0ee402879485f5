/*
 * Checks the options dialog from both sides. With a fake chooser the tests look at the sheet a
 * dialog hands over, answer it by entry index, and check which of the caller's actions run and
 * what IsActive and ActiveDialog say. With the desktop's drawn sheet the same answers come from
 * touches, the back key, the sheet being destroyed and the runtime ending. Throughout, a dialog
 * that closes runs one chosen or cancel action and then its dismiss action, and the active slot is
 * cleared if that dialog held it.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/native/Native.h"
#include "platform/native/OptionsDialog.h"
#include "platform/native/fakes/FakeNative.h"
#include "platform/native/tests/DrawnDialogs.h"
#include "platform/testing/TestRuntime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace korvan::native {
namespace {

using testing::TestRuntime;
using tests::HitAt;

// Half of these sizes, (150, 300), is the default anchor checked below. The drawn sheet's test
// points and its height limit also count on the 600.
engine::RuntimeSettings Portrait() {
    engine::RuntimeSettings settings;
    settings.screenWidth = 300;
    settings.screenHeight = 600;
    return settings;
}

// What the caller's actions saw, in order.
struct Calls {
    std::vector<std::string> order;

    // The actions hold a pointer to this object, so it must stay in place and outlive any sheet
    // that can still be answered. The tests therefore keep it as a local or a fixture member and
    // never move it.
    OptionsDialog Dialog(std::vector<std::string> items) {
        OptionsDialog dialog("Pick", [this](int index) { order.push_back("chosen " + std::to_string(index)); });
        dialog.SetItems(std::move(items)).SetOnDismiss([this] { order.push_back("dismissed"); });
        return dialog;
    }
    void OnCancel() { order.push_back("cancel"); }
};

TEST(OptionsDialog, EntriesGoToTheChosenActionOrToCancelAndTheDialogThenCloses) {
    struct Case {
        const char* name;
        std::string cancelText;
        // The index counts in shownEntries, not in the caller's items.
        std::optional<int> answer;  // none: closed without a choice
        std::vector<std::string> shownEntries;
        std::vector<std::string> order;
    };
    // There are two items, so with a cancel text the sheet has entries 0 to 2, and index 2, equal
    // to the number of items, is the cancel entry. With an empty text nothing is appended and
    // index 1 is plainly the last item. The cancel action still runs when such a sheet is closed
    // without a choice.
    const std::vector<Case> cases = {
        {"an item", "Cancel", 1, {"A", "B", "Cancel"}, {"chosen 1", "dismissed"}},
        {"the appended cancel entry", "Cancel", 2, {"A", "B", "Cancel"}, {"cancel", "dismissed"}},
        {"no cancel entry: the last item", "", 1, {"A", "B"}, {"chosen 1", "dismissed"}},
        {"closed without a choice", "Cancel", std::nullopt, {"A", "B", "Cancel"}, {"cancel", "dismissed"}},
        {"closed without a choice, no cancel entry", "", std::nullopt, {"A", "B"}, {"cancel", "dismissed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new runtime and a new fake for each case, so that no open sheet carries over to the
        // next one.
        TestRuntime runtime;
        fakes::FakeNative fake;
        Calls calls;
        // The dialog here is a temporary that is gone after this statement. What was shown must
        // keep the actions alive by itself until the answer comes.
        calls.Dialog({"A", "B"}).SetCancelButton(c.cancelText, [&] { calls.OnCancel(); }).Show();
        ASSERT_EQ(fake.optionSheets->ShownCount(), 1);
        // A reference into the fake's own record, so it is read before the sheet is answered and
        // not afterwards.
        const OptionSheet& sheet = fake.optionSheets->Top().Sheet;
        EXPECT_EQ(sheet.Entries, c.shownEntries);
        // The flag tells the chooser whether its last entry is the cancel entry or an ordinary
        // item; it must be false when nothing was appended.
        EXPECT_EQ(sheet.LastIsCancel, !c.cancelText.empty());
        EXPECT_TRUE(OptionsDialog::IsActive().Value());
        EXPECT_TRUE(calls.order.empty());
        if (c.answer)
            fake.optionSheets->Choose(*c.answer);
        else
            fake.optionSheets->CloseWithoutChoice();
        EXPECT_EQ(calls.order, c.order);
        EXPECT_FALSE(OptionsDialog::IsActive().Value());
        EXPECT_FALSE(OptionsDialog::ActiveDialog().has_value());
    }
}

// Two sheets can be open at once, but there is one active slot and the newest dialog holds it. An
// older dialog that closes must leave the slot alone.
TEST(OptionsDialog, OnlyTheActiveDialogClearsTheActiveSlot) {
    TestRuntime runtime;
    fakes::FakeNative fake;
    std::vector<bool> active;
    auto watching = OptionsDialog::IsActive().Subscribe([&](const bool& value) { active.push_back(value); });
    Calls first, second;
    OptionsDialog one = first.Dialog({"A"});
    OptionsDialog two = second.Dialog({"B"});
    one.Show();
    EXPECT_EQ(OptionsDialog::ActiveDialog(), one);
    two.Show();
    EXPECT_EQ(OptionsDialog::ActiveDialog(), two);
    // Answers the first sheet while the second is on top. The first dialog's actions run as usual,
    // yet the slot still names the second.
    fake.optionSheets->ChooseOn(fake.optionSheets->All()[0].Id, 0);  // the older sheet, still open
    EXPECT_EQ(first.order, (std::vector<std::string>{"chosen 0", "dismissed"}));
    EXPECT_EQ(OptionsDialog::ActiveDialog(), two);
    // The first dialog is closed by now, so dismissing it again must neither clear the slot nor
    // run its actions a second time.
    one.Dismiss();
    EXPECT_TRUE(OptionsDialog::IsActive().Value());
    fake.optionSheets->Choose(0);
    EXPECT_FALSE(OptionsDialog::IsActive().Value());
    // The first false is the value at the time of subscribing. Showing the second dialog over the
    // first adds no second true, and closing the first adds no false between them.
    EXPECT_EQ(active, (std::vector<bool>{false, true, false}));
    // The handler writes to a local vector, so the subscription is ended before that goes out of
    // scope.
    watching->Dispose();
}

TEST(OptionsDialog, ErrorsOfTheCallersActionsAreLoggedAndTheDialogStillCloses) {
    TestRuntime runtime;
    fakes::FakeNative fake;
    std::vector<std::string> errors;
    auto listening = Log::OnMessage([&](const LogMessage& message) {
        if (message.level >= LogLevel::Error) errors.push_back(message.text);
    });
    bool dismissed = false;
    // The chosen action throws and the cancel action would too. Only the first may be called: an
    // error in a choice does not turn it into a cancel.
    OptionsDialog([](int) { throw std::runtime_error("chosen failed"); })
        .SetItems({"A"})
        .SetCancelButton("Cancel", [] { throw std::runtime_error("cancel failed"); })
        .SetOnDismiss([&] { dismissed = true; })
        .Show();
    fake.optionSheets->Choose(0);
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(OptionsDialog::IsActive().Value());
    dismissed = false;
    // No items are set, so the appended cancel entry is the only one and index 0 means cancel.
    OptionsDialog dialog([](int) {});
    dialog.SetCancelButton("Cancel", [] { throw std::runtime_error("cancel failed"); })
        .SetOnDismiss([&] {
            dismissed = true;
            // The last action of the closing sequence fails as well; the slot must be cleared all
            // the same, or the app would count a dialog as open for good.
            throw std::runtime_error("dismiss failed");
        })
        .Show();
    fake.optionSheets->Choose(0);
    EXPECT_TRUE(dismissed);
    EXPECT_FALSE(OptionsDialog::IsActive().Value());
    // Three errors from two dialogs: chosen from the first, cancel and dismiss from the second. A
    // fourth would mean that the first dialog's cancel action had run too.
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("chosen failed"), std::string::npos);
    EXPECT_NE(errors[1].find("cancel failed"), std::string::npos);
    EXPECT_NE(errors[2].find("dismiss failed"), std::string::npos);
    listening->Dispose();
}

TEST(OptionsDialog, BuilderFillsTheSheetAndTheAnchorStartsAtTheScreenCentre) {
    TestRuntime runtime(Portrait());
    fakes::FakeNative fake;
    OptionsDialog plain([](int) {});
    EXPECT_EQ(plain.Title(), "");
    // Half of 300 x 600, taken when no position is set.
    EXPECT_EQ(plain.iPadScreenPosition(), Vector2(150, 300));
    plain.AddItem("only").AddItem("");
    // An empty item is kept. Dropping it would shift the index of the items after it.
    EXPECT_EQ(plain.Items(), (std::vector<std::string>{"only", ""}));

    // A button on an overlay canvas: its world position is its screen point.
    auto canvas = ui::MakeUiObject("canvas");
    canvas->AddComponent<ui::Canvas>();
    auto button = ui::MakeUiObject("button", &ui::RectOf(*canvas));
    auto& rect = ui::RectOf(*button);
    // Both anchors sit in the canvas's lower left corner, so the anchored position (40, 500) is
    // counted from the screen's origin and comes out unchanged as the sheet's anchor.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetAnchoredPosition({40, 500});
    runtime.Tick();

    OptionsDialog("Language", [](int) {})
        .SetiOSMessage("Choose one")
        .SetItems({"English", "Deutsch"})
        .SetiPadScreenPosition(rect)
        .SetiOSHasDestructiveButton()
        .Show();
    const OptionSheet& sheet = fake.optionSheets->Top().Sheet;
    EXPECT_EQ(sheet.Title, "Language");
    EXPECT_EQ(sheet.Message, "Choose one");
    EXPECT_EQ(sheet.Anchor, Vector2(40, 500));
    EXPECT_TRUE(sheet.HasDestructiveEntry);
    // No cancel button was set, so the entries are just the two items.
    EXPECT_EQ(fake.journal->back(), "OptionSheets.Show(Language | English, Deutsch)");
    fake.optionSheets->Choose(1);
}

// A chooser that answers what it is told, as a faulty platform might.
struct RawSheets final : IOptionSheets {
    // The answers are kept after use, so a test can call the same one twice. ShownCount therefore
    // never goes down here.
    std::vector<OptionSheetAnswer> answers;
    void Show(OptionSheet, OptionSheetAnswer answer) override { answers.push_back(std::move(answer)); }
    int ShownCount() const override { return static_cast<int>(answers.size()); }
};

TEST(OptionsDialog, AnEntryOutsideTheListCountsAsCancelAndOnlyTheFirstAnswerCounts) {
    TestRuntime runtime;
    auto sheets = std::make_shared<RawSheets>();
    Native::SetOptionSheets(sheets);
    Calls calls;
    calls.Dialog({"A", "B"}).SetCancelButton("Cancel", [&] { calls.OnCancel(); }).Show();
    // The sheet has entries 0 to 2, so 7 names none of them. It must end as cancel and not reach
    // the chosen action with an index the caller cannot use.
    sheets->answers[0](7);
    // 0 would be a valid choice of "A", but the dialog is already closed and the late answer is
    // ignored.
    sheets->answers[0](0);
    EXPECT_EQ(calls.order, (std::vector<std::string>{"cancel", "dismissed"}));
    EXPECT_FALSE(OptionsDialog::IsActive().Value());
}

// The desktop's sheet on a 300 x 600 screen, answered through pointer events and keys.
struct DrawnSheetTest : ::testing::Test {
    // Declared first because the event system and the back key subscription below are set up in
    // this runtime, in this order.
    TestRuntime runtime{Portrait()};
    engine::Ref<ui::EventSystem> events = engine::GameObject::Create("events")->AddComponent<ui::EventSystem>();
    Calls calls;
    bool back = false;
    // Hears the back key only when nothing drawn above the app takes it.
    DisposablePtr backListening = events->BackPressed().Subscribe([this] { back = true; });

    // There is no page under the sheet in these tests, so the white background is what the dimmer
    // darkens.
    DrawnSheetTest() { ui::UiSystem::Current().SetClearColor({255, 255, 255, 255}); }

    // Three items and the cancel entry: entries 0 to 2 are the languages and entry 3 is Cancel.
    // The frame afterwards puts the sheet on screen before a test looks for its parts.
    void ShowLanguages() {
        calls.Dialog({"English", "Deutsch", "Français"}).SetCancelButton("Cancel", [this] { calls.OnCancel(); }).Show();
        runtime.Tick();
    }
    // Corners 0 and 2 lie diagonally opposite, so their mean is the centre. A wrong path throws
    // with its name, which fails the test with a readable message instead of following an empty
    // reference.
    static Vector2 CentreOf(const std::string& path) {
        auto object = engine::GameObject::Find(path);
        if (!object) throw std::logic_error("no " + path);
        const auto corners = ui::RectOf(*object).GetWorldCorners();
        return {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
    }
    void Click(Vector2 point) { tests::Click(runtime, point); }
    void PressBack() { tests::PressBack(runtime); }
};

TEST_F(DrawnSheetTest, ClickedEntryAnswersItsIndex) {
    ShowLanguages();
    const Vector2 deutsch = CentreOf("Native Option Sheet/Sheet/List/Viewport/Content/Entry 1");
    // The cancel entry hangs directly under the sheet, outside the scrolling list, though it goes
    // on with the list's numbering.
    const Vector2 cancel = CentreOf("Native Option Sheet/Sheet/Entry 3");
    EXPECT_EQ(HitAt(deutsch), "Entry 1");
    EXPECT_EQ(HitAt(cancel), "Entry 3");
    EXPECT_LT(cancel.y, deutsch.y);  // the cancel entry at the bottom
    // 590 of 600 is close to the top edge. The background there is 255 in red, so a value below
    // 160 means the dimmer covers it.
    EXPECT_LT(ui::UiSystem::Current().Framebuffer().Pixel(150, 590).r, 160);  // the app dimmed above the sheet
    Click(deutsch);
    EXPECT_EQ(calls.order, (std::vector<std::string>{"chosen 1", "dismissed"}));
    EXPECT_EQ(Native::OptionSheets().ShownCount(), 0);
    EXPECT_FALSE(engine::GameObject::Find("Native Option Sheet"));
    EXPECT_FALSE(OptionsDialog::IsActive().Value());
}

TEST_F(DrawnSheetTest, BackKeyTouchOutsideAndTheSheetGoingAwayEndAsCancel) {
    ShowLanguages();
    PressBack();
    EXPECT_EQ(calls.order, (std::vector<std::string>{"cancel", "dismissed"}));
    EXPECT_FALSE(back);  // the sheet took the back key
    EXPECT_FALSE(OptionsDialog::IsActive().Value());
    // With the sheet gone the same key must reach the app again.
    PressBack();
    EXPECT_TRUE(back);

    calls.order.clear();
    ShowLanguages();
    Click({150, 590});  // the dimmer above the sheet
    EXPECT_EQ(calls.order, (std::vector<std::string>{"cancel", "dismissed"}));

    calls.order.clear();
    ShowLanguages();
    // Something other than the dialog removes the sheet's object. The caller must still get its
    // cancel and dismissed, or the dialog would stay active with nothing on screen.
    engine::Object::Destroy(engine::GameObject::Find("Native Option Sheet"));
    runtime.Tick();
    EXPECT_EQ(calls.order, (std::vector<std::string>{"cancel", "dismissed"}));
    EXPECT_EQ(Native::OptionSheets().ShownCount(), 0);
    EXPECT_FALSE(OptionsDialog::IsActive().Value());
}

TEST_F(DrawnSheetTest, AnAlertAboveKeepsTheBackKeyAndTheProgramQuittingEndsAsCancel) {
    ShowLanguages();
    Alert alert;
    alert.Title = "Offline";
    alert.AddButton(AlertButtonRole::Positive, "OK");
    const AlertId id = Native::Alerts().Show(std::move(alert));
    runtime.Tick();
    PressBack();
    // The alert on top takes the key, so the sheet beneath gets no answer.
    EXPECT_TRUE(calls.order.empty());
    Native::Alerts().Dismiss(id);
    // The sheet is still open when the runtime ends, and its dialog has to be answered then. The
    // recorded calls belong to the fixture, so they outlast the restart and can be checked.
    runtime.Restart();  // the window closing ends the program
    EXPECT_EQ(calls.order, (std::vector<std::string>{"cancel", "dismissed"}));
    EXPECT_FALSE(OptionsDialog::IsActive().Value());
}

TEST_F(DrawnSheetTest, EntriesThatDoNotFitScroll) {
    std::vector<std::string> many;
    for (int i = 0; i < 30; ++i) many.push_back("Language " + std::to_string(i));
    // Thirty items are far more than the screen can hold. The cancel action is left empty, which
    // is allowed.
    calls.Dialog(many).SetCancelButton("Cancel", {}).Show();
    runtime.Tick();
    auto list = engine::GameObject::Find("Native Option Sheet/Sheet/List");
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->GetComponent<ui::ScrollRect>()->Vertical());
    const auto corners = ui::RectOf(*engine::GameObject::Find("Native Option Sheet/Sheet")).GetWorldCorners();
    // Corner 1 is an upper corner. The limit is 90% of 600, that is 540, with half a pixel allowed
    // for rounding.
    EXPECT_LE(corners[1].y, 600 * 0.9f + 0.5f);  // the sheet leaves the top of the screen free
    const Vector2 first = CentreOf("Native Option Sheet/Sheet/List/Viewport/Content/Entry 0");
    // The list opens scrolled to its start, so entry 0 is in view. The click below shows that a
    // tap inside the scrolling area still counts as a choice.
    EXPECT_EQ(HitAt(first), "Entry 0");
    Click(first);
    EXPECT_EQ(calls.order, (std::vector<std::string>{"chosen 0", "dismissed"}));
}

}  // namespace
}  // namespace korvan::native
