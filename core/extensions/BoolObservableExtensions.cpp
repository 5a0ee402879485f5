/*
 * Narrows a stream of bools to one of its two values by handing Where a predicate, keeping no
 * state here.
 */
#include "core/extensions/BoolObservableExtensions.h"

#include "platform/rx/Operators.h"

namespace korvan {

rx::Observable<bool> BoolObservableExtensions::WhereTrue(const rx::Observable<bool>& source) {
    return source.Where([](bool value) { return value; });
}

rx::Observable<bool> BoolObservableExtensions::WhereFalse(const rx::Observable<bool>& source) {
    return source.Where([](bool value) { return !value; });
}

}  // namespace korvan
