/*
 * Keeps the state shared by a cancellation source and its tokens: a flag and the callbacks waiting
 * for it. The source creates that state and its tokens point to it, so cancelling shows in all of
 * them at once. The flag is never lowered again.
 */
#include "platform/rx/CancellationToken.h"

#include <map>

namespace korvan {
namespace detail {
struct CancellationState {
    bool cancelled = false;
    std::map<uint64_t, std::function<void()>> callbacks;  // ordered by registration
    uint64_t nextId = 0;
};
}  // namespace detail

bool CancellationToken::IsCancellationRequested() const { return state_ && state_->cancelled; }

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

DisposablePtr CancellationToken::Register(std::function<void()> callback) const {
    if (!state_ || !callback) return Disposable::Empty();
    if (state_->cancelled) {
        callback();
        return Disposable::Empty();
    }
    auto id = state_->nextId++;
    state_->callbacks.emplace(id, std::move(callback));
    // The weak pointer lets the state go while handles are still held. Ids are not reused, so a
    // late Dispose cannot remove another registration.
    return Disposable::Create([weak = std::weak_ptr(state_), id] {
        if (auto state = weak.lock()) state->callbacks.erase(id);
    });
}

CancellationTokenSource::CancellationTokenSource() : state_(std::make_shared<detail::CancellationState>()) {}

bool CancellationTokenSource::IsCancellationRequested() const { return state_->cancelled; }

void CancellationTokenSource::Cancel() const {
    if (state_->cancelled) return;
    // Raised before the callbacks run, so one registered from inside a callback runs at once and a
    // nested Cancel returns early. The map is moved out because callbacks may unregister entries
    // during the loop.
    state_->cancelled = true;
    auto callbacks = std::move(state_->callbacks);
    state_->callbacks.clear();
    std::exception_ptr firstError;
    for (auto& [id, callback] : callbacks) {
        try {
            callback();
        } catch (...) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
}

DisposablePtr AddTo(DisposablePtr disposable, const CancellationToken& token) {
    if (!disposable) throw std::invalid_argument("AddTo: disposable is null");
    (void)token.Register([disposable] { disposable->Dispose(); });  // lives as long as the token
    return disposable;
}

}  // namespace korvan
