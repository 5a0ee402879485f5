#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveCollection.h"
#include "platform/rx/ReactiveDictionary.h"
#include "platform/rx/tests/Recorder.h"

using namespace korvan;
using namespace korvan::rx;
using korvan::rx::testing::Recorder;

namespace {

// Every event of a collection, as text, in the order they came.
struct CollectionLog {
    std::vector<std::string> lines;
    explicit CollectionLog(const ReactiveCollection<std::string>& c) {
        subscriptions.Add(c.ObserveAdd().Subscribe(
            [this](const auto& e) { lines.push_back("add " + e.Value + "@" + std::to_string(e.Index)); }));
        subscriptions.Add(c.ObserveRemove().Subscribe(
            [this](const auto& e) { lines.push_back("remove " + e.Value + "@" + std::to_string(e.Index)); }));
        subscriptions.Add(c.ObserveReplace().Subscribe([this](const auto& e) {
            lines.push_back("replace " + e.OldValue + ">" + e.NewValue + "@" + std::to_string(e.Index));
        }));
        subscriptions.Add(c.ObserveMove().Subscribe([this](const auto& e) {
            lines.push_back("move " + e.Value + " " + std::to_string(e.OldIndex) + ">" + std::to_string(e.NewIndex));
        }));
        subscriptions.Add(c.ObserveReset().Subscribe([this] { lines.push_back("reset"); }));
        subscriptions.Add(c.ObserveCountChanged().Subscribe([this](int n) { lines.push_back("count " + std::to_string(n)); }));
    }
    CompositeDisposable subscriptions;  // the log's callbacks capture it: they end with it
};

}  // namespace

TEST(ReactiveCollection, AnnouncesEveryChangeWithIndexAndValues) {
    ReactiveCollection<std::string> collection;
    CollectionLog log(collection);
    collection.Add("a");
    collection.Add("b");
    collection.Insert(0, "c");
    collection.Set(1, "a");
    collection.Move(0, 2);
    EXPECT_TRUE(collection.Remove("a"));
    EXPECT_FALSE(collection.Remove("zzz"));
    collection.Clear();
    collection.Clear();
    EXPECT_EQ(log.lines, (std::vector<std::string>{"add a@0", "count 1", "add b@1", "count 2", "add c@0", "count 3",
                                                   "replace a>a@1", "move c 0>2", "remove a@0", "count 2", "reset",
                                                   "count 0", "reset"}));
}

TEST(ReactiveCollection, TheChangeIsMadeBeforeItIsAnnounced) {
    ReactiveCollection<int> collection;
    std::vector<int> countsSeen;
    (void)collection.ObserveAdd().Subscribe([&](const auto&) { countsSeen.push_back(collection.Count()); });
    collection.Add(1);
    collection.Add(2);
    EXPECT_EQ(countsSeen, (std::vector<int>{1, 2}));
    EXPECT_EQ(collection.Items(), (std::vector<int>{1, 2}));
}

TEST(ReactiveCollection, BadIndicesFailAndChangeNothing) {
    ReactiveCollection<int> collection(std::vector<int>{1, 2});
    Recorder<int> counts;
    counts.SubscribeTo(collection.ObserveCountChanged());
    EXPECT_THROW(collection.RemoveAt(2), std::out_of_range);
    EXPECT_THROW(collection.Insert(3, 0), std::out_of_range);
    EXPECT_THROW(collection.Set(-1, 0), std::out_of_range);
    EXPECT_THROW(collection.Move(0, 2), std::out_of_range);
    EXPECT_EQ(collection.Items(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(counts.values.empty());
}

TEST(ReactiveCollection, CountChangedCanStartWithTheCurrentCountAndDisposeCompletesStreams) {
    ReactiveCollection<int> collection(std::vector<int>{7});
    Recorder<int> counts;
    counts.SubscribeTo(collection.ObserveCountChanged(true));
    collection.Add(8);
    collection.Dispose();
    EXPECT_EQ(counts.values, (std::vector<int>{1, 2}));
    EXPECT_EQ(counts.completions, 1);
}

TEST(ReactiveDictionary, AnnouncesAddReplaceRemoveAndReset) {
    ReactiveDictionary<std::string, int> dictionary;
    std::vector<std::string> log;
    (void)dictionary.ObserveAdd().Subscribe([&](const auto& e) { log.push_back("add " + e.Key + "=" + std::to_string(e.Value)); });
    (void)dictionary.ObserveReplace().Subscribe([&](const auto& e) {
        log.push_back("replace " + e.Key + " " + std::to_string(e.OldValue) + ">" + std::to_string(e.NewValue));
    });
    (void)dictionary.ObserveRemove().Subscribe(
        [&](const auto& e) { log.push_back("remove " + e.Key + "=" + std::to_string(e.Value)); });
    (void)dictionary.ObserveReset().Subscribe([&] { log.push_back("reset"); });
    (void)dictionary.ObserveCountChanged().Subscribe([&](int n) { log.push_back("count " + std::to_string(n)); });

    dictionary.Add("a", 1);
    dictionary.Set("a", 2);
    dictionary.Set("b", 3);
    EXPECT_TRUE(dictionary.Remove("a"));
    EXPECT_FALSE(dictionary.Remove("a"));
    dictionary.Clear();
    EXPECT_EQ(log, (std::vector<std::string>{"add a=1", "count 1", "replace a 1>2", "add b=3", "count 2", "remove a=2",
                                             "count 1", "reset", "count 0"}));
}

TEST(ReactiveDictionary, AddingAnExistingKeyFailsAndKeepsTheValue) {
    ReactiveDictionary<std::string, int> dictionary;
    dictionary.Add("a", 1);
    EXPECT_THROW(dictionary.Add("a", 2), std::invalid_argument);
    EXPECT_EQ(dictionary.At("a"), 1);
    int value = 0;
    EXPECT_FALSE(dictionary.TryGetValue("b", value));
    EXPECT_THROW(dictionary.At("b"), std::out_of_range);
    EXPECT_TRUE(dictionary.TryGetValue("a", value));
    EXPECT_EQ(value, 1);
}
