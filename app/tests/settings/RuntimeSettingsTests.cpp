// The runtime settings as the backend sets them at each feed refresh, kept on the device for the
// next start, against the loopback backend.

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "app/settings/AppRuntimeSettingsController.h"
#include "backend/tests/endpoints/EndpointSupport.h"
#include "platform/crypto/Base64.h"
#include "platform/engine/PlayerPrefs.h"

namespace korvan::app {
namespace {

// The sum of the timing values, as text: enough to tell a changed section.
class SumCheckSum final : public IDownloadsCheckSumCalculator {
public:
    // In these tests the disk-full interval keeps its default of 60 and the refresh interval is 0,
    // so a Wi-Fi size of 100 gives "160" and one of 40 gives "100". The stored texts below rely on
    // these sums.
    std::string CalculateCheckSum(const AppDownloadsSettings& s) const override {
        return std::to_string(s.AdviseWifiSpaceSizeInMb + s.RefreshAutomaticallyIntervalInMin + s.DiskFullAlertIntervalInSec);
    }
};

// Runs the controller against a scripted settings endpoint. A test sets failing_, slowNext_ or
// answer_ to choose the reply, calls Start for an app start and Refresh for a feed refresh, then
// reads the settings objects that the controller fills.
class RuntimeSettingsTest : public backendtests::EndpointTest {
protected:
    RuntimeSettingsTest() {
        server_.On("GET", "/api/v2/AppSettings").Handle([this](const backendtests::RecordedRequest&, backendtests::LoopbackReply& reply) {
            // The exchange clears the flag as it reads it, so exactly one request is slow. Its
            // score of 11 appears in no other answer, which makes a late answer that wins easy to
            // recognise.
            if (slowNext_.exchange(false)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(400));
                reply.Body = R"({"usage":{"loginScore":11}})";
            } else {
                reply.Body = failing_ ? "down" : answer_;
            }
            reply.Status = failing_ ? 500 : 200;
            reply.Headers.push_back({"Content-Type", "application/json"});
        });
    }
    ~RuntimeSettingsTest() override {
        // The controller exists only after Start, so a test that ends earlier has nothing to
        // dispose of.
        if (controller_) controller_->Dispose();
        // A late answer may still be asleep in the handler, which reads this fixture's members.
        server_.Stop();
    }

    // Plays one app start: new settings objects with the built-in values, then a new controller
    // that reads the stored copy in Initialize. Stored preferences are left alone, so a second
    // call shows what survives a start.
    void Start() {
        usage = std::make_shared<AppUsageStatsSettings>();
        usage->LoginScore = 5;
        engagement = std::make_shared<AppUserEngagementSettings>();
        downloads = std::make_shared<AppDownloadsSettings>();
        downloads->AdviseWifiSpaceSizeInMb = 100;
        stories = std::make_shared<UserStorySettings>();
        stories->MessageCharacterLimit = 140;
        profile = std::make_shared<UserProfileSettings>();
        profile->DisplayNameCharacterLimit = 30;
        profile->DescriptionCharacterLimit = 150;
        // Both controllers would share commands, so the earlier one is disposed of before the next
        // takes its place.
        if (controller_) controller_->Dispose();
        controller_ = std::make_shared<AppRuntimeSettingsController>(
            commands, std::static_pointer_cast<IAppBackendService>(service_), serializer, checkSum, usage, engagement,
            downloads, stories, profile);
        controller_->Initialize();
    }
    void Refresh() { commands->RefreshFeeds->Execute(); }
    size_t Fetches() const { return server_.Requests("GET", "/api/v2/AppSettings").size(); }
    // The preference holds Base64 of the JSON text; decoding it lets a test search for a section
    // in plain form.
    std::string Stored() const {
        const auto bytes = crypto::Base64Decode(engine::PlayerPrefs::GetString(AppRuntimeSettingsController::kPreferenceKey));
        return std::string(bytes.begin(), bytes.end());
    }

