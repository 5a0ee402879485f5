#pragma once
// Shared fixture of the asset pipeline tests: a stepped runtime, a loopback asset server, and
// the outcome of a download stream.

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/Texture.h"
#include "platform/rx/Disposable.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::testing {

// What a subscriber of a download saw.
template <typename TAsset>
struct Outcome {
    std::vector<std::shared_ptr<TAsset>> values;
    std::exception_ptr error;
    bool completed = false;
    bool Ended() const { return completed || error; }
    const std::shared_ptr<TAsset>& Value() const { return values.at(0); }
};

class AssetTest : public ::testing::Test {
protected:
    // Subscribes and records; the subscription lasts until the test ends unless disposed.
    template <typename TAsset>
    std::shared_ptr<Outcome<TAsset>> Watch(const rx::Observable<std::shared_ptr<TAsset>>& stream) {
        auto outcome = std::make_shared<Outcome<TAsset>>();
        subscriptions_.push_back(stream.Subscribe(
            [outcome](const std::shared_ptr<TAsset>& value) { outcome->values.push_back(value); },
            [outcome](std::exception_ptr error) { outcome->error = error; },
            [outcome] { outcome->completed = true; }));
        return outcome;
    }

    // Subscribes and steps frames until the stream ended.
    template <typename TAsset>
    Outcome<TAsset> Await(const rx::Observable<std::shared_ptr<TAsset>>& stream) {
        auto outcome = Watch(stream);
        EXPECT_TRUE(runtime_.RunUntil([&] { return outcome->Ended(); })) << "the download did not end";
        return *outcome;
    }

    size_t Gets(const std::string& path) const { return server_.Requests("GET", path).size(); }

    // A small PNG image.
    static std::string Png(int width = 4, int height = 2) {
        render::Texture2D image(width, height);
        auto bytes = image.EncodeToPNG();
        return {bytes.begin(), bytes.end()};
    }

    void TearDown() override {
        for (auto& subscription : subscriptions_) subscription->Dispose();
    }

    TestRuntime runtime_;  // first: outlives every request sent on it
    LoopbackServer server_;
    std::vector<DisposablePtr> subscriptions_;
};

}  // namespace korvan::testing
