#pragma once
// A progress reporter: the loader reports, observers watch Progress.

#include <memory>

#include "core/reactive/IReactiveProgress.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan {

// Starts at the default value of T (0 for numbers). Dispose completes the subscribers of
// Progress; reports after it reach nobody. Held by shared_ptr, as a collection's member or on its
// own. Main thread only.
template <class T>
class ReactiveProgress final : public IReactiveProgress<T>, public IDisposable {
public:
    ReactiveProgress() : progress_(T{}) {}

    void Report(const T& value) { progress_.SetValue(value); }
    rx::ReadOnlyReactiveProperty<T> Progress() const override { return progress_; }
    void Dispose() override { progress_.Dispose(); }

private:
    rx::ReactiveProperty<T> progress_;
};

}  // namespace korvan
