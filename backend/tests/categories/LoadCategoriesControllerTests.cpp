// The category list follows the feed refreshes: loaded against the loopback server, retried only
// while the failure is transient.

#include <thread>

#include <gmock/gmock.h>

#include "backend/categories/LoadCategoriesController.h"
#include "backend/tests/endpoints/EndpointSupport.h"

namespace korvan::backendtests {
namespace {

// Two entries in a fixed order: the tests check the count, "Art" at index 0 and "Food" at index 1.
const std::string kCategories =
    R"([{"name":"Art","partialLoadId":"aaaaaaaa-0000-4000-8000-00000000000a"},
        {"name":"Food","partialLoadId":"bbbbbbbb-0000-4000-8000-00000000000b"}])";

class LoadCategoriesControllerTest : public EndpointTest {
protected:
    // The controller listens from the start of each test. It is disposed in the destructor body,
    // which runs before the members and the base fixture it works with are destroyed.
    LoadCategoriesControllerTest() { controller_->Initialize(); }
    ~LoadCategoriesControllerTest() override { controller_->Dispose(); }

    void Refresh() { commands_->RefreshFeeds->Execute(); }
    // No value means the list is not loaded, which is different from a loaded list without
    // entries.
    const std::optional<AppBackendUserModel::CategoryList>& Categories() const { return userModel_->Categories.Value(); }
    // Counts what reached the server, so repeated sends of one load are included.
    size_t Sent() const { return server_.Requests("GET", "/api/v2/Feed/Categories").size(); }
    // Steps simulated seconds, letting real answers arrive in between.
    void Wait(double seconds) {
        // Wait(3) makes 30 steps of 0.1 simulated seconds, with at least 60 milliseconds of real
        // time for the server thread.
        for (int i = 0; i < static_cast<int>(seconds * 10); ++i) {
            runtime_.TickSeconds(0.1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::shared_ptr<AppCommands> commands_ = std::make_shared<AppCommands>();
    std::shared_ptr<AppBackendUserModel> userModel_ = std::make_shared<AppBackendUserModel>();
    // Declared last because it is built from the commands and the user model above.
    std::shared_ptr<LoadCategoriesController> controller_ =
        std::make_shared<LoadCategoriesController>(commands_, userModel_, service_);
};

TEST_F(LoadCategoriesControllerTest, EachRefreshEmptiesTheListAndLoadsItOncePerFrame) {
    server_.On("GET", "/api/v2/Feed/Categories").Reply(200, kCategories, "application/json");
    runtime_.Tick(3);
    EXPECT_EQ(Sent(), 0u);  // nothing before the first refresh

    // Two refreshes without a frame between them lead to a single request, as the count below
    // shows.
    Refresh();
    Refresh();
    ASSERT_TRUE(RunUntil([&] { return Categories().has_value(); }));
    ASSERT_EQ(Categories()->size(), 2u);
    EXPECT_EQ((*Categories())[1]->Title(), "Food");
    EXPECT_EQ(Sent(), 1u);

    Refresh();
    // Read before any tick: the old list goes away with the refresh itself, not when the new
    // answer arrives.
    EXPECT_FALSE(Categories().has_value());  // at once
    ASSERT_TRUE(RunUntil([&] { return Categories().has_value(); }));
    EXPECT_EQ(Sent(), 2u);
}

TEST_F(LoadCategoriesControllerTest, ANotFoundAnswerLeavesTheListEmptyUntilTheNextRefresh) {
    // The pipeline sends a GET up to its retry count before it gives up with the HTTP error.
    const auto sends = static_cast<size_t>(settings_->Requests().Retries);
    // The 404 is served exactly as often as one load sends it. The good list waits behind it, so
    // one send too many would fill the list and be noticed.
    server_.On("GET", "/api/v2/Feed/Categories").Reply(404, "none", "text/plain").Times(sends);
    server_.On("GET", "/api/v2/Feed/Categories").Reply(200, kCategories, "application/json");
    Refresh();
    ASSERT_TRUE(RunUntil([&] { return Sent() == sends; }));
    // Three simulated seconds leave room for several of the one-second repeats that a transient
    // failure would cause.
    Wait(3);
    EXPECT_EQ(Sent(), sends);
    EXPECT_FALSE(Categories().has_value());

    Refresh();
    ASSERT_TRUE(RunUntil([&] { return Categories().has_value(); }));
}

TEST_F(LoadCategoriesControllerTest, TransientFailuresAreRetriedUntilTheLoadSucceeds) {
    server_.On("GET", "/api/v2/Feed/Categories").Reply(503, "busy").Times(5);
    server_.On("GET", "/api/v2/Feed/Categories").Reply(200, kCategories, "application/json");
    Refresh();
    ASSERT_TRUE(runtime_.RunUntil([&] { return Categories().has_value(); }, 20000, 30.0));
    // Five 503 answers and then the good one: six sends, however they divide between the
    // pipeline's retries and repeated loads.
    EXPECT_EQ(Sent(), 6u);
}

TEST_F(LoadCategoriesControllerTest, WithoutAConnectionTheLoadIsRepeatedEverySecond) {
    settings_->Requests().Retries = 1;  // one send per load: the pipeline's own retries stay out of it
    runtime_.SetFrameSeconds(0.005);    // fine steps: a round trip of real time costs little clock time
    server_.On("GET", "/api/v2/Feed/Categories").Drop().Times(2);
    server_.On("GET", "/api/v2/Feed/Categories").Reply(200, kCategories, "application/json");
    Refresh();
    // The clock time at which each load reached the server.
    std::vector<double> sends;
    // At most 3000 frames of 0.005 seconds, or 15 simulated seconds, which is ample for two
    // one-second pauses. The loop ticks by hand so that the clock can be read as soon as a new
    // request is seen.
    for (int frame = 0; frame < 3000 && !Categories().has_value(); ++frame) {
        runtime_.Tick();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        while (sends.size() < Sent()) sends.push_back(runtime_.Runtime().UnscaledTime());
    }
    ASSERT_TRUE(Categories().has_value());
    // Two dropped connections and the load that succeeds.
    ASSERT_EQ(sends.size(), 3u);
    for (size_t i = 1; i < sends.size(); ++i) {
        // Sends are noticed only once a frame, so a gap may look slightly short. It may look
        // longer too, because the clock runs on during the round trip: 10 real milliseconds can
        // cost up to 0.05 clock seconds.
        EXPECT_GE(sends[i] - sends[i - 1], 1.0 - 0.05) << "load " << i + 1;
        EXPECT_LE(sends[i] - sends[i - 1], 1.0 + 0.4) << "load " << i + 1;
    }
}

TEST_F(LoadCategoriesControllerTest, ABackendErrorOrAnUnreadableAnswerIsReportedNotRetried) {
    const std::pair<int, std::string> answers[] = {{409, R"({"status":409,"title":"refused"})"}, {200, "not json"}};
    // Each bad answer is served once, in order, with the good list behind them. A retry would
    // therefore fill the list and raise the count.
    for (const auto& [status, body] : answers) server_.On("GET", "/api/v2/Feed/Categories").Reply(status, body).Times(1);
    server_.On("GET", "/api/v2/Feed/Categories").Reply(200, kCategories, "application/json");
    for (size_t i = 0; i < std::size(answers); ++i) {
        SCOPED_TRACE(answers[i].second);
        std::vector<std::string> errors;
        // The listener writes into this round's `errors` by reference, so it has to be disposed
        // before the round ends.
        auto listener = Log::OnMessage([&](const LogMessage& message) {
            if (message.level == LogLevel::Error) errors.push_back(message.text);
        });
        Refresh();
        ASSERT_TRUE(RunUntil([&] { return !errors.empty(); }));
        Wait(3);
        listener->Dispose();
        // The count runs over both rounds: one send after the first and two after the second, so
        // neither bad answer was asked for again.
        EXPECT_EQ(Sent(), i + 1);
        EXPECT_FALSE(Categories().has_value());
        EXPECT_THAT(errors[0], ::testing::HasSubstr("categories"));
    }
}

TEST_F(LoadCategoriesControllerTest, ANewerRefreshReplacesTheRunningLoad) {
    server_.On("GET", "/api/v2/Feed/Categories")
        .Reply(200, R"([{"name":"Old","partialLoadId":"cccccccc-0000-4000-8000-00000000000c"}])", "application/json")
        .Delay(std::chrono::milliseconds(300))
        .Times(1);
    server_.On("GET", "/api/v2/Feed/Categories").Reply(200, kCategories, "application/json");
    Refresh();
    // Waits until the first request has reached the server; its answer is held back for 300
    // milliseconds, so the second refresh finds that load still running.
    ASSERT_TRUE(RunUntil([&] { return Sent() == 1; }));
    Refresh();
    ASSERT_TRUE(RunUntil([&] { return Categories().has_value(); }));
    Wait(1);
    // The replaced load would have given a single entry named "Old"; two entries starting with
    // "Art" come from the newer one.
    ASSERT_EQ(Categories()->size(), 2u);
    EXPECT_EQ((*Categories())[0]->Title(), "Art");
}

}  // namespace
}  // namespace korvan::backendtests
