// `korvan app`: its arguments, the screenshot of a fresh start, a tap on the bar, and the exit
// codes for a missing display and an unwritable file.

#include <SDL.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "app/sections/AppNavigationBar.h"
#include "platform/engine/Log.h"
#include "platform/render/DecodedImage.h"
#include "tools/korvan/AppCommand.h"
#include "tools/korvan/KorvanCommand.h"

using namespace korvan;
using namespace korvan::tool;
using ::testing::HasSubstr;

namespace {

// Runs `korvan app` inside the test process through tool::Run, with its output kept in `out` and
// `err`. Files go to a folder named after the process id, so test processes running side by side
// don't share data.
class AppCommandTest : public ::testing::Test {
protected:
    AppCommandTest() {
        folder = std::filesystem::temp_directory_path() / ("korvan-app-" + std::to_string(::getpid()));
        // A folder left behind by an earlier process with the same id would bring old app data
        // into a test that needs a fresh start.
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~AppCommandTest() override { std::filesystem::remove_all(folder); }

    // Puts the subcommand in front, as on a real command line, and empties both streams first, so
    // that they hold the last run's output only.
    int Run(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "app");
        out.str({});
        err.str({});
        return tool::Run(arguments, out, err);
    }

    // The screenshot `name` of a fresh data folder, decoded.
    render::DecodedImage Screenshot(const std::string& name, std::vector<std::string> more = {}) {
        // The data folder is named after the screenshot, so two screenshots in one test share no
        // state as long as their names differ. A failed run or decode is recorded without ending
        // the test, and an empty image comes back, in which ActivePixelsPerFifth counts nothing.
        const auto file = (folder / name).string();
        std::vector<std::string> arguments{"--screenshot", file, "--data", (folder / (name + "-data")).string()};
        arguments.insert(arguments.end(), more.begin(), more.end());
        EXPECT_EQ(Run(arguments), 0) << err.str();
        std::ifstream in(file, std::ios::binary);
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        auto image = render::DecodeImage(bytes);
        EXPECT_TRUE(image.has_value()) << file;
        return image.value_or(render::DecodedImage{});
    }

    // Pixels of the bar's active colour in each fifth of the bottom tenth of the screen.
    static std::array<int, 5> ActivePixelsPerFifth(const render::DecodedImage& image) {
        // Only exact matches count, so edge pixels blended with the background are left out. In a
        // 1080 x 2340 image rows 0 to 233 are scanned, and column 756 falls in fifth 756 * 5 /
        // 1080 = 3, the fourth button.
        const Color32 active = ToColor32(app::AppNavigationSettings{}.SectionButtonActiveColor);
        std::array<int, 5> counts{};
        for (int y = 0; y < image.height / 10; ++y)  // rows bottom first
            for (int x = 0; x < image.width; ++x)
                if (image.pixels[static_cast<size_t>(y) * image.width + x] == active) ++counts[x * 5 / image.width];
        return counts;
    }

