/*
 * Checks the device preferences for language, microphone in videos and saving media to disk, from
 * stored value to permission and back. The two switches are optional booleans stored as integers:
 * 0 for not chosen, 1 for off and 2 for on. A new preferences object reads the store and corrects
 * it against the permissions, an update command may first ask for the permission, and a return
 * from the background checks it again. Commands are handled in a later frame, so the tests tick
 * before looking at the result.
 */
#include <gtest/gtest.h>

#include "app/device/AppDevicePrefs.h"
#include "app/l10n/AppLanguages.h"
#include "app/l10n/LocalizationUtils.h"
#include "platform/engine/Application.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/l10n/TermStore.h"
#include "platform/native/fakes/FakeNative.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::app {
namespace {

using native::AlertButtonRole;
using native::DevicePermissionStatus;
using Kind = native::fakes::FakeDevicePermissions::Kind;
using engine::PlayerPrefs;

struct AppDevicePrefsTest : ::testing::Test {
    testing::TestRuntime runtime;
    native::fakes::FakeNative native;
    std::shared_ptr<AppLanguages> languages;

    AppDevicePrefsTest() {
        // The terms are held statically, so they are reset before the languages are built from
        // them and again in the destructor; otherwise one test's terms would reach the next.
        l10n::TermStore::ResetForTests();
        languages = std::make_shared<AppLanguages>();
    }
    ~AppDevicePrefsTest() override { l10n::TermStore::ResetForTests(); }

