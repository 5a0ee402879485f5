/*
 * Checks the native services by calling them in a TestRuntime, where nothing that waits for a
 * frame happens until the test calls Tick. The services are reached through Native, whose entries
 * are the desktop ones in a fresh runtime and which a test may swap for fakes that write their
 * calls to a journal. Callbacks append to local vectors, so one comparison covers both which
 * callbacks ran and in what order. The alert tests at the end use the real drawn alert on a small
 * screen and drive it with injected touches and keys, then read back hits and pixels.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/native/Native.h"
#include "platform/native/desktop/DesktopServices.h"
#include "platform/native/desktop/DrawnAlerts.h"
#include "platform/native/fakes/FakeNative.h"
#include "platform/native/tests/DrawnDialogs.h"
#include "platform/render/Texture.h"
#include "platform/testing/TestRuntime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace korvan::native {
namespace {

using testing::TestRuntime;
using tests::HitAt;

TEST(NativeUrls, OnlyHttpAndHttpsAreWebAddresses) {
    for (const char* url : {"http://a.example", "https://a.example/path?q=1", "HTTPS://A.EXAMPLE"})
        EXPECT_TRUE(IsWebUrl(url)) << url;
    for (const char* url : {"", "a.example", "file:///etc/passwd", "javascript:alert(1)", "ftp://a.example",
                            "https://", "http://a.example/x y", "korvan://space/1", " https://a.example"})
        EXPECT_FALSE(IsWebUrl(url)) << url;
}

TEST(NativeUrls, DesktopOpenerSpawnsXdgOpenForWebAddressesOnly) {
    std::vector<std::vector<std::string>> spawned;
    // The opener is handed the function that would start the program, so the test sees the
    // argument list and no process runs. Returning true reports a successful start, which OpenUrl
    // passes on as its own result.
    DesktopUrlOpener opener([&](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return true;
    });
    std::vector<std::string> warnings;
    auto listening = Log::OnMessage([&](const LogMessage& message) {
        if (message.level == LogLevel::Warning) warnings.push_back(message.text);
    });
    EXPECT_TRUE(opener.OpenUrl("https://korvan.app/help"));
    EXPECT_FALSE(opener.OpenUrl("file:///etc/passwd"));
    EXPECT_FALSE(opener.OpenUrl("--help"));  // never reaches the program as an option either
    opener.OpenStore();
    // Four calls but two starts: the help page and the store page. The two refused addresses must
    // not get as far as the launcher. This is an ASSERT because the next lines index into the
    // list.
    ASSERT_EQ(spawned.size(), 2u);
    EXPECT_EQ(spawned[0], (std::vector<std::string>{"xdg-open", "https://korvan.app/help"}));
    EXPECT_EQ(spawned[1][1], opener.StoreUrl());
    // One warning for each refused address, naming it; opening the store page adds none.
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_NE(warnings[0].find("file:///etc/passwd"), std::string::npos);
}

TEST(NativePermissions, EditorAnswersTheStoredValuesAndNotDeterminedWithoutThem) {
    TestRuntime runtime;
    EditorDevicePermissions permissions;
    std::vector<DevicePermissionStatus> answers;
    // Asked while no value is stored, so this answer has to be NotDetermined even though the
    // camera key is set a few lines on. No frame runs in this test, so both answers must come
    // without one.
    permissions.RequestCameraAccess([&](DevicePermissionStatus status) { answers.push_back(status); });
    EXPECT_EQ(permissions.GetMicrophoneStatus(), DevicePermissionStatus::NotDetermined);
    engine::PlayerPrefs::SetInt(EditorDevicePermissions::kCameraKey, 2);
    engine::PlayerPrefs::SetInt(EditorDevicePermissions::kPhotosKey, 1);
    // 9 stands for no status. It has to read like a missing key, not be cast to a status that does
    // not exist; 2 reads as Authorized and 1 as Denied.
    engine::PlayerPrefs::SetInt(EditorDevicePermissions::kMicrophoneKey, 9);
    permissions.RequestCameraAccess([&](DevicePermissionStatus status) { answers.push_back(status); });
    EXPECT_EQ(answers, (std::vector{DevicePermissionStatus::NotDetermined, DevicePermissionStatus::Authorized}));
    EXPECT_EQ(permissions.GetPhotosStatus(), DevicePermissionStatus::Denied);
    EXPECT_EQ(permissions.GetMicrophoneStatus(), DevicePermissionStatus::NotDetermined);
}

TEST(NativeServices, EachRuntimeStartsWithTheDesktopServices) {
    TestRuntime runtime;
    EXPECT_NE(dynamic_cast<SilentDevicePermissions*>(&Native::Permissions()), nullptr);
    {
        // The fake replaces the services for as long as it lives. The inner block ends it, and the
        // check after the block shows that the desktop alerts are back without a restart.
        fakes::FakeNative fake;
        EXPECT_EQ(&Native::Alerts(), fake.alerts.get());
        Native::Clipboard().SetText("copied");
        EXPECT_EQ(*fake.journal, (fakes::Journal{"Clipboard.SetText(copied)"}));
    }
    EXPECT_NE(dynamic_cast<DrawnAlerts*>(&Native::Alerts()), nullptr);
    // This fake is set by hand, with no FakeNative to take it out again. The restart alone must
    // bring the desktop opener back, or one test's fake would leak into the next runtime.
    auto fake = std::make_shared<fakes::FakeUrlOpener>(std::make_shared<fakes::Journal>());
    Native::SetUrls(fake);
    runtime.Restart();
    EXPECT_NE(dynamic_cast<DesktopUrlOpener*>(&Native::Urls()), nullptr);
    // Editor mode must leave the opener as it is; the same desktop type answers.
    engine::Application::SetIsEditor(true);
    EXPECT_NE(dynamic_cast<DesktopUrlOpener*>(&Native::Urls()), nullptr);
}

TEST(NativeShare, DesktopSheetLeavesTextAndFilePathsOnTheClipboardAndLogsIt) {
    TestRuntime runtime;
    std::vector<std::string> infos;
    auto listening = Log::OnMessage([&](const LogMessage& message) {
        if (message.level == LogLevel::Info) infos.push_back(message.text);
    });
    struct Case {
        ShareContent content;
        std::string clipboard;
    };
    // The text comes first, then one path to a line. With an empty text the clipboard starts at
    // the path itself, with no blank line before it.
    const Case cases[] = {
        {{"Share", "Look\nhttps://a.example/s", {}}, "Look\nhttps://a.example/s"},
        {{"Share", "Look", {"/tmp/a.png", "/tmp/b.mp4"}}, "Look\n/tmp/a.png\n/tmp/b.mp4"},
        {{"Share", "", {"/tmp/a.png"}}, "/tmp/a.png"},
    };
    ASSERT_NE(dynamic_cast<ClipboardShareSheet*>(&Native::Share()), nullptr);
    for (const auto& c : cases) {
        Native::Share().Share(c.content);
        EXPECT_EQ(Native::Clipboard().GetText(), c.clipboard);
    }
    // One info message for each share, so infos[1] belongs to the second case, the one with two
    // files.
    ASSERT_EQ(infos.size(), 3u);
    EXPECT_NE(infos[1].find("2 file"), std::string::npos) << infos[1];
}

TEST(NativeLinks, ALinkHandedInIsHeardInTheNextFrameWithItsQuery) {
    TestRuntime runtime;
    std::vector<std::string> heard;
    auto listening = Native::Links().Listen([&](const LinkActivation& link) {
        heard.push_back(link.Url);
        // The size check lets just the first link post another. Without it each delivery would
        // post a new link, and the chain would go on for as long as frames run.
        if (heard.size() == 1) Native::Links().Activate("korvan://?second=1");  // from inside a handler
    });
    Native::Links().Activate("korvan://space?uuid=a%20b&uuid=c&flag");
    // Activate only queues the link. Neither the listener nor Last() may know of it before the
    // frame, so a caller is never re-entered from its own call.
    EXPECT_TRUE(heard.empty()) << "never inside the call";
    EXPECT_FALSE(Native::Links().Last());
    runtime.Tick();
    // Still one link after this frame: the one posted by the handler waits for the next Tick
    // instead of being delivered in the same pass.
    ASSERT_EQ(heard, (std::vector<std::string>{"korvan://space?uuid=a%20b&uuid=c&flag"}));
    // The query is decoded, so %20 becomes a space. Of a repeated key the first value stays ("a
    // b", not "c"), and a key without "=" maps to an empty text.
    EXPECT_EQ(Native::Links().Last()->QueryString(), (std::map<std::string, std::string>{{"uuid", "a b"}, {"flag", ""}}));
    runtime.Tick();
    EXPECT_EQ(heard.back(), "korvan://?second=1");

    // A link posted before a restart is not delivered by the next runtime's service.
    Native::Links().Activate("korvan://late");
    runtime.Restart();
    runtime.Tick();
    // Last() is empty for two reasons: the late link went with the old runtime, and the two links
    // heard before the restart are not carried over either.
    EXPECT_FALSE(Native::Links().Last());
}

TEST(NativeLinks, ALinkThatCameBeforeAnyListenerGoesToTheFirstOne) {
    TestRuntime runtime;
    Native::Links().Activate("korvan://?opened=1");
    // Three frames pass with nobody listening. The link must be kept through all of them, not
    // dropped at the first frame that finds no listener.
    runtime.Tick(3);
    std::vector<std::string> first, second, gone;
    {
        auto dropped = Native::Links().Listen([&](const LinkActivation& link) { gone.push_back(link.Url); });
        // Listening alone does not use the link up; delivery waits for a frame, and by then this
        // listener has gone.
        dropped->Dispose();  // left before the frame came: the link goes to those listening then
    }
    // Both of these hear the waiting link because the listener that came first has left. At the
    // end of the test the first listener stays, and there the second one hears nothing.
    auto a = Native::Links().Listen([&](const LinkActivation& link) { first.push_back(link.Url); });
    auto b = Native::Links().Listen([&](const LinkActivation& link) { second.push_back(link.Url); });
    EXPECT_TRUE(first.empty()) << "in the next frame";
    runtime.Tick();
    EXPECT_TRUE(gone.empty());
    EXPECT_EQ(first, (std::vector<std::string>{"korvan://?opened=1"}));
    EXPECT_EQ(second, (std::vector<std::string>{"korvan://?opened=1"}));
    Native::Links().Activate("korvan://?again=1");
    runtime.Tick();
    EXPECT_EQ(first.back(), "korvan://?again=1");
    // Two links in all for the second listener: the early one and this one. A link that arrives
    // while both listen goes to both, once each.
    EXPECT_EQ(second.size(), 2u);

    // Only the first listener hears an early link.
    runtime.Restart();
    Native::Links().Activate("korvan://?early=1");
    runtime.Tick();
    std::vector<std::string> one, two;
    auto c = Native::Links().Listen([&](const LinkActivation& link) { one.push_back(link.Url); });
    auto d = Native::Links().Listen([&](const LinkActivation& link) { two.push_back(link.Url); });
    runtime.Tick();
    EXPECT_EQ(one, (std::vector<std::string>{"korvan://?early=1"}));
    EXPECT_TRUE(two.empty());
}

TEST(NativeFakes, ScriptedAlertAnswersOnTheNextFrameActionBeforeDismissed) {
    TestRuntime runtime;
    fakes::FakeNative fake;
    std::vector<std::string> order;
    // The answer is scripted before the alert is shown; the fake then presses the Positive button
    // by itself in the next frame.
    fake.alerts->Script(AlertButtonRole::Positive);
    Alert alert;
    alert.Title = "Title";
    alert.Message = "Body";
    alert.AddButton(AlertButtonRole::Neutral, "Cancel", [&] { order.push_back("cancel"); })
        .AddButton(AlertButtonRole::Positive, "Settings", [&] { order.push_back("settings"); })
        .OnDismissed([&] { order.push_back("dismissed"); });
    Native::Alerts().Show(std::move(alert));
    // Show must return before any action runs, and until the frame comes the alert counts as
    // shown.
    EXPECT_TRUE(order.empty());
    EXPECT_EQ(Native::Alerts().ShownCount(), 1);
    runtime.Tick();
    // The pressed button's action runs before the dismissed action, and the Neutral button's
    // action stays silent.
    EXPECT_EQ(order, (std::vector<std::string>{"settings", "dismissed"}));
    EXPECT_EQ(Native::Alerts().ShownCount(), 0);
    EXPECT_EQ(fake.journal->front(), "Alerts.Show(Title | Body | Neutral:Cancel, Positive:Settings)");
}

// The desktop alert, drawn and clicked through pointer events on a 400 x 300 screen.
struct DrawnAlertTest : ::testing::Test {
    // Must stay the first member: members are built in the order they are declared, and the event
    // system below is created as an object in this runtime.
    TestRuntime runtime{[] {
        engine::RuntimeSettings settings;
        settings.screenWidth = 400;
        settings.screenHeight = 300;
        return settings;
    }()};
    engine::Ref<ui::EventSystem> events = engine::GameObject::Create("events")->AddComponent<ui::EventSystem>();
    std::vector<std::string> order;

    DrawnAlertTest() {
        // The app's own screen under the alert: white, taking clicks.
        auto page = ui::MakeUiObject("page");
        page->AddComponent<ui::Canvas>();
        auto image = ui::MakeUiObject("page image", &ui::RectOf(*page));
        auto& rect = ui::RectOf(*image);
        // Anchors at opposite corners with no extra size stretch the image over the whole canvas.
        // Any point the alert does not cover therefore hits "page image".
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetSizeDelta({0, 0});
        image->AddComponent<ui::Image>();
        // Black behind the white page, so a dimmed pixel that comes out grey proves that the page
        // itself was drawn under the dimmer.
        ui::UiSystem::Current().SetClearColor({0, 0, 0, 255});
    }

    void Click(Vector2 point) { tests::Click(runtime, point); }
};

TEST_F(DrawnAlertTest, ButtonClickedRunsItsActionThenDismissedAndTheAlertGoes) {
    // The test owns this alert service instead of using the one in Native, so ShownCount covers
    // just the alerts shown here.
    DrawnAlerts alerts;
    Alert alert;
    alert.Title = "Microphone";
    alert.Message = "Allow the microphone in the settings.";
    alert.AddButton(AlertButtonRole::Neutral, "Not now", [&] { order.push_back("not now"); })
        .AddButton(AlertButtonRole::Positive, "Settings", [&] { order.push_back("settings"); })
        .OnDismissed([&] { order.push_back("dismissed"); });
    alerts.Show(std::move(alert));
    runtime.Tick();

    // Panel of 320 x 152.5 centred; two buttons 27.5 high at the panel's bottom, left to right.
    const Vector2 left{124, 100}, right{276, 100}, outside{10, 10};
    // The panel spans x 40 to 360 and y 73.75 to 226.25, with y counted upward, so y = 100 lies in
    // the button row near its bottom edge. The points 124 and 276 are both 76 from the middle, one
    // on each button, and (10, 10) is off the panel.
    EXPECT_EQ(HitAt(left), "Button 0");
    EXPECT_EQ(HitAt(right), "Button 1");
    EXPECT_EQ(HitAt(outside), "Dimmer");
    const auto path = engine::Application::PersistentDataPath() + "/alert.png";
    ASSERT_TRUE(ui::UiSystem::Current().Framebuffer().SavePNG(path));
    render::Texture2D png(1, 1);
    ASSERT_TRUE(png.LoadImage(engine::Files::ReadAllBytes(path)));
    const auto dimmed = ToColor32(png.GetPixel(10, 10));
    // Half black over white 255 gives about 128, between the two bounds. An undimmed page would be
    // 255 and a missing page close to 0.
    EXPECT_LT(dimmed.r, 160);  // white page under half-black dimmer
    EXPECT_GT(dimmed.r, 100);
    const auto button = ToColor32(png.GetPixel(276, 90));
    // The Positive button is drawn in a blue tone, so its blue lies well above its red.
    EXPECT_GT(button.b, button.r + 100);
    EXPECT_GT(ToColor32(png.GetPixel(200, 200)).r, 230);  // the light panel

    Click(outside);
    EXPECT_TRUE(order.empty());  // the dimmer takes it; the alert stays
    // BackPressed is what the app hears. While the alert is up it must take the key without
    // passing it on and without closing; the same flag turns true below, once the alert has gone.
    bool back = false;
    auto listening = events->BackPressed().Subscribe([&] { back = true; });
    tests::PressBack(runtime);
    EXPECT_FALSE(back);
    EXPECT_EQ(alerts.ShownCount(), 1);

    Click(right);
    EXPECT_EQ(order, (std::vector<std::string>{"settings", "dismissed"}));
    EXPECT_EQ(alerts.ShownCount(), 0);
    // The dimmer must go with the panel, or it would keep swallowing the page's clicks.
    EXPECT_EQ(HitAt(outside), "page image");
    tests::PressBack(runtime);
    EXPECT_TRUE(back);
}

TEST_F(DrawnAlertTest, DismissByCodeRunsOnlyDismissedAndNewerAlertsLieOnTop) {
    DrawnAlerts alerts;
    Alert first;
    first.Title = "First";
    first.Message = "";
    first.AddButton(AlertButtonRole::Positive, "OK", [&] { order.push_back("first ok"); });
    first.OnDismissed([&] { order.push_back("first dismissed"); });
    const AlertId firstId = alerts.Show(std::move(first));
    // The busy alert has no action of its own in this test, so closing it leaves no trace in the
    // order list.
    const AlertId busy = alerts.ShowBusy("Please wait", "");
    runtime.Tick();
    EXPECT_EQ(alerts.ShownCount(), 2);
    EXPECT_EQ(HitAt({200, 150}), "Panel");  // the busy panel, above the first alert's button row
    alerts.Dismiss(busy);
    alerts.Dismiss(firstId);
    // Dismissing an alert that is already closed does nothing; a second "first dismissed" would
    // show in the list.
    alerts.Dismiss(firstId);
    // No frame runs after the dismissals, so the dismissed action has to run inside Dismiss. The
    // OK action does not run, since no button was pressed.
    EXPECT_EQ(order, (std::vector<std::string>{"first dismissed"}));
    EXPECT_EQ(alerts.ShownCount(), 0);
}

}  // namespace
}  // namespace korvan::native
