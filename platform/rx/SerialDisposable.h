#pragma once
// Holds one replaceable disposable, such as the subscription of the current inner stream.

#include "platform/rx/Disposable.h"

namespace korvan {

// Set disposes the previous item; after Dispose (or destruction) a new item is disposed at once.
// Main thread only.
class SerialDisposable final : public IDisposable {
public:
    SerialDisposable() = default;
    ~SerialDisposable() override;
    SerialDisposable(const SerialDisposable&) = delete;
    SerialDisposable& operator=(const SerialDisposable&) = delete;

    const DisposablePtr& Get() const { return current_; }
    void Set(DisposablePtr item);
    void Dispose() override;
    bool IsDisposed() const { return disposed_; }

private:
    DisposablePtr current_;
    bool disposed_ = false;
};

}  // namespace korvan
