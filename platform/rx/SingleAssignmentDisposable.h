#pragma once
// Holds a disposable that arrives after the moment it may already have to be disposed, such as
// the subscription of a stream that can end while it is being subscribed.

#include "platform/rx/Disposable.h"

namespace korvan {

// Set may be called once (a second call fails with std::logic_error); an item set after Dispose
// is disposed at once. Disposes its item when destroyed. Main thread only.
class SingleAssignmentDisposable final : public IDisposable {
public:
    SingleAssignmentDisposable() = default;
    ~SingleAssignmentDisposable() override;
    SingleAssignmentDisposable(const SingleAssignmentDisposable&) = delete;
    SingleAssignmentDisposable& operator=(const SingleAssignmentDisposable&) = delete;

    void Set(DisposablePtr item);
    void Dispose() override;
    bool IsDisposed() const { return disposed_; }

private:
    DisposablePtr current_;
    bool assigned_ = false;
    bool disposed_ = false;
};

}  // namespace korvan
