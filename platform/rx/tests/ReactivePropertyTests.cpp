#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rx/Operators.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/Subject.h"
#include "platform/rx/tests/Recorder.h"

using namespace korvan;
using namespace korvan::rx;
using korvan::rx::testing::Recorder;

TEST(ReactiveProperty, NewSubscriberGetsTheCurrentValueThenOnlyChanges) {
    ReactiveProperty<int> property(1);
    Recorder<int> recorder;
    recorder.SubscribeTo(property);
    property.SetValue(1);
    property.SetValue(2);
    property.SetValue(2);
    property.SetValue(3);
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(property.Value(), 3);

    Recorder<int> late;
    late.SubscribeTo(property);
    EXPECT_EQ(late.values, (std::vector<int>{3}));
}

TEST(ReactiveProperty, ForcedNotificationRepeatsAnEqualValue) {
    ReactiveProperty<std::string> property("a");
    Recorder<std::string> recorder;
    recorder.SubscribeTo(property);
    property.SetValueAndForceNotify("a");
    property.SetValueAndForceNotify("a");
    EXPECT_EQ(recorder.values, (std::vector<std::string>{"a", "a", "a"}));
}

TEST(ReactiveProperty, DefaultValueAndCopiesShareOneProperty) {
    ReactiveProperty<int> property;
    EXPECT_EQ(property.Value(), 0);
    ReactiveProperty<int> copy = property;
    ReadOnlyReactiveProperty<int> view = property;
    copy.SetValue(4);
    EXPECT_EQ(property.Value(), 4);
    EXPECT_EQ(view.Value(), 4);
}

TEST(ReactiveProperty, ComparerDecidesWhatCountsAsAChange) {
    struct Size {
        int width, height;  // no ==
    };
    ReactiveProperty<Size> property(Size{1, 1}, [](const Size& a, const Size& b) { return a.width == b.width; });
    int notifications = 0;
    (void)property.Subscribe([&](const Size&) { ++notifications; });
    property.SetValue(Size{1, 5});
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(property.Value().height, 1);  // an equal value is not stored either
    property.SetValue(Size{2, 5});
    EXPECT_EQ(notifications, 2);
}

TEST(ReactiveProperty, DisposeCompletesSubscribersAndLaterOnesAtOnce) {
    ReactiveProperty<int> property(1);
    Recorder<int> recorder;
    recorder.SubscribeTo(property);
    property.Dispose();
    property.SetValue(2);
    EXPECT_EQ(recorder.values, (std::vector<int>{1}));
    EXPECT_EQ(recorder.completions, 1);
    EXPECT_TRUE(property.IsDisposed());

    Recorder<int> late;
    late.SubscribeTo(property);
    EXPECT_TRUE(late.values.empty());
    EXPECT_EQ(late.completions, 1);
}

TEST(ReactiveProperty, ASetDuringNotificationReachesEveryoneAndTheStaleRoundStops) {
    ReactiveProperty<int> property(0);
    std::vector<int> first, second;
    (void)property.Subscribe([&](int v) {
        first.push_back(v);
        if (v == 1) property.SetValue(2);
    });
    (void)property.Subscribe([&](int v) { second.push_back(v); });
    property.SetValue(1);
    EXPECT_EQ(first, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(second, (std::vector<int>{0, 2}));  // never left holding the stale 1
    EXPECT_EQ(property.Value(), 2);
}

TEST(ReactiveProperty, ASetInReactionToTheInitialValueReachesTheNewSubscriber) {
    ReactiveProperty<int> property(0);
    std::vector<int> seen;
    (void)property.Subscribe([&](int v) {
        seen.push_back(v);
        if (v == 0) property.SetValue(5);
    });
    EXPECT_EQ(seen, (std::vector<int>{0, 5}));
}

TEST(ReactiveProperty, ASubscriberDisposingItselfOnTheInitialValueIsNotAnError) {
    ReactiveProperty<int> property(0);
    auto first = property.First();
    Recorder<int> recorder;
    recorder.SubscribeTo(first);
    property.SetValue(1);
    EXPECT_EQ(recorder.values, (std::vector<int>{0}));
    EXPECT_EQ(recorder.completions, 1);
}

TEST(ToReadOnlyReactiveProperty, FollowsTheStreamWithDistinctValues) {
    Subject<int> source;
    auto property = source.ToReadOnlyReactiveProperty();
    EXPECT_FALSE(property.HasValue());
    EXPECT_THROW(property.Value(), std::logic_error);

    Recorder<int> recorder;
    recorder.SubscribeTo(property);
    EXPECT_TRUE(recorder.values.empty());  // no value yet, nothing to give
    source.OnNext(1);
    source.OnNext(1);
    source.OnNext(2);
    EXPECT_EQ(recorder.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(property.Value(), 2);
}

TEST(ToReadOnlyReactiveProperty, StartsWithTheInitialValueAndPassesTheStreamsEnd) {
    Subject<int> source;
    auto property = source.Select([](int v) { return v > 0; }).ToReadOnlyReactiveProperty(false);
    EXPECT_FALSE(property.Value());
    source.OnNext(3);
    EXPECT_TRUE(property.Value());
    source.OnError(std::make_exception_ptr(std::runtime_error("source failed")));

    Recorder<bool> late;
    late.SubscribeTo(property);
    EXPECT_EQ(late.values, (std::vector<bool>{true}));
    EXPECT_EQ(late.Error(), "source failed");
}

TEST(ToReadOnlyReactiveProperty, DroppingTheLastHandleStopsFollowingTheStream) {
    Subject<int> source;
    {
        auto property = source.ToReadOnlyReactiveProperty();
        EXPECT_TRUE(source.HasObservers());
    }
    EXPECT_FALSE(source.HasObservers());
}
