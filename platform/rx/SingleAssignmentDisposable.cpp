/*
 * Accepts one disposable and disposes it, whichever of Set and Dispose comes first.
 */
#include "platform/rx/SingleAssignmentDisposable.h"

#include <stdexcept>

namespace korvan {

SingleAssignmentDisposable::~SingleAssignmentDisposable() { Dispose(); }

void SingleAssignmentDisposable::Set(DisposablePtr item) {
    if (assigned_) throw std::logic_error("SingleAssignmentDisposable: a disposable is already assigned");
    // Marked before the disposed check, so a second Set throws even if the first item was disposed
    // on arrival.
    assigned_ = true;
    if (disposed_) {
        if (item) item->Dispose();
        return;
    }
    current_ = std::move(item);
}

void SingleAssignmentDisposable::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    auto current = std::move(current_);
    current_.reset();
    if (current) current->Dispose();
}

}  // namespace korvan