    std::filesystem::path folder;
    std::ostringstream out, err;
};

TEST_F(AppCommandTest, ArgumentsAndTheirMistakes) {
    const auto phone = ParseAppArguments({});
    EXPECT_EQ(phone.screenWidth, 1080);
    EXPECT_EQ(phone.screenHeight, 2340);
    EXPECT_EQ(phone.dpi, 420.0f);
    const auto tablet = ParseAppArguments({"--tablet"});
    EXPECT_EQ(tablet.screenWidth, 2048);
    EXPECT_EQ(tablet.screenHeight, 1536);
    EXPECT_EQ(tablet.dpi, 264.0f);
    // An explicit density overrides the 264 that --tablet brings.
    EXPECT_EQ(ParseAppArguments({"--tablet", "--dpi", "300"}).dpi, 300.0f);
    // The first tap names no time and is expected at 3 s; the second brings its own. The back
    // presses stay in the order given, 5 before 2, not sorted by time.
    const auto scripted = ParseAppArguments({"--screenshot", "a.png", "--after", "6", "--tap", "10,20", "--tap", "5,6,4.5",
                                             "--back", "5", "--back", "2"});
    ASSERT_EQ(scripted.taps.size(), 2u);
    EXPECT_EQ(scripted.taps[0].seconds, 3.0);
    EXPECT_EQ(scripted.taps[1].x, 5);
    EXPECT_EQ(scripted.taps[1].y, 6);
    EXPECT_EQ(scripted.taps[1].seconds, 4.5);
    EXPECT_EQ(scripted.backs, (std::vector<double>{5, 2}));

    struct Case {
        std::vector<std::string> arguments;
        const char* says;
    };
    // Each entry pairs a faulty command line with a part of the message it must produce. Columns
    // run from 0 to 1079, so a tap at 1080 is the first one outside. The tap at 4 s is refused
    // without any --after, so the default screenshot time is earlier than that. "nan" must be
    // refused although common number parsers accept it.
    const Case wrong[] = {
        {{"--screen", "1080"}, "--screen takes WxH"},
        {{"--screen", "0x10"}, "--screen takes WxH"},
        {{"--dpi", "-3"}, "--dpi takes"},
        {{"--dpi"}, "--dpi needs a value"},
        {{"--screenshot", "a.png", "--tap", "1,2,x"}, "--tap takes app seconds"},
        {{"--screenshot", "a.png", "--tap", "1"}, "--tap takes X,Y"},
        {{"--screenshot", "a.png", "--tap", "1080,5"}, "outside the 1080x2340 screen"},
        {{"--screenshot", "a.png", "--tap", "5,5,4"}, "comes after the screenshot"},
        {{"--screenshot", "a.png", "--back", "nan"}, "--back takes app seconds"},
        {{"--tap", "5,5"}, "go with --screenshot"},
        {{"--after", "2"}, "--after goes with --screenshot"},
        {{"--link", "not a link"}, "--link takes an address"},
        {{"--backend", "localhost"}, "--backend takes"},
        {{"--frobnicate"}, "unknown option --frobnicate"},
    };
    // These go through the whole command, not just ParseAppArguments, so that exit code, message
    // and usage text are checked together.
    for (const auto& c : wrong) {
        EXPECT_EQ(Run(c.arguments), kUsage) << c.says;
        EXPECT_THAT(err.str(), HasSubstr(c.says));
        EXPECT_THAT(err.str(), HasSubstr("korvan app"));  // the usage
    }
}

// Tells the active section from the bar's pixels alone. Each button is 1080 / 5 = 216 pixels wide,
// so the fourth spans columns 648 to 863 with its centre at 756. Tap rows count from the top: 2280
// is 60 pixels above the lower edge, inside the bar, and 1200 is well above it.
TEST_F(AppCommandTest, AFreshStartShowsHomeActiveATapOnSettingsMakesSettingsActiveAndBackReturnsHome) {
    const auto home = Screenshot("home.png");
    ASSERT_EQ(home.width, 1080);
    ASSERT_EQ(home.height, 2340);
    const auto homeCounts = ActivePixelsPerFifth(home);
    EXPECT_GT(homeCounts[0], 100);
    // Exactly one button may carry the active colour, so the other fifths must have no such pixel
    // at all.
    for (int i = 1; i < 5; ++i) EXPECT_EQ(homeCounts[i], 0) << i;

    // Settings is the fourth of the five buttons; the bar lies along the bottom.
    const auto settings = Screenshot("settings.png", {"--tap", "756,2280,2.5"});
    const auto settingsCounts = ActivePixelsPerFifth(settings);
    EXPECT_GT(settingsCounts[3], 100);
    for (int i : {0, 1, 2, 4}) EXPECT_EQ(settingsCounts[i], 0) << i;
    // Back from another section returns to Home.
    EXPECT_EQ(ActivePixelsPerFifth(Screenshot("back.png", {"--tap", "756,2280,2.5", "--back", "3"})), homeCounts);
    // A tap above the bar, on the section's own page, chooses nothing.
    EXPECT_EQ(ActivePixelsPerFifth(Screenshot("above.png", {"--tap", "756,1200,2.5"})), homeCounts);
}

TEST_F(AppCommandTest, TheLinkTheAppIsOpenedWithReachesItsRoute) {
    std::vector<std::string> routes;
    // The route is checked through the log, since the screenshot doesn't show it. Exactly one
    // matching message is expected, so handling the link twice would fail as well.
    auto log = Log::OnMessage([&](const LogMessage& m) {
        if (m.text.starts_with("link: ")) routes.push_back(m.text);
    });
    Screenshot("linked.png", {"--after", "1", "--link",
                              "korvan://?event=space&uuid=aaaaaaaa-0000-4000-8000-00000000000a&navbehaviour=1"});
    ASSERT_EQ(routes.size(), 1u);
    EXPECT_THAT(routes[0], HasSubstr("route \"space\" for identifier aaaaaaaa-0000-4000-8000-00000000000a "
                                     "(navigation: reset to home; detail page: shown)"));
}

TEST_F(AppCommandTest, AScreenshotThatCannotBeWrittenExitsOne) {
    // The folder "missing" is never created, so the file cannot be opened for writing. The early
    // screenshot time keeps the run short.
    EXPECT_EQ(Run({"--screenshot", (folder / "missing" / "home.png").string(), "--after", "0.1", "--data",
                   (folder / "data").string()}),
              1);
    EXPECT_THAT(err.str(), HasSubstr("cannot write"));
}

// Naming the x11 driver keeps SDL from falling back to one that needs no display, such as dummy.
// The variables belong to the whole process, so the driver is unset again at the end; the two
// display variables stay unset.
TEST_F(AppCommandTest, WithoutADisplayTheWindowIsRefused) {
    // No display server to reach, whatever this machine has.
    ::unsetenv("DISPLAY");
    ::unsetenv("WAYLAND_DISPLAY");
    ::setenv("SDL_VIDEODRIVER", "x11", 1);
    EXPECT_EQ(Run({"--data", (folder / "data").string()}), kNoDisplay);
    EXPECT_THAT(err.str(), HasSubstr("no display; use --screenshot FILE"));
    ::unsetenv("SDL_VIDEODRIVER");
}

// The dummy driver opens a window without a display. Run blocks this thread until the window
// closes, so the quit event has to come from another one.
TEST_F(AppCommandTest, TheWindowRunsUntilItIsClosed) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    // Closes the window once it has been open a while: the quit event is queued once the
    // window's video system runs (the start's display check is over long before).
    std::thread closer([] {
        std::this_thread::sleep_for(std::chrono::seconds(1));
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        // SDL_PushEvent returns 1 once the event is queued. Up to 200 tries 50 ms apart give a
        // slow start about ten more seconds.
        for (int attempt = 0; attempt < 200 && SDL_PushEvent(&quit) != 1; ++attempt)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    });
    const int code = Run({"--data", (folder / "data").string()});
    // The thread must be joined before it goes out of scope, because destroying a joinable
    // std::thread ends the process.
    closer.join();
    ::unsetenv("SDL_VIDEODRIVER");
    EXPECT_EQ(code, 0) << err.str();
}

}  // namespace
