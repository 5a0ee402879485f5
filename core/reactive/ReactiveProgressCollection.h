#pragma once
// Several progress reporters combined into one progress, recomputed whenever a member reports.

#include <algorithm>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "core/reactive/IReactiveProgressCollection.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/ReactiveProperty.h"

namespace korvan {

// Progress is the combining function applied to the members' last values, in member order (see
// ProgressUtils), or the default value of T without a function; it starts at the default value.
// A member's current value counts from the moment it is added.
//
// With `disposeReporters` the collection owns its members: Remove, Clear and Dispose dispose the
// ones that are IDisposable; otherwise they outlive it. A removed member is no longer counted,
// but its subscription lives on until Clear or Dispose. Null items and every call after Dispose
// are ignored (Remove answers false). Not copyable or movable, since the member subscriptions
// point at it; the destructor disposes it. Main thread only; reports recalculate synchronously.
template <class T>
class ReactiveProgressCollection final : public IReactiveProgressCollection<T>, public IDisposable {
public:
    using typename IReactiveProgressCollection<T>::Item;
    using typename IReactiveProgressCollection<T>::Items;
    using CalculateProgressDel = std::function<T(std::span<const T>)>;

    explicit ReactiveProgressCollection(CalculateProgressDel calculateProgress, bool disposeReporters = true)
        : calculateProgress_(std::move(calculateProgress)), disposeReporters_(disposeReporters), progress_(T{}) {}
    ReactiveProgressCollection(const Items& reporters, CalculateProgressDel calculateProgress,
                               bool disposeReporters = true)
        : ReactiveProgressCollection(std::move(calculateProgress), disposeReporters) {
        for (const auto& reporter : reporters) Add(reporter);
    }
    ~ReactiveProgressCollection() override { Dispose(); }
    ReactiveProgressCollection(const ReactiveProgressCollection&) = delete;
    ReactiveProgressCollection& operator=(const ReactiveProgressCollection&) = delete;

    rx::ReadOnlyReactiveProperty<T> Progress() const override { return progress_; }

    void Add(Item item) override {
        if (!item || isDisposed_) return;
        reporters_.push_back(item);
        progresses_.push_back(T{});
        if (disposeReporters_) {
            if (auto owned = std::dynamic_pointer_cast<IDisposable>(item)) disposables_.Add(owned);
        }
        // The member's current value arrives during this call.
        const IReactiveProgress<T>* key = item.get();
        disposables_.Add(item->Progress().Subscribe(
            [this, key](const T& value) { OnProgressReporterProgress(key, value); }));
        CalculateProgress();
    }

    bool Remove(const Item& item) override {
        if (isDisposed_) return false;
        const int index = IndexOf(item.get());
        if (index < 0) return false;
        reporters_.erase(reporters_.begin() + index);
        progresses_.erase(progresses_.begin() + index);
        if (disposeReporters_) {
            if (auto owned = std::dynamic_pointer_cast<IDisposable>(item)) disposables_.Remove(owned);
        }
        CalculateProgress();
        return true;
    }

    void Clear() override {
        if (isDisposed_) return;
        reporters_.clear();
        progresses_.clear();
        disposables_.Clear();
        CalculateProgress();
    }

    bool Contains(const Item& item) const override { return IndexOf(item.get()) >= 0; }

    void CopyTo(std::span<Item> array, int index) const override {
        if (index < 0) throw std::out_of_range("CopyTo: index " + std::to_string(index) + " is negative");
        const size_t from = static_cast<size_t>(index);
        if (from > array.size() || array.size() - from < reporters_.size())
            throw std::invalid_argument("CopyTo: the array has no room for " + std::to_string(reporters_.size()) +
                                        " items from index " + std::to_string(index));
        std::copy(reporters_.begin(), reporters_.end(), array.begin() + index);
    }

    int Count() const override { return static_cast<int>(reporters_.size()); }
    bool IsReadOnly() const override { return false; }
    typename Items::const_iterator begin() const override { return reporters_.begin(); }
    typename Items::const_iterator end() const override { return reporters_.end(); }

    void Dispose() override {
        if (isDisposed_) return;
        isDisposed_ = true;
        progress_.Dispose();
        reporters_.clear();
        progresses_.clear();
        disposables_.Dispose();
    }

private:
    // Only the first slot of a member held twice follows its reports.
    void OnProgressReporterProgress(const IReactiveProgress<T>* item, const T& value) {
        if (isDisposed_) return;
        const int index = IndexOf(item);
        if (index < 0) return;
        progresses_[index] = value;
        CalculateProgress();
    }

    void CalculateProgress() {
        if (isDisposed_) return;
        progress_.SetValue(calculateProgress_ ? calculateProgress_(std::span<const T>(progresses_)) : T{});
    }

    int IndexOf(const IReactiveProgress<T>* item) const {
        for (size_t i = 0; i < reporters_.size(); ++i)
            if (reporters_[i].get() == item) return static_cast<int>(i);
        return -1;
    }

    CalculateProgressDel calculateProgress_;
    bool disposeReporters_;
    rx::ReactiveProperty<T> progress_;
    Items reporters_;
    std::vector<T> progresses_;  // index-aligned with reporters_
    CompositeDisposable disposables_;  // member subscriptions, and the members when owned
    bool isDisposed_ = false;
};

}  // namespace korvan
