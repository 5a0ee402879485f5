#pragma once
// A group of disposables released together: the usual home of a controller's subscriptions.

#include <concepts>
#include <memory>
#include <vector>

#include "platform/rx/Disposable.h"

namespace korvan {

// Owns its items: Remove, Clear, Dispose and the destructor dispose them. After Dispose, an added
// item is disposed at once. Main thread only; items may add to or remove from the composite
// while it disposes them.
class CompositeDisposable final : public IDisposable {
public:
    CompositeDisposable() = default;
    ~CompositeDisposable() override;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;

    // Fails with std::invalid_argument on a null item.
    void Add(DisposablePtr item);
    // Disposes the item and answers true when it was held.
    bool Remove(const DisposablePtr& item);
    bool Contains(const DisposablePtr& item) const;
    // Disposes every item; the composite stays usable.
    void Clear();
    void Dispose() override;

    int Count() const { return static_cast<int>(items_.size()); }
    bool IsDisposed() const { return disposed_; }

private:
    std::vector<DisposablePtr> items_;
    bool disposed_ = false;
};

// `subscription = source.Subscribe(...); AddTo(subscription, disposables_);` — returns the
// disposable. Fails with std::invalid_argument naming "disposable" when it is null.
DisposablePtr AddTo(DisposablePtr disposable, CompositeDisposable& composite);

template <class D>
    requires(std::derived_from<D, IDisposable> && !std::same_as<D, IDisposable>)
std::shared_ptr<D> AddTo(std::shared_ptr<D> disposable, CompositeDisposable& composite) {
    AddTo(DisposablePtr(disposable), composite);
    return disposable;
}

}  // namespace korvan
