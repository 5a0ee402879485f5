#pragma once
// Properties whose value lives behind a pair of functions, such as a media player's volume or
// time handed to Blocks state and scripts.

#include <functional>
#include <stdexcept>
#include <utility>

namespace korvan {

// Every read calls the getter, so the value is always the source's current one. Copyable; the
// functions' captures decide the thread.
template <class T>
class DelegatedReadProperty {
public:
    // Fails with std::invalid_argument naming "getter" when it is empty.
    explicit DelegatedReadProperty(std::function<T()> getter) : get_(std::move(getter)) {
        if (!get_) throw std::invalid_argument("DelegatedReadProperty: getter is null");
    }

    T Get() const { return get_(); }
    T Value() const { return get_(); }

private:
    std::function<T()> get_;
};

// Writing calls the setter and nothing else.
template <class T>
class DelegatedProperty : public DelegatedReadProperty<T> {
public:
    // Fails with std::invalid_argument naming "getter" or "setter" when one is empty.
    DelegatedProperty(std::function<T()> getter, std::function<void(T)> setter)
        : DelegatedReadProperty<T>(std::move(getter)), set_(std::move(setter)) {
        if (!set_) throw std::invalid_argument("DelegatedProperty: setter is null");
    }

    void Set(T value) const { set_(std::move(value)); }
    void SetValue(T value) const { set_(std::move(value)); }

private:
    std::function<void(T)> set_;
};

}  // namespace korvan