    // Builds the preferences from whatever the store holds at that moment, so stored values and
    // permission states must be set before the call.
    std::shared_ptr<AppDevicePrefs> Make() { return std::make_shared<AppDevicePrefs>(languages); }
};

TEST_F(AppDevicePrefsTest, FirstStartHasNoChoicesAndWritesThemAsNotChosen) {
    // A leftover key from the login setting; constructing the preferences is expected to remove
    // it.
    PlayerPrefs::SetInt(AppDevicePrefs::kObsoleteLoginWithWebViewKey, 1);
    auto prefs = Make();
    EXPECT_EQ(prefs->ChosenLanguage.Value(), AppLanguage::Empty());
    EXPECT_EQ(prefs->IncludeMicForVideos().Value(), std::nullopt);
    EXPECT_EQ(prefs->SaveMediaToDisk().Value(), std::nullopt);
    EXPECT_TRUE(PlayerPrefs::HasKey(AppDevicePrefs::kIncludeMicKey));
    // The default of -1 separates a stored 0 from a missing key: the constructor writes "not
    // chosen" explicitly.
    EXPECT_EQ(PlayerPrefs::GetInt(AppDevicePrefs::kIncludeMicKey, -1), 0);
    EXPECT_EQ(PlayerPrefs::GetInt(AppDevicePrefs::kSaveToDiskKey, -1), 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(AppDevicePrefs::kObsoleteLoginWithWebViewKey));
}

TEST_F(AppDevicePrefsTest, StoredValuesAreReadBackAndUnknownOnesCountAsNotChosen) {
    PlayerPrefs::SetString(AppDevicePrefs::kLanguageKey, "en");
    // 7 is none of the known values 0, 1 and 2, so it is read as not chosen and overwritten with
    // 0.
    PlayerPrefs::SetInt(AppDevicePrefs::kIncludeMicKey, 7);
    PlayerPrefs::SetInt(AppDevicePrefs::kSaveToDiskKey, 1);
    {
        auto prefs = Make();
        EXPECT_EQ(prefs->ChosenLanguage.Value(), (AppLanguage{"English", "en"}));
        EXPECT_EQ(prefs->IncludeMicForVideos().Value(), std::nullopt);
        EXPECT_EQ(PlayerPrefs::GetInt(AppDevicePrefs::kIncludeMicKey), 0);
        EXPECT_EQ(prefs->SaveMediaToDisk().Value(), false);
        // Setting a language writes its code without checking it against the offered ones. The
        // check comes on reading, which is why the next run ends with the empty language.
        prefs->ChosenLanguage.SetValue(AppLanguage{"Klingon", "tlh"});
        EXPECT_EQ(PlayerPrefs::GetString(AppDevicePrefs::kLanguageKey), "tlh");
    }
    runtime.Restart();  // the store was saved: a new run reads it from the file
    auto prefs = Make();
    EXPECT_EQ(prefs->ChosenLanguage.Value(), AppLanguage::Empty());  // a code no source offers
    EXPECT_EQ(prefs->SaveMediaToDisk().Value(), false);
}

// Each update as the permission answers: the state before, the state asked for, the status of
// the permission (and what a request answers), and the state after.
TEST_F(AppDevicePrefsTest, UpdatesFollowThePermission) {
    using S = DevicePermissionStatus;
    // The requests field is the number of native calls the update may cause: 1 where the
    // permission is undetermined and the switch is turned on, otherwise 0.
    struct Case {
        std::optional<bool> before;
        bool asked;
        S status;
        S answer;
        std::optional<bool> after;
        int requests;
    };
    const Case cases[] = {
        {std::nullopt, true, S::Authorized, S::Authorized, true, 0},
        {std::nullopt, true, S::NotDetermined, S::Authorized, true, 1},
        {std::nullopt, true, S::NotDetermined, S::Denied, false, 1},
        // Off with no earlier choice ends off, whatever the permission says.
        {std::nullopt, false, S::Authorized, S::Authorized, false, 0},
        {std::nullopt, false, S::NotDetermined, S::Authorized, false, 0},
        {false, true, S::Authorized, S::Authorized, true, 0},
        {true, false, S::Authorized, S::Authorized, false, 0},
    };
    for (const auto& c : cases) {
        // Encodes the earlier state as the store does: no choice is 0, off is 1 and on is 2.
        const int stored = c.before ? (*c.before ? 2 : 1) : 0;
        PlayerPrefs::SetInt(AppDevicePrefs::kSaveToDiskKey, stored);
        native.permissions->SetStatus(Kind::Photos, c.status);
        native.permissions->SetRequestAnswer(Kind::Photos, c.answer, true);
        // Cleared after the setup, so the count at the end covers just the calls made for this
        // update. A stray alert or a second request would raise it.
        native.journal->clear();
        auto prefs = Make();
        prefs->UpdateSaveMediaToDisk().Execute(c.asked);
        EXPECT_EQ(prefs->SaveMediaToDisk().Value(), c.before) << "handled a frame later";
        runtime.Tick(3);
        EXPECT_EQ(prefs->SaveMediaToDisk().Value(), c.after) << c.asked << " " << static_cast<int>(c.status);
        EXPECT_EQ(PlayerPrefs::GetInt(AppDevicePrefs::kSaveToDiskKey), c.after ? (*c.after ? 2 : 1) : 0);
        EXPECT_EQ(static_cast<int>(native.journal->size()), c.requests);
        // Ends this object before the next case creates another one over the same store and
        // permissions.
        prefs->Dispose();
    }
}

// Subscribing delivers the current value at once, which accounts for the leading empty entry. The
// second request for on changes nothing and adds no entry, so the list stays at two.
TEST_F(AppDevicePrefsTest, AskingTwiceForOnNotifiesOnceAndOffAlwaysNotifies) {
    native.permissions->SetStatus(Kind::Microphone, DevicePermissionStatus::Authorized);
    auto prefs = Make();
    std::vector<std::optional<bool>> seen;
    auto watching = prefs->IncludeMicForVideos().Subscribe([&](const std::optional<bool>& value) { seen.push_back(value); });
    prefs->UpdateIncludeMicForVideos().Execute(true);
    runtime.Tick(2);
    prefs->UpdateIncludeMicForVideos().Execute(true);
    runtime.Tick(2);
    EXPECT_EQ(seen, (std::vector<std::optional<bool>>{std::nullopt, true}));
    prefs->UpdateIncludeMicForVideos().Execute(false);
    runtime.Tick(2);
    EXPECT_EQ(seen.back(), false);
}

// With the permission denied, no system request can help, so an alert offers the settings instead.
// Both buttons end with the switch off; they differ in whether the device settings are opened.
TEST_F(AppDevicePrefsTest, RefusedPermissionShowsTheSettingsAlertAndEndsOff) {
    struct Case {
        bool mic;
        const char* prefix;
        AlertButtonRole pressed;
        bool settingsOpened;
    };
    const Case cases[] = {
        {true, "Video-Microphone-Permission-Missing", AlertButtonRole::Positive, true},
        {false, "Media-Gallery-Permission-Missing", AlertButtonRole::Neutral, false},
    };
    for (const auto& c : cases) {
        native.permissions->SetStatus(c.mic ? Kind::Microphone : Kind::Photos, DevicePermissionStatus::Denied);
        native.journal->clear();
        auto prefs = Make();
        // Refers to state inside the preferences object, so it may be used only until that object
        // goes away at the end of the case.
        const auto& choice = c.mic ? prefs->IncludeMicForVideos() : prefs->SaveMediaToDisk();
        (c.mic ? prefs->UpdateIncludeMicForVideos() : prefs->UpdateSaveMediaToDisk()).Execute(true);
        runtime.Tick(2);
        ASSERT_EQ(native.alerts->ShownCount(), 1);
        const auto& alert = native.alerts->Top().Content;
        const std::string prefix = c.prefix;
        EXPECT_EQ(alert.Title, LocalizationUtils::LocalizeTermForAlert(prefix + "-Title"));
        EXPECT_NE(alert.Title, prefix + "-Title") << "the term has an English text";
        EXPECT_EQ(alert.Message, LocalizationUtils::LocalizeTermForAlert(prefix + "-Body"));
        ASSERT_EQ(alert.Buttons.size(), 2u);
        EXPECT_EQ(alert.Buttons[0].Role, AlertButtonRole::Neutral);
        EXPECT_EQ(alert.Buttons[0].Text, LocalizationUtils::LocalizeTermForAlert(prefix + "-Cancel-Button"));
        EXPECT_EQ(alert.Buttons[1].Role, AlertButtonRole::Positive);
        EXPECT_EQ(alert.Buttons[1].Text, LocalizationUtils::LocalizeTermForAlert(prefix + "-Settings-Button"));
        // While the alert is open the choice keeps its earlier state; it turns to off in the press
        // itself, without another tick.
        EXPECT_EQ(choice.Value(), std::nullopt);
        native.alerts->Press(c.pressed);
        EXPECT_EQ(choice.Value(), false);
        // Compares two booleans: the last native call is the one opening the settings exactly when
        // the case expects it.
        EXPECT_EQ(native.journal->back() == "Permissions.OpenDeviceSettings()", c.settingsOpened);
        prefs->Dispose();
    }
}

// The permission is compared with the stored choice at construction and on each resume shown here.
// Losing it turns the choice off for good: the correction is stored as 1, and a later grant does
// not restore it.
TEST_F(AppDevicePrefsTest, PermissionWithdrawnInTheBackgroundTurnsTheChoiceOffOnReturn) {
    PlayerPrefs::SetInt(AppDevicePrefs::kIncludeMicKey, 2);
    PlayerPrefs::SetInt(AppDevicePrefs::kSaveToDiskKey, 2);
    native.permissions->SetStatus(Kind::Microphone, DevicePermissionStatus::Authorized);
    // Stored as on but denied by the system, so this switch is corrected by the constructor,
    // before any pause.
    native.permissions->SetStatus(Kind::Photos, DevicePermissionStatus::Denied);
    auto prefs = Make();
    EXPECT_EQ(prefs->IncludeMicForVideos().Value(), true);
    EXPECT_EQ(prefs->SaveMediaToDisk().Value(), false);  // checked at start
    engine::Application::SimulatePause(true);
    native.permissions->SetStatus(Kind::Microphone, DevicePermissionStatus::Denied);
    EXPECT_EQ(prefs->IncludeMicForVideos().Value(), true);  // going away checks nothing
    engine::Application::SimulatePause(false);
    EXPECT_EQ(prefs->IncludeMicForVideos().Value(), false);
    EXPECT_EQ(PlayerPrefs::GetInt(AppDevicePrefs::kIncludeMicKey), 1);
    native.permissions->SetStatus(Kind::Microphone, DevicePermissionStatus::Authorized);
    engine::Application::SimulatePause(true);
    engine::Application::SimulatePause(false);
    EXPECT_EQ(prefs->IncludeMicForVideos().Value(), false);  // granting again does not turn it on
}

}  // namespace
}  // namespace korvan::app
