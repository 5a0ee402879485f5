/*
 * Runs a model's one-time shutdown and compares models with none.
 */
#include "core/space/DisposableModel.h"

namespace korvan {

DisposableModel::DisposableModel() = default;
DisposableModel::~DisposableModel() = default;

void DisposableModel::Dispose() {
    if (isDisposed_.Value()) return;
    // Set before OnDisposed runs, so a Dispose called from that hook returns at the check above.
    isDisposed_.SetValue(true);
    isDisposed_.Dispose();
    OnDisposed();
    disposed_.OnNext(rx::Unit{});
    disposed_.OnCompleted();
}

bool DisposableModel::Equals(const DisposableModel* left, const DisposableModel* right) {
    if (left == right) return true;
    if (!left) return false;
    return !right && left->IsDisposed().Value();
}

}  // namespace korvan
