/*
 * Checks the static permissions manager over the Android implementation, and over its built-in
 * desktop and editor ones. Calls go from the manager to the implementation and on to a bridge,
 * which is faked here to hold grants, record questions and opened screens, and fail on demand.
 * Android reports just granted or not, so the implementation marks a permission in the player
 * prefs when it asks; an ungranted permission is NotDetermined without the mark and Denied with
 * it.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/device/AndroidDevicePermissions.h"
#include "app/device/DevicePermissionsManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::app {
namespace {

using S = DevicePermissionStatus;

// The Android platform as far as the permissions see it; each question waits for Answer().
struct FakeAndroid final : IAndroidPermissionsBridge {
    std::set<std::string> granted;
    std::vector<std::string> asked;
    // Holds the callback of the latest question only; a new request replaces it. The tests answer
    // with 0 for granted and -1 for refused.
    std::function<void(int)> pending;
    bool notificationsEnabled = true;
    bool notificationsQueryFails = false;
    bool managerQueryFails = false;
    std::set<std::string> enabledChannels;
    std::vector<std::string> opened;
    bool intentFails = false;

    bool IsPermissionGranted(const std::string& p) override { return granted.count(p) > 0; }
    void RequestPermission(const std::string& p, std::function<void(int)> answer) override {
        // Looks for the mark at the moment of the question, which lets the test prove that it is
        // written before the system is asked and not after the answer.
        asked.push_back(p + (engine::PlayerPrefs::HasKey(p) ? " (marked)" : " (unmarked)"));
        pending = std::move(answer);
    }
    bool AreNotificationsEnabled() override {
        if (notificationsQueryFails) throw std::runtime_error("no platform package");
        return notificationsEnabled;
    }
    bool AreNotificationsEnabledByManager() override {
        if (managerQueryFails) throw std::runtime_error("no manager");
        return notificationsEnabled;
    }
    bool IsNotificationChannelEnabled(const std::string& c) override { return enabledChannels.count(c) > 0; }
    // Refusing here makes OpenSettings take the route through the details intent.
    bool CanOpenSettings(const std::string&) override { return false; }
    void OpenApplicationDetails() override { opened.push_back("details"); }
    // Records the call as one line with the first extra alone. Empty data and category still leave
    // their separators, hence the three spaces before the 0 in the expected text. A failing intent
    // throws before it is recorded.
    void StartIntent(const std::string& action, const std::string& data, const std::string& category, int flags,
                     const std::vector<std::pair<std::string, std::string>>& extras) override {
        if (intentFails) throw std::runtime_error("no activity");
        opened.push_back(action + " " + data + " " + category + " " + std::to_string(flags) +
                         (extras.empty() ? "" : " " + extras[0].first + "=" + extras[0].second));
    }
    void OpenNotificationChannelSettings(const std::string& c) override { opened.push_back("channel " + c); }
    std::string PackageName() override { return "com.korvan.app"; }
};

struct AndroidPermissionsTest : ::testing::Test {
    testing::TestRuntime runtime;
    std::shared_ptr<FakeAndroid> android = std::make_shared<FakeAndroid>();
    std::shared_ptr<AndroidDevicePermissions> permissions = std::make_shared<AndroidDevicePermissions>(android);
    // The manager keeps its implementation statically, so the destructor has to take this one out
    // again before the next test.
    AndroidPermissionsTest() { DevicePermissionsManager::SetImpl(permissions); }
    ~AndroidPermissionsTest() override { DevicePermissionsManager::SetImpl(nullptr); }
};

TEST_F(AndroidPermissionsTest, FirstRequestMarksThePermissionAndARefusalStaysDenied) {
    std::vector<S> answers;
    auto record = [&](S status) { answers.push_back(status); };
    EXPECT_EQ(DevicePermissionsManager::GetCameraStatus(), S::NotDetermined);
    DevicePermissionsManager::RequestCameraAccess(record);
    EXPECT_EQ(android->asked, (std::vector<std::string>{"android.permission.CAMERA (marked)"}));
    EXPECT_TRUE(answers.empty());  // the system's question is still up
    android->pending(-1);
    // The mark is set and nothing is granted, so this is answered with Denied inside the call and
    // the list of questions stays at one.
    DevicePermissionsManager::RequestCameraAccess(record);
    EXPECT_EQ(answers, (std::vector{S::Denied, S::Denied}));
    EXPECT_EQ(android->asked.size(), 1u);  // no second question
    // A grant outweighs the mark: the status is Authorized although the question was refused
    // earlier.
    android->granted.insert(AndroidDevicePermissions::kCamera);  // granted in the settings later
    EXPECT_EQ(DevicePermissionsManager::GetCameraStatus(), S::Authorized);

    DevicePermissionsManager::RequestMicrophoneAccess(record);
    // An answer outside the expected range is thrown back at whoever delivers it, and the recorded
    // answers stay as they were.
    EXPECT_THROW(android->pending(5), std::out_of_range);
    DevicePermissionsManager::RequestPhotosAccess(record);
    android->pending(0);
    EXPECT_EQ(answers.back(), S::Authorized);
}

// A request for notifications asks nothing and answers Authorized, even while the status is
// Denied. The status comes from the direct query, then from the manager if that throws, and is
// Authorized if both throw.
TEST_F(AndroidPermissionsTest, NotificationsAnswerAtOnceAndFallBackWhenQueriesFail) {
    std::vector<S> answers;
    android->notificationsEnabled = false;
    DevicePermissionsManager::RequestRemoteNotificationsAccess([&](S status) { answers.push_back(status); });
    EXPECT_EQ(answers, (std::vector{S::Authorized}));
    EXPECT_EQ(DevicePermissionsManager::GetRemoteNotificationsStatus(), S::Denied);
    android->notificationsQueryFails = true;
    EXPECT_EQ(DevicePermissionsManager::GetRemoteNotificationsStatus(), S::Denied);  // the manager says so
    android->managerQueryFails = true;
    EXPECT_EQ(DevicePermissionsManager::GetRemoteNotificationsStatus(), S::Authorized);

    android->notificationsQueryFails = android->managerQueryFails = false;
    android->notificationsEnabled = true;
    android->enabledChannels = {"news"};
    EXPECT_EQ(DevicePermissionsManager::GetRemoteNotificationsStatus("news"), S::Authorized);
    // Notifications are on for the app as a whole, but this channel is not among the enabled ones,
    // which is enough for Denied.
    EXPECT_EQ(DevicePermissionsManager::GetRemoteNotificationsStatus("chat"), S::Denied);
    EXPECT_EQ(DevicePermissionsManager::GetRemoteNotificationsStatus(""), S::Authorized);
}

TEST_F(AndroidPermissionsTest, SettingsScreensFallBackInOrder) {
    DevicePermissionsManager::OpenSettings();
    DevicePermissionsManager::OpenNotificationSettings("news");
    // With notifications off for the whole app, a channel's own screen is no longer opened; the
    // app's notification screen is used instead.
    android->notificationsEnabled = false;
    DevicePermissionsManager::OpenNotificationSettings("news");
    android->intentFails = true;
    DevicePermissionsManager::OpenNotificationSettings("news");  // falls back to the details intent, which fails too
    // Four calls leave three entries: the last one lost both its intents and ended without
    // throwing.
    EXPECT_EQ(android->opened,
              (std::vector<std::string>{
                  "android.settings.APPLICATION_DETAILS_SETTINGS package:com.korvan.app android.intent.category.DEFAULT 268435456",
                  "channel news",
                  "android.settings.APP_NOTIFICATION_SETTINGS   0 android.provider.extra.APP_PACKAGE=com.korvan.app"}));
}

// No implementation is set here, so the manager picks one itself: the desktop one reports
// Authorized, the editor one NotDetermined, for requests as well as for status queries.
TEST(DevicePermissionsManagerTest, DesktopAndEditorImplementations) {
    testing::TestRuntime runtime;
    EXPECT_EQ(DevicePermissionsManager::GetMicrophoneStatus(), S::Authorized);
    // Begins a new run before the editor flag is set, so the second half does not continue with
    // the desktop's state.
    runtime.Restart();
    engine::Application::SetIsEditor(true);
    std::vector<S> answers;
    DevicePermissionsManager::RequestPhotosAccess([&](S status) { answers.push_back(status); });
    EXPECT_EQ(answers, (std::vector{S::NotDetermined}));
    EXPECT_EQ(DevicePermissionsManager::GetRemoteNotificationsStatus("news"), S::NotDetermined);
}

}  // namespace
}  // namespace korvan::app
