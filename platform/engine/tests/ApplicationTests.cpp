/*
 * Drives the preference store, the application's identity, folders and events, and the screen
 * state through their static interfaces. Those interfaces act on the runtime that is currently
 * alive, so each test builds one before its first call. The preference tests go through the file
 * on disk: a restart ends one runtime and starts the next over the same data, and some tests plant
 * or read the JSON file themselves to see what a save does with it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/engine/tests/Support.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::engine {
namespace {

using ::testing::HasSubstr;
using korvan::testing::TestRuntime;

// The folder comes from the live runtime, so call this only after one has been built.
std::string PrefsFile() { return Application::PersistentDataPath() + "/preferences.json"; }

// An output stream does not create missing folders, so the parents are made first. The stream is a
// temporary that closes at the end of its statement, so the text is in the file before the caller
// goes on.
void WriteFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

TEST(PlayerPrefsTest, ValuesSurviveARestart) {
    TestRuntime runtime;
    PlayerPrefs::SetString("settings.language", "nl");
    PlayerPrefs::SetInt("viewer.type", 2);
    PlayerPrefs::SetFloat("volume", 0.1f);
    // JSON has no number for infinity, so a plain numeric entry could not bring this value back.
    PlayerPrefs::SetFloat("odd", std::numeric_limits<float>::infinity());
    PlayerPrefs::Save();
    PlayerPrefs::SetInt("unsaved", 7);  // saved when the runtime ends

    runtime.Restart();
    EXPECT_EQ(PlayerPrefs::GetString("settings.language"), "nl");
    EXPECT_EQ(PlayerPrefs::GetInt("viewer.type"), 2);
    // Compared exactly: 0.1f has no exact binary form, so the stored text must carry enough digits
    // to give back the same float.
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.1f);
    EXPECT_TRUE(std::isinf(PlayerPrefs::GetFloat("odd")));
    EXPECT_EQ(PlayerPrefs::GetInt("unsaved"), 7);
    // The .bad file appears when the preferences could not be parsed, so its absence shows the
    // restart read them normally.
    EXPECT_FALSE(std::filesystem::exists(PrefsFile() + ".bad"));
}

TEST(PlayerPrefsTest, KeysHoldOneValueOfOneKind) {
    TestRuntime runtime;
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    EXPECT_EQ(PlayerPrefs::GetInt("k", 5), 5);
    EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
    PlayerPrefs::SetInt("k", 3);
    EXPECT_TRUE(PlayerPrefs::HasKey("k"));
    // Reading a key as another kind gives the caller's default and converts nothing: the int 3
    // becomes neither "3" nor 3.0f.
    EXPECT_EQ(PlayerPrefs::GetString("k", "other kind"), "other kind");
    EXPECT_EQ(PlayerPrefs::GetFloat("k", 1.5f), 1.5f);
    // Setting a key replaces its value whatever kind it had, so the int 3 is gone and GetInt falls
    // back to -1.
    PlayerPrefs::SetString("k", "text");
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    PlayerPrefs::DeleteKey("k");
    EXPECT_FALSE(PlayerPrefs::HasKey("k"));
    // The bytes ff and fe never occur in UTF-8. The setter refuses them at once, before a save
    // could meet them.
    EXPECT_THROW(PlayerPrefs::SetString("k", "\xff\xfe"), std::invalid_argument);

    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::DeleteAll();
    runtime.Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
}

TEST(PlayerPrefsTest, AnUnreadableFileIsReportedAndKept) {
    TestRuntime runtime;
    const std::string path = PrefsFile();
    // The runtime is already up when the file is planted, so this relies on preferences being read
    // at first use. A PlayerPrefs call above this line would load the store too early, and the
    // capture must also exist before the first read.
    WriteFile(path, "{ not json");
    tests::LogCapture errors(LogLevel::Error);

    EXPECT_EQ(PlayerPrefs::GetInt("anything", 4), 4);
    // An assertion that stops the test, because the next line indexes the first text.
    ASSERT_EQ(errors.texts.size(), 1u);
    EXPECT_THAT(errors.texts[0], HasSubstr(path));
    PlayerPrefs::SetInt("fresh", 1);
    PlayerPrefs::Save();
    // Setting and saving after the failed read must not cost the user the old text: it is kept
    // beside the new file.
    EXPECT_EQ(Files::ReadAllText(path + ".bad"), "{ not json");
}

TEST(PlayerPrefsTest, EntriesOfAnotherFormAreWrittenBackUnchanged) {
    TestRuntime runtime;
    const std::string path = PrefsFile();
    // One readable entry, one of an unknown kind, and one int beyond the 32-bit maximum of
    // 2147483647.
    WriteFile(path, R"({"ok": {"type": "int", "value": 9}, "future": {"type": "bool", "value": true}, "big": {"type": "int", "value": 99999999999}})");
    EXPECT_EQ(PlayerPrefs::GetInt("ok"), 9);
    EXPECT_TRUE(PlayerPrefs::HasKey("future"));
    // A value that does not fit is treated like a missing one and gives the default; it is not cut
    // down to 32 bits.
    EXPECT_EQ(PlayerPrefs::GetInt("big", -1), -1);
    PlayerPrefs::SetString("new", "value");
    PlayerPrefs::Save();

    // Parsed straight from the file, since the getters cannot show entries they do not understand.
    const auto saved = nlohmann::json::parse(Files::ReadAllText(path));
    EXPECT_EQ(saved["future"], nlohmann::json::parse(R"({"type": "bool", "value": true})"));
    EXPECT_EQ(saved["big"]["value"], 99999999999);
    EXPECT_EQ(saved["new"]["value"], "value");
}

TEST(PlayerPrefsTest, ASaveThatCannotWriteFailsAndKeepsTheOldFile) {
    TestRuntime runtime;
    PlayerPrefs::SetInt("k", 1);
    PlayerPrefs::Save();
    const std::string path = PrefsFile();
    const std::string before = Files::ReadAllText(path);
    // A folder where the temporary file would go makes the write fail, whoever runs the test.
    std::filesystem::create_directories(path + ".tmp" + std::to_string(::getpid()));
    PlayerPrefs::SetInt("k", 2);
    try {
        PlayerPrefs::Save();
        // Records a failure without throwing, so the handler below does not swallow it.
        ADD_FAILURE() << "the save should fail";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("Unable to write"));
        EXPECT_THAT(e.what(), HasSubstr(path));
    }
    EXPECT_EQ(Files::ReadAllText(path), before);
    // The value 2 is still unsaved and the ending runtime saves again, so the blocking folder has
    // to go first.
    std::filesystem::remove(path + ".tmp" + std::to_string(::getpid()));
}

TEST(ApplicationTest, IdentityAndFolders) {
    TestRuntime runtime;
    EXPECT_EQ(Application::Platform(), RuntimePlatform::LinuxPlayer);
    EXPECT_EQ(ToString(Application::Platform()), "LinuxPlayer");
    EXPECT_FALSE(Application::IsEditor());
    EXPECT_FALSE(Application::IsHandheld());
    Application::SetIsEditor(true);
    EXPECT_TRUE(Application::IsEditor());
    EXPECT_EQ(Application::Identifier(), "com.korvan.app");
    EXPECT_EQ(Application::PersistentDataPath(), runtime.PersistentDataPath());
    EXPECT_TRUE(std::filesystem::is_directory(Application::TemporaryCachePath()));
    // -1 is what is reported until a target has been set.
    EXPECT_EQ(Application::TargetFrameRate(), -1);
    Application::SetTargetFrameRate(60);
    EXPECT_EQ(Application::TargetFrameRate(), 60);
}

// Sets environment variables for one scope and puts the old values back.
class ScopedEnvironment {
public:
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may not survive the change.
    void Set(const char* name, const std::string& value) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        ::setenv(name, value.c_str(), 1);
    }
    // Undone in reverse, so a name set twice ends at its first value: with "x" replaced by "1" and
    // then "2", the list holds "x", "1", and the undo writes "1", then "x".
    ~ScopedEnvironment() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                ::setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                ::unsetenv(it->first.c_str());
        }
    }

private:
    // Names with their former values in the order they were set; nullopt means the variable did
    // not exist, which differs from existing but empty.
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST(ApplicationTest, FoldersFollowTheXdgConventionWhenNotSet) {
    const auto root = std::filesystem::temp_directory_path() / ("korvan-xdg-" + std::to_string(::getpid()));
    {
        // Declared before the runtime and so destroyed after it: the runtime sees the changed
        // variables until it has ended.
        ScopedEnvironment environment;
        environment.Set("XDG_DATA_HOME", (root / "data").string());
        // A relative path is not accepted here, so the cache folder falls back to .cache under
        // HOME.
        environment.Set("XDG_CACHE_HOME", "relative/is/ignored");
        environment.Set("HOME", (root / "home").string());
        RuntimeSettings settings;
        settings.identifier = "org.example.viewer";
        Runtime runtime(settings);
        EXPECT_EQ(Application::PersistentDataPath(), (root / "data" / "org.example.viewer").string());
        EXPECT_EQ(Application::TemporaryCachePath(), (root / "home" / ".cache" / "org.example.viewer").string());
        EXPECT_TRUE(std::filesystem::is_directory(Application::PersistentDataPath()));
    }
    // Done outside the scope, once the runtime has finished with these folders.
    std::filesystem::remove_all(root);
}

TEST(ApplicationTest, DeviceEventsAndReachability) {
    TestRuntime runtime;
    std::vector<std::string> events;
    // The three subscriptions write to one list, so the check below covers the order across events
    // as well as their number.
    auto pause = Application::PauseChanged().Subscribe([&](bool paused) { events.push_back(paused ? "paused" : "resumed"); });
    auto focus = Application::FocusChanged().Subscribe([&](bool focused) { events.push_back(focused ? "focus" : "blur"); });
    auto memory = Application::LowMemory().Subscribe([&] { events.push_back("low memory"); });
    Application::SimulatePause(true);
    Application::SimulatePause(true);  // unchanged: nothing
    Application::SimulateFocus(false);
    Application::SimulateLowMemory();
    Application::SimulatePause(false);
    EXPECT_THAT(events, ::testing::ElementsAre("paused", "blur", "low memory", "resumed"));

    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::ViaLocalArea);
    Application::SetInternetReachability(NetworkReachability::NotReachable);
    EXPECT_EQ(Application::InternetReachability(), NetworkReachability::NotReachable);

    int quitting = 0;
    auto quit = Application::Quitting().Subscribe([&] { ++quitting; });
    Application::Quit();
    EXPECT_TRUE(Application::IsQuitRequested());
    // Ends the first runtime. The count is read only afterwards: the request and the ending
    // together must raise Quitting exactly once.
    runtime.Restart();
    EXPECT_EQ(quitting, 1);
}

TEST(ApplicationTest, QuitEndsRun) {
    TestRuntime runtime;
    int frames = 0;
    auto hook = runtime.Runtime().OnFrame(rx::FramePhase::Update, [&] {
        if (++frames == 2) Application::Quit();
    });
    // At 1000 frames a second a paced frame lasts about 1 ms, so the test hardly waits.
    Application::SetTargetFrameRate(1000);
    runtime.Runtime().Run();
    EXPECT_EQ(frames, 2);
}

TEST(ScreenTest, StartsFromTheSettings) {
    RuntimeSettings settings;
    settings.screenWidth = 1170;
    settings.screenHeight = 2532;
    settings.screenDpi = 460;
    TestRuntime runtime(settings);
    EXPECT_EQ(Screen::Width(), 1170);
    EXPECT_EQ(Screen::Dpi(), 460.0f);
    EXPECT_EQ(Screen::RefreshRate(), 60);
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 1170, 2532}));
    Screen::SetResolution(800, 600);
    // Until a safe area is set, it follows the resolution and covers the whole screen.
    EXPECT_EQ(Screen::SafeArea(), (Rect{0, 0, 800, 600}));
    // Leaves 40 free at both ends of the height: 40 + 520 = 560 of 600.
    Screen::SetSafeArea({0, 40, 800, 520});
    EXPECT_EQ(Screen::SafeArea().y, 40);
    EXPECT_THROW(Screen::SetResolution(0, 600), std::invalid_argument);
    Screen::SetSleepTimeout(Screen::NeverSleep);
    EXPECT_EQ(Screen::SleepTimeout(), Screen::NeverSleep);
}

}  // namespace
}  // namespace korvan::engine
