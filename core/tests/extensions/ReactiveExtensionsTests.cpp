#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/extensions/BoolObservableExtensions.h"
#include "core/extensions/ObservableExtensions.h"
#include "core/extensions/ReactiveCollectionExtensions.h"
#include "platform/rx/CancellationToken.h"
#include "platform/rx/ReactiveCollection.h"
#include "platform/rx/Subject.h"
#include "platform/rx/tests/Recorder.h"

using namespace korvan;
using korvan::rx::testing::Recorder;

TEST(BoolObservableExtensions, WhereTrueAndWhereFalseSplitTheStream) {
    rx::Subject<bool> source;
    Recorder<bool> trues, falses;
    trues.SubscribeTo(BoolObservableExtensions::WhereTrue(source));
    falses.SubscribeTo(BoolObservableExtensions::WhereFalse(source));
    for (bool value : {true, false, false, true, true}) source.OnNext(value);
    source.OnCompleted();
    EXPECT_EQ(trues.values, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(falses.values, (std::vector<bool>{false, false}));
    EXPECT_EQ(trues.completions + falses.completions, 2);
}

TEST(ObservableExtensions, WhereNotNullDropsNullPointersAndEmptyOptionals) {
    rx::Subject<std::shared_ptr<int>> pointers;
    Recorder<std::shared_ptr<int>> seenPointers;
    seenPointers.SubscribeTo(ObservableExtensions::WhereNotNull(pointers.AsObservable()));
    auto one = std::make_shared<int>(1);
    pointers.OnNext(nullptr);
    pointers.OnNext(one);
    pointers.OnNext(nullptr);
    EXPECT_EQ(seenPointers.values, (std::vector<std::shared_ptr<int>>{one}));

    rx::Subject<std::optional<int>> optionals;
    Recorder<std::optional<int>> seenOptionals;
    seenOptionals.SubscribeTo(ObservableExtensions::WhereNotNull(optionals.AsObservable()));
    optionals.OnNext(std::nullopt);
    optionals.OnNext(0);  // a zero is a value
    EXPECT_EQ(seenOptionals.values, (std::vector<std::optional<int>>{0}));
}

TEST(ReactiveCollectionExtensions, ObserveContainsAnswersAtSubscriptionAndAfterEveryCountChangeOrReplacement) {
    rx::ReactiveCollection<int> spots(std::vector<int>{1, 2});
    Recorder<bool> contains;
    contains.SubscribeTo(ReactiveCollectionExtensions::ObserveContains(spots, 7));
    EXPECT_EQ(contains.values, (std::vector<bool>{false}));

    spots.Add(7);       // true
    spots.Add(8);       // true again: repeats are not suppressed
    spots.Move(0, 3);   // no count change, no replacement
    spots.Set(1, 9);    // 7 replaced: false
    spots.Set(0, 7);    // true
    spots.RemoveAt(0);  // false
    spots.Add(7);       // true
    spots.Clear();      // false
    EXPECT_EQ(contains.values, (std::vector<bool>{false, true, true, false, true, false, true, false}));

    spots.Dispose();
    EXPECT_EQ(contains.completions, 1);
}

TEST(DisposableExtensions, AddToATokenDisposesAtOnceWhenCancelledElseOnCancellation) {
    int disposed = 0;
    CancellationTokenSource cancelled;
    cancelled.Cancel();
    auto early = Disposable::Create([&] { ++disposed; });
    EXPECT_EQ(AddTo(early, cancelled.Token()), early);
    EXPECT_EQ(disposed, 1);

    CancellationTokenSource later;
    AddTo(Disposable::Create([&] { ++disposed; }), later.Token());
    AddTo(Disposable::Create([&] { ++disposed; }), CancellationToken::None());
    EXPECT_EQ(disposed, 1);
    later.Cancel();
    EXPECT_EQ(disposed, 2);
}
