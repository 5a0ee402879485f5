#pragma once
// A mutable collection of progress reporters that is itself a progress: the combined value.

#include <memory>
#include <span>
#include <vector>

#include "core/reactive/IReactiveProgress.h"

namespace korvan {

// Members are compared by identity; the same reporter may be held more than once. Enumeration
// (begin, end) runs over the members in order of addition. Main thread only.
template <class T>
class IReactiveProgressCollection : public IReactiveProgress<T> {
public:
    using Item = std::shared_ptr<IReactiveProgress<T>>;
    using Items = std::vector<Item>;

    virtual void Add(Item item) = 0;
    // Removes the first occurrence; answers whether there was one.
    virtual bool Remove(const Item& item) = 0;
    virtual void Clear() = 0;
    virtual bool Contains(const Item& item) const = 0;
    // Copies the members in order into `array` from `index` on. Fails with std::out_of_range
    // for a negative index and std::invalid_argument when they do not fit.
    virtual void CopyTo(std::span<Item> array, int index) const = 0;
    virtual int Count() const = 0;
    virtual bool IsReadOnly() const = 0;
    virtual typename Items::const_iterator begin() const = 0;
    virtual typename Items::const_iterator end() const = 0;
};

}  // namespace korvan