    std::shared_ptr<korvan::AppCommands> commands = std::make_shared<korvan::AppCommands>();
    std::shared_ptr<IJsonSerializer> serializer{korvan::testing::MakeAppSerializer()};
    std::shared_ptr<IDownloadsCheckSumCalculator> checkSum = std::make_shared<SumCheckSum>();
    std::shared_ptr<AppUsageStatsSettings> usage;
    std::shared_ptr<AppUserEngagementSettings> engagement;
    std::shared_ptr<AppDownloadsSettings> downloads;
    std::shared_ptr<UserStorySettings> stories;
    std::shared_ptr<UserProfileSettings> profile;
    // These two flags are atomic because the server's handler reads them while the test goes on.
    // answer_ is a plain string, so a test changes it only between fetches.
    std::atomic<bool> failing_{false};
    std::atomic<bool> slowNext_{false};
    // Mixes the cases on purpose: positive values to take over, a -3 and a 0 to ignore, and no
    // profile section at all.
    std::string answer_ =
        R"({"usage":{"loginScore":9},"downloads":{"adviseWifiSizeMb":250,"refreshAutoIntervalMin":-3},)"
        R"("userStories":{"messageCharLimit":0,"contentBytesLimit":5000}})";
    std::shared_ptr<AppRuntimeSettingsController> controller_;
};

TEST_F(RuntimeSettingsTest, AnAnswerRaisesOnlyPositiveValuesAndTheNextStartBeginsWithThem) {
    Start();
    Refresh();
    ASSERT_TRUE(RunUntil([&] { return usage->LoginScore == 9; }));
    EXPECT_EQ(downloads->AdviseWifiSpaceSizeInMb, 250);
    EXPECT_EQ(downloads->RefreshAutomaticallyIntervalInMin, 0) << "a negative value keeps the current one";
    EXPECT_EQ(stories->MessageCharacterLimit, 140) << "and so does 0";
    EXPECT_EQ(stories->ContentBytesLimit, 5000);
    EXPECT_EQ(profile->DescriptionCharacterLimit, 150) << "a section left out changes nothing";
    // The stored copy holds the full current state, not just the answer: the profile values 30 and
    // 150 come from Start, as the backend sent none.
    EXPECT_NE(Stored().find(R"("userProfile":{"displayNameCharLimit":30,"descriptionCharLimit":150})"), std::string::npos)
        << Stored();

    runtime_.Restart();
    // With the backend failing, the values checked after Start can only come from the stored copy.
    // No frame runs in between, so Initialize must have applied them itself.
    failing_ = true;
    Start();
    EXPECT_EQ(usage->LoginScore, 9) << "before the backend answers";
    EXPECT_EQ(downloads->AdviseWifiSpaceSizeInMb, 250) << "its checksum matches the values stored";
    EXPECT_EQ(stories->ContentBytesLimit, 5000);
}

TEST_F(RuntimeSettingsTest, AStoredCopyThatDoesNotReadOrAnEditedDownloadsSectionIsIgnored) {
    // An unreadable copy must neither throw out of Start nor change a built-in value.
    engine::PlayerPrefs::SetString(AppRuntimeSettingsController::kPreferenceKey, "not base64!");
    Start();
    EXPECT_EQ(usage->LoginScore, 5);
    // Sections are judged one by one: usage has no checksum and is taken, while downloads would
    // need 999 + 60 = 1059 and is dropped.
    engine::PlayerPrefs::SetString(AppRuntimeSettingsController::kPreferenceKey,
                           crypto::Base64Encode(std::string_view(R"({"usage":{"loginScore":7},)"
                                                                 R"("downloads":{"adviseWifiSizeMb":999,"checkSum":"160"}})")));
    Start();
    EXPECT_EQ(usage->LoginScore, 7);
    EXPECT_EQ(downloads->AdviseWifiSpaceSizeInMb, 100) << "stored as 100 + 60, then edited to 999";
    engine::PlayerPrefs::SetString(AppRuntimeSettingsController::kPreferenceKey,
                           crypto::Base64Encode(std::string_view(R"({"downloads":{"adviseWifiSizeMb":40,"checkSum":"100"}})")));
    // Start puts the size back to 100 first, so the 40 can only come from this stored section.
    Start();
    EXPECT_EQ(downloads->AdviseWifiSpaceSizeInMb, 40) << "40 + 60 is 100";
}

TEST_F(RuntimeSettingsTest, AFailedFetchKeepsTheValuesAndTheNextRefreshTriesAgain) {
    failing_ = true;
    Start();
    Refresh();
    // Waits for the request itself, since a failed fetch changes no value that could be waited
    // for.
    ASSERT_TRUE(RunUntil([&] { return Fetches() >= 1; }));
    runtime_.TickSeconds(1.5);  // the client's own retries end
    EXPECT_EQ(usage->LoginScore, 5);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey(AppRuntimeSettingsController::kPreferenceKey)) << "nothing stored";

    failing_ = false;
    // A failed fetch must not count as still running or as done, or this refresh would be
    // swallowed.
    Refresh();
    EXPECT_TRUE(RunUntil([&] { return usage->LoginScore == 9; })) << "the refresh after a failure still fetches";
}

TEST_F(RuntimeSettingsTest, RefreshesInOneFrameFetchOnceAndANewerFetchReplacesARunningOne) {
    Start();
    // No frame runs between the two calls, so they fall into one frame and must share a fetch.
    Refresh();
    Refresh();
    ASSERT_TRUE(RunUntil([&] { return usage->LoginScore == 9; }));
    // Leaves a few frames in which a second fetch would show up in the count.
    runtime_.Tick(5);
    EXPECT_EQ(Fetches(), 1u);

    // The first of two fetches answers late: its answer must not win over the newer one.
    slowNext_ = true;
    answer_ = R"({"usage":{"loginScore":12}})";
    Refresh();
    // Once the slow request has arrived, the next refresh belongs to a later frame and starts its
    // own fetch instead of merging with this one.
    ASSERT_TRUE(RunUntil([&] { return Fetches() == 2; }));
    Refresh();
    ASSERT_TRUE(RunUntil([&] { return usage->LoginScore == 12; }));
    // Longer than the handler's 400 ms sleep, so the late 11 has had its time to arrive and must
    // have been dropped.
    runtime_.TickSeconds(0.6);
    EXPECT_EQ(usage->LoginScore, 12);
}

}  // namespace
}  // namespace korvan::app
