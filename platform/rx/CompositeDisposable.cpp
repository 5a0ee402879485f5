#include "platform/rx/CompositeDisposable.h"

#include <algorithm>
#include <stdexcept>

namespace korvan {

CompositeDisposable::~CompositeDisposable() { Dispose(); }

void CompositeDisposable::Add(DisposablePtr item) {
    if (!item) throw std::invalid_argument("CompositeDisposable.Add: item is null");
    if (disposed_) {
        item->Dispose();
        return;
    }
    items_.push_back(std::move(item));
}

bool CompositeDisposable::Remove(const DisposablePtr& item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it == items_.end()) return false;
    auto removed = std::move(*it);
    items_.erase(it);
    removed->Dispose();
    return true;
}

bool CompositeDisposable::Contains(const DisposablePtr& item) const {
    return std::find(items_.begin(), items_.end(), item) != items_.end();
}

void CompositeDisposable::Clear() {
    // Taken out first: an item's disposal may touch the composite again.
    auto items = std::move(items_);
    items_.clear();
    for (auto& item : items) item->Dispose();
}

void CompositeDisposable::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    Clear();
}

DisposablePtr AddTo(DisposablePtr disposable, CompositeDisposable& composite) {
    if (!disposable) throw std::invalid_argument("AddTo: disposable is null");
    composite.Add(disposable);
    return disposable;
}

}  // namespace korvan
