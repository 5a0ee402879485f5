#pragma once
// The base of reactive models that are disposed once and tell their observers so.

#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "platform/rx/ReplaySubject.h"
#include "platform/rx/Unit.h"

namespace korvan {

// Main thread only. Models are shared (std::shared_ptr); disposal is final and idempotent. Two
// models are equal only when they are the same object.
class DisposableModel : public IDisposable {
public:
    DisposableModel();
    ~DisposableModel() override;
    DisposableModel(const DisposableModel&) = delete;
    DisposableModel& operator=(const DisposableModel&) = delete;

    rx::ReadOnlyReactiveProperty<bool> IsDisposed() const { return isDisposed_; }
    // One value when the model is disposed, also for observers that come later, then completion.
    rx::Observable<rx::Unit> Disposed() const { return disposed_; }

    // Sets IsDisposed (whose observers then see the end of that stream), runs OnDisposed, then
    // signals Disposed. A second call does nothing.
    void Dispose() override;

    // Disposes `field` when it is disposable; nothing for anything else, or none.
    template <typename T>
    static void Dispose(const std::shared_ptr<T>& field) {
        if constexpr (std::is_polymorphic_v<T>) {
            if (auto disposable = std::dynamic_pointer_cast<IDisposable>(field)) disposable->Dispose();
        }
    }

    // The model's equality rule where none is involved: equal when both are none or the same
    // object, and a disposed model on the left equals none (none on the left never equals a model).
    static bool Equals(const DisposableModel* left, const DisposableModel* right);

protected:
    virtual void OnDisposed() {}

private:
    rx::ReactiveProperty<bool> isDisposed_{false};
    rx::ReplaySubject<rx::Unit> disposed_{1};
};

}  // namespace korvan
