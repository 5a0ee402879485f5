// When the caches are cleared: all open spaces loaded, no space left, forced, and at disposal.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rx/ReactiveProperty.h"
#include "spots/assets/AssetCaches.h"
#include "spots/assets/ClearCachesController.h"

namespace korvan {
namespace {

// Drives the controller through the loading flags and lifetimes of spaces and records which
// handler was told what, in order. Each space is a ClearCacheHelper tied to a boolean property;
// changing the property or ending the helper makes the controller judge anew whether all spaces
// are loaded or none is left. The handlers write to one shared log, and a cached entry "u" shows
// whether the bytes cache was emptied along with the notification.
class RecordingHandler final : public IClearCacheHandler {
public:
    RecordingHandler(std::vector<std::string>& log, std::string name) : log_(log), name_(std::move(name)) {}
    void HandleClearCacheAllSpacesLoaded() override {
        log_.push_back(name_ + " loaded");
        if (onLoaded) onLoaded();
    }
    void HandleClearCacheAllSpacesRemoved() override { log_.push_back(name_ + " removed"); }
    std::function<void()> onLoaded;

private:
    std::vector<std::string>& log_;
    std::string name_;
};

class ClearCachesTest : public ::testing::Test {
protected:
    // Must stay above controller_, whose initializer reads it: members are built in declaration
    // order. For the same reason log_ comes before the handlers that keep a reference to it.
    std::shared_ptr<BytesCache> bytes_ = std::make_shared<BytesCache>();
    std::shared_ptr<ClearCachesController> controller_ = std::make_shared<ClearCachesController>(bytes_);
    std::vector<std::string> log_;
    RecordingHandler a_{log_, "a"};
    RecordingHandler b_{log_, "b"};

    void Cache() { bytes_->Add("u", std::make_shared<ByteArray>(ByteArray{1, 2})); }
};

TEST_F(ClearCachesTest, TheLoadedNotificationWaitsForEverySpaceAndComesAgainAfterAReload) {
    controller_->AddHandler(a_);
    rx::ReactiveProperty<bool> first(false), second(false);
    ClearCacheHelper one(controller_, first);
    ClearCacheHelper two(controller_, second);
    Cache();
    first.SetValue(true);
    EXPECT_TRUE(log_.empty());
    EXPECT_TRUE(bytes_->Contains("u"));

    second.SetValue(true);
    EXPECT_EQ(log_, std::vector<std::string>{"a loaded"});
    EXPECT_FALSE(bytes_->Contains("u"));

    // Going back to false notifies nobody but makes the set incomplete, so the next true counts as
    // a new "all loaded".
    first.SetValue(false);  // a reset: loading again
    EXPECT_EQ(log_.size(), 1u);
    first.SetValue(true);
    EXPECT_EQ(log_, (std::vector<std::string>{"a loaded", "a loaded"}));
}

TEST_F(ClearCachesTest, ASpaceAddedAlreadyLoadedSendsTheLoadedNotificationAtOnce) {
    controller_->AddHandler(a_);
    rx::ReactiveProperty<bool> loaded(true);
    ClearCacheHelper helper(controller_, loaded);
    EXPECT_EQ(log_, std::vector<std::string>{"a loaded"});
}

TEST_F(ClearCachesTest, RemovingTheLastSpaceEmptiesTheBytesCacheAndNotifiesRemoved) {
    controller_->AddHandler(a_);
    controller_->AddHandler(b_);
    controller_->AddHandler(a_);  // twice: still called once
    rx::ReactiveProperty<bool> first(false), second(false);
    auto one = std::make_unique<ClearCacheHelper>(controller_, first);
    auto two = std::make_unique<ClearCacheHelper>(controller_, second);
    Cache();
    // Destroying a helper removes its space just as Dispose does, but one space remains, so
    // nothing is cleared yet.
    one.reset();
    EXPECT_TRUE(log_.empty());  // the other space is still loading
    EXPECT_TRUE(bytes_->Contains("u"));
    two->Dispose();
    EXPECT_EQ(log_, (std::vector<std::string>{"a removed", "b removed"}));
    EXPECT_FALSE(bytes_->Contains("u"));
    two.reset();  // disposed already: no second notification
    EXPECT_EQ(log_.size(), 2u);
}

TEST_F(ClearCachesTest, AHandlerMayRemoveItselfAndOthersWhileNotified) {
    controller_->AddHandler(a_);
    controller_->AddHandler(b_);
    // Handler a was added first and so runs first. It removes b before b's turn, so b must be
    // skipped even though the round has already begun.
    a_.onLoaded = [&] {
        controller_->RemoveHandler(a_);
        controller_->RemoveHandler(b_);
    };
    controller_->ForceNotifyAllSpacesLoaded();
    EXPECT_EQ(log_, std::vector<std::string>{"a loaded"});
    // Both handlers are gone, so the log keeps its single entry.
    controller_->ForceNotifyAllSpacesRemoved();
    EXPECT_EQ(log_.size(), 1u);
}

TEST_F(ClearCachesTest, DisposalClearsSendsBothNotificationsAndForgetsEveryone) {
    controller_->AddHandler(a_);
    rx::ReactiveProperty<bool> loaded(false);
    ClearCacheHelper helper(controller_, loaded);
    Cache();
    controller_->Dispose();
    EXPECT_EQ(log_, (std::vector<std::string>{"a loaded", "a removed"}));
    EXPECT_FALSE(bytes_->Contains("u"));
    // The helper is still alive here, but its change must no longer reach any handler.
    loaded.SetValue(true);
    controller_->ForceNotifyAllSpacesRemoved();
    EXPECT_EQ(log_.size(), 2u);
}

}  // namespace
}  // namespace korvan
