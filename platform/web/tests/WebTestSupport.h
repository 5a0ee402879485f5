#pragma once
// Shared fixture of the web request tests: a stepped main thread and a loopback server.

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/rx/ManualFrameScheduler.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/web/WebRequest.h"

namespace korvan::web {

using korvan::testing::LoopbackServer;
using korvan::testing::RecordedPart;
using korvan::testing::RecordedRequest;
using korvan::testing::LoopbackReply;
using namespace std::chrono_literals;

class WebTest : public ::testing::Test {
protected:
    // Sends `request` and steps frames until it is done.
    void Run(WebRequest& request) {
        request.SendWebRequest();
        Finish(request);
    }

    // Steps frames until a sent request is done. Real network I/O runs between frames, so each
    // frame waits a little; the whole wait is bounded.
    void Finish(WebRequest& request) {
        StepUntil([&] { return request.IsDone(); });
        ASSERT_TRUE(request.IsDone()) << "request to " << request.Url() << " did not finish";
    }

    template <typename Predicate>
    void StepUntil(Predicate done) {
        auto deadline = std::chrono::steady_clock::now() + 20s;
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            frames_.Step();
            std::this_thread::sleep_for(1ms);
        }
    }

    // A fresh folder for this test's files, removed afterwards.
    std::filesystem::path TempDir() {
        if (tempDir_.empty()) {
            auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
            tempDir_ = std::filesystem::temp_directory_path() /
                       ("korvan-web-" + std::string(info->test_suite_name()) + "-" + info->name() + "-" +
                        std::to_string(::getpid()));
            std::filesystem::remove_all(tempDir_);
            std::filesystem::create_directories(tempDir_);
        }
        return tempDir_;
    }

    void TearDown() override {
        if (!tempDir_.empty()) std::filesystem::remove_all(tempDir_);
    }

    rx::ManualFrameScheduler frames_;  // first member: outlives everything sent on it
    LoopbackServer server_;

private:
    std::filesystem::path tempDir_;
};

}  // namespace korvan::web
