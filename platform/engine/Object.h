#pragma once
// The base of scene objects and components, and Ref<T>, the handle that knows whether its object
// still exists.

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

namespace korvan::engine {

class Object;
template <typename T>
class Ref;

namespace detail {
class Core;
// Shared by an object and every handle to it; `object` turns null when the object is freed.
struct ObjectHandle {
    Object* object = nullptr;
};
}  // namespace detail

// Raised when code reaches through a handle whose object was destroyed, or was never set.
class MissingReferenceError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Scene objects and components. Main-thread only. The engine owns every object; code holds Ref<T>
// handles. Destroy() takes effect at the end of the current frame (called between frames: of the
// next one): until then the object still exists, receives its frame callbacks and compares unequal
// to null; then its disable and destroy callbacks run and every handle to it compares equal to
// null. DestroyImmediate() does all of that at once, for tools and tests.
class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique within the process run, never reused.
    int GetInstanceID() const { return instanceId_; }

    // Queues `object` for destruction at the end of the frame; destroying a scene object destroys
    // its children and components. A null or already destroyed object is ignored.
    static void Destroy(const Ref<Object>& object);
    static void DestroyImmediate(const Ref<Object>& object);

protected:
    Object();

private:
    virtual void DestroyNow() = 0;
    virtual void QueueDestroy() = 0;

    std::shared_ptr<detail::ObjectHandle> handle_;
    int instanceId_;

    template <typename T>
    friend class Ref;
    friend class detail::Core;
};

// A handle to an engine object of type T. A destroyed object's handle is empty: it converts to
// false, compares equal to nullptr, and reaching through it raises MissingReferenceError.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : handle_(object ? static_cast<const Object*>(object)->handle_ : nullptr), object_(object) {}
    Ref(T& object) : Ref(&object) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    // The object, or nullptr once it is destroyed.
    T* Get() const { return handle_ && handle_->object ? object_ : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T* operator->() const { return &**this; }
    T& operator*() const {
        if (T* object = Get()) return *object;
        throw MissingReferenceError(handle_ ? "the object was destroyed but is still being used"
                                            : "the reference is not set to an object");
    }

    // A handle of another type to the same object, empty when it is not a U.
    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Ref& ref, std::nullptr_t) { return !ref; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T& b) { return a.Get() == &b; }
    template <typename U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return static_cast<const Object*>(a.Get()) == static_cast<const Object*>(b.Get());
    }

private:
    std::shared_ptr<detail::ObjectHandle> handle_;
    T* object_ = nullptr;
};

}  // namespace korvan::engine
