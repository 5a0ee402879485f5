#include "platform/rx/Disposable.h"

namespace korvan::Disposable {
namespace {

class ActionDisposable final : public IDisposable {
public:
    explicit ActionDisposable(std::function<void()> action) : action_(std::move(action)) {}
    void Dispose() override {
        if (!action_) return;
        auto action = std::move(action_);
        action_ = nullptr;
        action();
    }

private:
    std::function<void()> action_;
};

}  // namespace

DisposablePtr Create(std::function<void()> action) {
    return std::make_shared<ActionDisposable>(std::move(action));
}

DisposablePtr Empty() {
    return std::make_shared<ActionDisposable>(nullptr);
}

}  // namespace korvan::Disposable
