#pragma once
// Cooperative cancellation: a source that cancels and the tokens that observe it.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "platform/rx/Disposable.h"

namespace korvan {

// The standard failure of an operation stopped on request (a cancelled token, a user who backed
// out). Pages show no alert for it or for types derived from it.
class OperationCanceledException : public std::runtime_error {
public:
    explicit OperationCanceledException(const std::string& message = "The operation was canceled.")
        : std::runtime_error(message) {}
};

namespace detail {
struct CancellationState;
}

// A value that tells whether cancellation was asked. A default token can never be cancelled.
// Main thread only.
class CancellationToken {
public:
    CancellationToken() = default;
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const;
    bool CanBeCanceled() const { return state_ != nullptr; }
    // Fails with OperationCanceledException when cancellation was asked.
    void ThrowIfCancellationRequested() const;
    // Runs `callback` once when the source cancels, at once when it already has; disposing the
    // result unregisters it. A token that cannot be cancelled never runs it.
    [[nodiscard]] DisposablePtr Register(std::function<void()> callback) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> state) : state_(std::move(state)) {}
    std::shared_ptr<detail::CancellationState> state_;
};

// Cancels its tokens. Copies refer to the same source.
class CancellationTokenSource {
public:
    CancellationTokenSource();

    CancellationToken Token() const { return CancellationToken(state_); }
    bool IsCancellationRequested() const;
    // Runs the registered callbacks once, in registration order. A callback that throws does not
    // keep the others from running; the first failure is rethrown after all of them ran.
    void Cancel() const;

private:
    std::shared_ptr<detail::CancellationState> state_;
};

// Disposes `disposable` when the token is cancelled, at once when it already is; returns it.
// Fails with std::invalid_argument naming "disposable" when it is null.
DisposablePtr AddTo(DisposablePtr disposable, const CancellationToken& token);

}  // namespace korvan
