#pragma once
// The observable progress of one piece of loading work.

#include "platform/rx/ReactiveProperty.h"

namespace korvan {

// Values are fractions from 0 to 1 in practice. Like every reactive property, Progress gives a
// new subscriber the current value at once and afterwards only changes. Main thread only.
template <class T>
class IReactiveProgress {
public:
    virtual ~IReactiveProgress() = default;
    virtual rx::ReadOnlyReactiveProperty<T> Progress() const = 0;
};

}  // namespace korvan
