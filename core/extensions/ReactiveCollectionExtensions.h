#pragma once
// Streams derived from reactive collections.

#include <concepts>
#include <vector>

#include "platform/rx/Combining.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Operators.h"
#include "platform/rx/ReactiveCollection.h"

namespace korvan {

struct ReactiveCollectionExtensions {
    // Whether `collection` contains `target`: at subscription, after every change of the element
    // count and after every replacement of an element; equal answers are repeated. Completes when
    // the collection is disposed; once the collection is gone the stream stays silent. Main
    // thread only.
    template <std::equality_comparable T>
    static rx::Observable<bool> ObserveContains(const rx::ReactiveCollection<T>& collection, T target) {
        const auto* source = &collection;
        auto contains = [source, target](const auto&) { return source->Contains(target); };
        return rx::Merge(std::vector<rx::Observable<bool>>{collection.ObserveCountChanged(true).Select(contains),
                                                           collection.ObserveReplace().Select(contains)});
    }
};

}  // namespace korvan
