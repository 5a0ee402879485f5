// The app version check and the build version's formats.

#include <gtest/gtest.h>

#include "app/tests/ShellFixture.h"
#include "app/update/AppUpdateController.h"
#include "app/update/GitAppVersion.h"
#include "platform/engine/Application.h"

namespace korvan::app {
namespace {

// Each case gives a version as tag, commit count and hash. For "2.4-17-abcdef1" the tag has two
// parts, so the bundle version takes the 17 as its third, while "2.4.1" already has three and the
// 17 is dropped. With no hash the formatted text shows 0000000, as "3" does.
TEST(GitAppVersion, FormatsAndBundleVersions) {
    struct Case {
        std::optional<std::string> version;
        std::string formatted, bundle, tag;
    };
    const Case cases[] = {
        {"2.4-17-abcdef1", "v2.4-abcdef1", "2.4.17", "2.4"},
        {"2.4.1-17-abcdef1", "v2.4.1-abcdef1", "2.4.1", "2.4.1"},
        {"", "v-0000000", ".0.0", ""},
        {std::nullopt, "v0.0-0000000", "0.0.0", "0.0"},
        {"3", "v3-0000000", "3.0.0", "3"},
    };
    for (const auto& c : cases) {
        GitAppVersion version(c.version, "512");
        EXPECT_EQ(version.GetFormattedVersion(), c.formatted) << c.version.value_or("<none>");
        EXPECT_EQ(version.GetBundleVersion(), c.bundle) << c.version.value_or("<none>");
        EXPECT_EQ(version.TagVersion(), c.tag) << c.version.value_or("<none>");
    }
    // The build code 512 shows only where a template names {buildcode}; the default format in the
    // cases above leaves it out.
    EXPECT_EQ(GitAppVersion("2.4-17-abcdef1", "512").GetFormattedVersion("{tag}+{tagcommits} ({buildcode}) {hash}"),
              "2.4+17 (512) abcdef1");
}

class UpdateControllerTest : public testsupport::ShellFixture {
protected:
    UpdateControllerTest() {
        engine::Application::SetPlatform(engine::RuntimePlatform::Android);
        controller->Initialize();
    }
    ~UpdateControllerTest() override { controller->Dispose(); }

    // Ends the wait on the continuation or on an alert, so a check that prompts doesn't run to the
    // time limit. It asserts nothing itself: callers compare continued and ShownCount.
    void Check() {
        const int before = continued;
        controller->CheckAppVersion([this] { ++continued; });
        runtime_.RunUntil([&] { return continued > before || fake.alerts->ShownCount() > 0; });
    }

    std::shared_ptr<AppBackCommandStack> back = std::make_shared<AppBackCommandStack>();
    // Stays below back, because members are initialised in declaration order and this one passes
    // back on.
    std::shared_ptr<AppUpdateController> controller = std::make_shared<AppUpdateController>(
        commands, back, std::static_pointer_cast<IAppBackendService>(service_));
    int continued = 0;
};

TEST_F(UpdateControllerTest, UpToDateOrAFailedCheckContinuesAtOnce) {
    server_.On("GET", "/api/v2/AppVersion/Android")
        .Reply(200, R"({"CurrentVersion":{"Major":0,"Minor":1,"Build":0},"MinimumVersion":{"Major":0,"Minor":1}})",
               "application/json")
        .Times(1);
    // Takes over once the reply above has been used its single time. It has no limit, so it also
    // answers repeated tries of the second check.
    server_.On("GET", "/api/v2/AppVersion/Android").Reply(500);
    Check();
    EXPECT_EQ(continued, 1);
    Check();
    EXPECT_EQ(continued, 2);
    EXPECT_EQ(fake.alerts->ShownCount(), 0);
}

TEST_F(UpdateControllerTest, TheStoreOpensByPlatform) {
    commands->OpenAppStore.Execute();
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
    commands->OpenAppStore.Execute();
    // One address after two calls shows that the Linux player opened none; the journal entry below
    // shows the other way to the store.
    ASSERT_EQ(fake.urls->Opened().size(), 1u);
    EXPECT_NE(fake.urls->Opened()[0].find("play.google.com"), std::string::npos);
    EXPECT_NE(std::find(fake.journal->begin(), fake.journal->end(), "Urls.OpenStore()"), fake.journal->end());
}

TEST_F(UpdateControllerTest, AReturnToTheForegroundChecksAgainOnlyAfterTwelveHours) {
    Answer("GET", "/AppVersion/Android", R"({"CurrentVersion":{"Major":0,"Minor":1,"Build":0},"MinimumVersion":{"Major":0,"Minor":1}})");
    const auto requests = [&] { return server_.Requests("GET", "/api/v2/AppVersion/Android").size(); };
    runtime_.SetFrameSeconds(600);
    // Long frames move the clock cheaply: 70 frames of 600 s are 42000 s, short of the 43200 s in
    // twelve hours.
    runtime_.Tick(70);  // 11 h 40 min
    engine::Application::SimulatePause(true);
    engine::Application::SimulatePause(false);
    // Short frames give a wrongly started request half a second to appear without nearing the
    // limit.
    runtime_.SetFrameSeconds(1.0 / 60);
    runtime_.Tick(30);
    EXPECT_EQ(requests(), 0u);
    runtime_.SetFrameSeconds(600);
    // Adds 1800 s, which brings the total to about 12 h 10 min, so the next return is past the
    // limit.
    runtime_.Tick(3);
    engine::Application::SimulatePause(true);
    engine::Application::SimulatePause(false);
    runtime_.SetFrameSeconds(1.0 / 60);
    EXPECT_TRUE(runtime_.RunUntil([&] { return requests() == 1u; }));
    EXPECT_EQ(fake.alerts->ShownCount(), 0);
}

}  // namespace
}  // namespace korvan::app
