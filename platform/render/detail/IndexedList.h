#pragma once
// The live lists of cameras, renderers and graphics: adding and removing cost the same whatever
// the length, because each member keeps its own position.

#include <span>
#include <vector>

namespace korvan::render::detail {

// Main-thread only. `slot` is where the member keeps its position (-1 while not listed); order is
// not kept on removal.
template <typename T>
class IndexedList {
public:
    void Add(T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(items_.size());
        items_.push_back(item);
        slots_.push_back(&slot);
    }

    void Remove(int& slot) {
        if (slot < 0) return;
        const int last = static_cast<int>(items_.size()) - 1;
        items_[slot] = items_[last];
        slots_[slot] = slots_[last];
        *slots_[slot] = slot;
        items_.pop_back();
        slots_.pop_back();
        slot = -1;
    }

    std::span<T* const> Items() const { return items_; }

private:
    std::vector<T*> items_;
    std::vector<int*> slots_;
};

}  // namespace korvan::render::detail
