#pragma once
// The disposable contract shared by every layer: streams, containers and engine hooks.

#include <functional>
#include <memory>

namespace korvan {

// Something that holds a resource or a subscription until it is disposed.
// Dispose() is idempotent: a second call does nothing.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

using DisposablePtr = std::shared_ptr<IDisposable>;

namespace Disposable {

// A disposable that runs `action` once, on the first Dispose().
[[nodiscard]] DisposablePtr Create(std::function<void()> action);

// A disposable that does nothing.
[[nodiscard]] DisposablePtr Empty();

}  // namespace Disposable
}  // namespace korvan
