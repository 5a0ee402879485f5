#pragma once
// An answer holder for asking a question through a command.

#include <utility>

#include "platform/rx/Disposable.h"

namespace korvan {

// The asker creates a Result, executes a command carrying it and reads Value right after the
// execute call; the subscriber that knows the answer calls SetValue during the execution. Value
// holds the default of T until then (null for pointers). Dispose puts the default back. Main
// thread only.
template <class T>
class Result final : public IDisposable {
public:
    const T& Value() const { return value_; }
    void SetValue(T value) { value_ = std::move(value); }
    void Dispose() override { value_ = T{}; }

private:
    T value_{};
};

}  // namespace korvan
