/*
 * Swaps one held disposable for the next and disposes the last one at the end.
 */
#include "platform/rx/SerialDisposable.h"

namespace korvan {

SerialDisposable::~SerialDisposable() { Dispose(); }

void SerialDisposable::Set(DisposablePtr item) {
    if (disposed_) {
        if (item) item->Dispose();
        return;
    }
    auto previous = std::move(current_);
    current_ = std::move(item);
    // The new item is already stored, so a Set made from inside this call is kept.
    if (previous) previous->Dispose();
}

void SerialDisposable::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    auto current = std::move(current_);
    current_.reset();
    if (current) current->Dispose();
}

}  // namespace korvan
