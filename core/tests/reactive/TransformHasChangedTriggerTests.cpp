#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "core/reactive/ObservableTransformHasChangedTrigger.h"
#include "core/reactive/ObservableTriggerExtensions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/rx/tests/Recorder.h"
#include "platform/testing/TestRuntime.h"

using namespace korvan;
using FrameType = korvan::ObservableTriggerExtensions::TransformHasChangedFrameType;
using korvan::rx::Unit;
using korvan::rx::testing::Recorder;

namespace {

class TransformHasChangedTest : public ::testing::Test {
protected:
    // Steps one frame and answers how many notifications `recorder` got in it.
    size_t FrameNotifications(const Recorder<Unit>& recorder) {
        const size_t before = recorder.values.size();
        runtime.Tick();
        return recorder.values.size() - before;
    }

    korvan::testing::TestRuntime runtime;
    engine::Ref<engine::GameObject> object = engine::GameObject::Create("spot");
    engine::Ref<engine::Transform> transform = &object->GetTransform();
};

TEST_F(TransformHasChangedTest, TheLateStreamFiresOncePerChangedFrameAndClearsTheFlag) {
    Recorder<Unit> late;
    late.SubscribeTo(ObservableTriggerExtensions::HasChangedAsObservable(transform, FrameType::LateFrame));

    EXPECT_EQ(FrameNotifications(late), 1u);  // the flag starts set
    EXPECT_FALSE(transform->HasChanged());
    EXPECT_EQ(FrameNotifications(late), 0u);

    transform->SetLocalPosition({1, 0, 0});
    transform->SetLocalScale({2, 2, 2});
    EXPECT_EQ(FrameNotifications(late), 1u);
    EXPECT_EQ(FrameNotifications(late), 0u);
}

TEST_F(TransformHasChangedTest, TheUpdateStreamAloneLeavesTheFlagSet) {
    Recorder<Unit> update;
    update.SubscribeTo(ObservableTriggerExtensions::HasChangedAsObservable(transform));
    EXPECT_EQ(FrameNotifications(update), 1u);
    EXPECT_EQ(FrameNotifications(update), 1u);
    EXPECT_TRUE(transform->HasChanged());

    transform->SetHasChanged(false);
    EXPECT_EQ(FrameNotifications(update), 0u);
}

TEST_F(TransformHasChangedTest, BothStreamsShareOneTriggerAndSeeTheChangeInTheSameFrame) {
    Recorder<Unit> update, late;
    update.SubscribeTo(ObservableTriggerExtensions::HasChangedAsObservable(transform, FrameType::Frame));
    late.SubscribeTo(ObservableTriggerExtensions::HasChangedAsObservable(transform, FrameType::LateFrame));
    EXPECT_EQ(object->GetComponents<ObservableTransformHasChangedTrigger>().size(), 1u);

    runtime.Tick();
    EXPECT_EQ(update.values.size(), 1u);
    EXPECT_EQ(late.values.size(), 1u);
    runtime.Tick();
    EXPECT_EQ(update.values.size(), 1u);  // cleared in the late update of the frame before

    // A parent's move changes the child too.
    auto parent = engine::GameObject::Create("parent");
    transform->SetParent(&parent->GetTransform());
    runtime.Tick();
    runtime.Tick();
    const size_t updates = update.values.size();
    parent->GetTransform().SetPosition({0, 3, 0});
    runtime.Tick();
    EXPECT_EQ(update.values.size(), updates + 1);
}

TEST_F(TransformHasChangedTest, DestroyingTheObjectCompletesOnlyTheUpdateStream) {
    Recorder<Unit> update, late;
    update.SubscribeTo(ObservableTriggerExtensions::HasChangedAsObservable(transform));
    late.SubscribeTo(ObservableTriggerExtensions::HasChangedAsObservable(transform, FrameType::LateFrame));
    engine::Object::Destroy(object);
    runtime.Tick();
    EXPECT_EQ(update.completions, 1);
    EXPECT_EQ(late.completions, 0);
}

TEST_F(TransformHasChangedTest, AMissingTransformGivesAnEmptyStreamAndAnUnknownFrameTypeFails) {
    Recorder<Unit> none;
    none.SubscribeTo(ObservableTriggerExtensions::HasChangedAsObservable(nullptr));
    EXPECT_EQ(none.completions, 1);
    EXPECT_TRUE(none.values.empty());

    try {
        ObservableTriggerExtensions::HasChangedAsObservable(transform, static_cast<FrameType>(2));
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_NE(std::string(error.what()).find("frameType"), std::string::npos) << error.what();
    }
    EXPECT_EQ(object->GetComponent<ObservableTransformHasChangedTrigger>(), nullptr);
}

}  // namespace
