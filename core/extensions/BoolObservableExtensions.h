#pragma once
// Filters of streams of bools.

#include "platform/rx/Observable.h"

namespace korvan {

// Any thread that may subscribe to the source (in practice the main thread).
struct BoolObservableExtensions {
    // Only the true values.
    static rx::Observable<bool> WhereTrue(const rx::Observable<bool>& source);
    // Only the false values.
    static rx::Observable<bool> WhereFalse(const rx::Observable<bool>& source);
};

}  // namespace korvan
