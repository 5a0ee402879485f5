/*
 * Checks progress values and how several of them are combined into one. A reporter publishes its
 * latest value as a reactive property; a collection keeps a slot for each added reporter and
 * recomputes its own progress with the given function whenever a slot is added, changed or
 * removed. Unless told otherwise the collection owns its reporters and disposes them when they
 * leave it or when it ends. The tests hold the reporters through shared pointers, so they can
 * report into a collection, or count disposals, after removal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "core/reactive/ProgressUtils.h"
#include "core/reactive/ReactiveProgress.h"
#include "core/reactive/ReactiveProgressCollection.h"
#include "platform/rx/tests/Recorder.h"

using namespace korvan;
using korvan::rx::testing::Recorder;

namespace {

using Collection = ReactiveProgressCollection<float>;
using Reporter = std::shared_ptr<ReactiveProgress<float>>;

// The value is reported before the reporter joins a collection, so tests can see whether Add picks
// up a value that already exists.
Reporter MakeReporter(float value = 0.0f) {
    auto reporter = std::make_shared<ReactiveProgress<float>>();
    reporter->Report(value);
    return reporter;
}

// A reporter that counts its disposals.
class CountingReporter final : public IReactiveProgress<float>, public IDisposable {
public:
    rx::ReadOnlyReactiveProperty<float> Progress() const override { return progress_; }
    void Dispose() override { ++disposals; }
    int disposals = 0;

private:
    rx::ReactiveProperty<float> progress_{0.0f};
};

}  // namespace

TEST(ProgressUtils, SumsAndAveragesWithZeroForNoValues) {
    EXPECT_EQ(ProgressUtils::CalculateSum(std::vector<int>{}), 0.0f);
    EXPECT_EQ(ProgressUtils::CalculateSum(std::vector<int>{1, 2, 4}), 7.0f);
    // The result, 4,000,000,000, is above 2,147,483,647, the largest 32-bit int, so the values
    // must not be added up as ints. A float holds this number exactly.
    EXPECT_EQ(ProgressUtils::CalculateSum(std::vector<int>{2'000'000'000, 2'000'000'000}), 4e9f);
    EXPECT_FLOAT_EQ(ProgressUtils::CalculateSum(std::vector<float>{0.25f, 0.5f}), 0.75f);
    EXPECT_DOUBLE_EQ(ProgressUtils::CalculateSum(std::vector<double>{0.25, 0.5}), 0.75);
    EXPECT_EQ(ProgressUtils::CalculateSum(std::vector<double>{}), 0.0);

    // No values gives 0 and not the NaN that dividing zero by zero would produce.
    EXPECT_EQ(ProgressUtils::CalculateAverage(std::vector<float>{}), 0.0f);
    EXPECT_FLOAT_EQ(ProgressUtils::CalculateAverage(std::vector<float>{1.0f, 0.0f, 0.5f}), 0.5f);
    EXPECT_EQ(ProgressUtils::CalculateAverage(std::vector<double>{}), 0.0);
    EXPECT_DOUBLE_EQ(ProgressUtils::CalculateAverage(std::vector<double>{1.0, 0.0}), 0.5);
}

TEST(ReactiveProgress, StartsAtZeroNotifiesChangesOnlyAndCompletesOnDispose) {
    ReactiveProgress<float> progress;
    Recorder<float> seen;
    seen.SubscribeTo(progress.Progress());
    progress.Report(0.5f);
    // Repeating the same value sends no notification, so the list below has 0.5 once. Its leading
    // 0 is the current value, delivered on subscribing.
    progress.Report(0.5f);
    progress.Report(1.0f);
    EXPECT_EQ(seen.values, (std::vector<float>{0.0f, 0.5f, 1.0f}));

    progress.Dispose();
    EXPECT_EQ(seen.completions, 1);
}

TEST(ReactiveProgressCollection, AveragesTheMembersFromTheMomentTheyAreAdded) {
    Collection collection(ProgressUtils::CalculateAverage);
    Recorder<float> seen;
    seen.SubscribeTo(collection.Progress());
    EXPECT_EQ(collection.Progress().Value(), 0.0f);

    auto half = MakeReporter(0.5f);
    collection.Add(half);
    EXPECT_FLOAT_EQ(collection.Progress().Value(), 0.5f);

    half->Report(1.0f);
    auto zero = MakeReporter(0.0f);
    collection.Add(zero);
    // The members are now 1 and 0, which average 0.5; when zero leaves, the average over the one
    // left is 1.
    EXPECT_FLOAT_EQ(collection.Progress().Value(), 0.5f);

    EXPECT_TRUE(collection.Remove(zero));
    EXPECT_FLOAT_EQ(collection.Progress().Value(), 1.0f);
    // A second removal finds nothing and sends no notification, so the recorded values end with
    // the 1 from the first removal.
    EXPECT_FALSE(collection.Remove(zero));
    EXPECT_EQ(seen.values, (std::vector<float>{0.0f, 0.5f, 1.0f, 0.5f, 1.0f}));

    zero->Report(0.25f);  // no longer a member: ignored
    EXPECT_FLOAT_EQ(collection.Progress().Value(), 1.0f);
}

TEST(ReactiveProgressCollection, AReporterAddedTwiceCountsTwiceButReportsIntoItsFirstSlot) {
    Collection collection(ProgressUtils::CalculateAverage, false);
    auto reporter = MakeReporter(0.5f);
    collection.Add(reporter);
    collection.Add(reporter);
    EXPECT_EQ(collection.Count(), 2);
    // The second slot starts at 0 and doesn't copy the reporter's value, so the average is 0.5 / 2
    // = 0.25.
    EXPECT_FLOAT_EQ(collection.Progress().Value(), 0.25f);  // [0.5, 0]

    reporter->Report(1.0f);
    EXPECT_FLOAT_EQ(collection.Progress().Value(), 0.5f);  // [1, 0]

    EXPECT_TRUE(collection.Remove(reporter));
    // Remove takes out one occurrence. The slot holding 1 goes, and the slot left still holds 0
    // because no report has reached it.
    EXPECT_TRUE(collection.Contains(reporter));
    EXPECT_FLOAT_EQ(collection.Progress().Value(), 0.0f);  // the first slot went with it
    reporter->Report(0.75f);
    // With one slot left, reports now land there: 0.75 / 1.
    EXPECT_FLOAT_EQ(collection.Progress().Value(), 0.75f);
}

TEST(ReactiveProgressCollection, WithoutAFunctionTheProgressStaysAtTheDefault) {
    // Without a function there is nothing to combine the slots with, so the reported 0.75 has no
    // effect on the result.
    Collection collection(nullptr);
    collection.Add(MakeReporter(0.75f));
    EXPECT_EQ(collection.Progress().Value(), 0.0f);
}

TEST(ReactiveProgressCollection, StartsWithTheGivenReportersInOrderSkippingNulls) {
    auto a = MakeReporter(1.0f), b = MakeReporter(0.0f);
    Collection collection({a, nullptr, b}, ProgressUtils::CalculateSum);
    EXPECT_EQ(collection.Count(), 2);
    EXPECT_EQ(collection.Progress().Value(), 1.0f);
    std::vector<Collection::Item> members(collection.begin(), collection.end());
    EXPECT_EQ(members, (std::vector<Collection::Item>{a, b}));
    EXPECT_FALSE(collection.IsReadOnly());

    std::vector<Collection::Item> copy(3);
    collection.CopyTo(copy, 1);
    // Copying starts at index 1, so element 0 keeps its null.
    EXPECT_EQ(copy, (std::vector<Collection::Item>{nullptr, a, b}));
    // From index 2 there is room for one item but two are needed; index 4 lies past the end of
    // three. Both are argument errors, while a negative index is a range error.
    EXPECT_THROW(collection.CopyTo(copy, 2), std::invalid_argument);
    EXPECT_THROW(collection.CopyTo(copy, 4), std::invalid_argument);
    EXPECT_THROW(collection.CopyTo(copy, -1), std::out_of_range);
}

TEST(ReactiveProgressCollection, AnOwningCollectionDisposesWhatItRemovesClearsAndHoldsAtTheEnd) {
    auto removed = std::make_shared<CountingReporter>();
    auto cleared = std::make_shared<CountingReporter>();
    auto kept = std::make_shared<CountingReporter>();
    {
        // The second argument is left at its default here, and the disposals below show that this
        // means owning.
        Collection collection(ProgressUtils::CalculateAverage);
        collection.Add(removed);
        collection.Add(cleared);
        collection.Remove(removed);
        EXPECT_EQ(removed->disposals, 1);
        collection.Clear();
        EXPECT_EQ(cleared->disposals, 1);
        EXPECT_EQ(collection.Count(), 0);
        collection.Add(kept);
        EXPECT_EQ(kept->disposals, 0);
    }
    // The destructor disposes what is still held. The other two stay at 1, so a reporter that has
    // left earlier is not disposed again.
    EXPECT_EQ(kept->disposals, 1);
    EXPECT_EQ(removed->disposals, 1);
    EXPECT_EQ(cleared->disposals, 1);
}

TEST(ReactiveProgressCollection, ANonOwningCollectionLeavesItsReportersAlone) {
    auto reporter = std::make_shared<CountingReporter>();
    // Passing false leaves ownership with the caller. The reporter goes through Remove, Clear and
    // Dispose in turn, the three ways out that would otherwise dispose it.
    Collection collection(ProgressUtils::CalculateAverage, false);
    collection.Add(reporter);
    collection.Remove(reporter);
    collection.Add(reporter);
    collection.Clear();
    collection.Add(reporter);
    collection.Dispose();
    EXPECT_EQ(reporter->disposals, 0);
}

TEST(ReactiveProgressCollection, CallsAfterDisposeChangeNothing) {
    auto member = MakeReporter(1.0f);
    Collection collection(ProgressUtils::CalculateAverage, false);
    collection.Add(member);
    Recorder<float> seen;
    seen.SubscribeTo(collection.Progress());
    collection.Dispose();
    EXPECT_EQ(seen.completions, 1);
    EXPECT_EQ(collection.Count(), 0);

    auto late = MakeReporter(0.5f);
    collection.Add(late);
    // The member itself is still alive and can report, but the disposed collection no longer
    // listens.
    member->Report(0.0f);
    EXPECT_FALSE(collection.Remove(member));
    collection.Clear();
    collection.Dispose();
    EXPECT_EQ(collection.Count(), 0);
    EXPECT_FALSE(collection.Contains(late));
    // The single value is the 1 received on subscribing: disposal completes the stream without
    // first publishing the progress of an emptied collection.
    EXPECT_EQ(seen.values, (std::vector<float>{1.0f}));
}
