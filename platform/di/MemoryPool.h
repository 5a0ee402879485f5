#pragma once
// Memory pools bound in a container: items are made once and handed out again after release.
//
//   container.BindMemoryPool<di::MemoryPool<int>>().FromFactory<StencilIdFactory>().NonLazy();
//   container.BindMemoryPool<ColorPool>().WithInitialSize(100).FromFactory<HitTestColorFactory>().NonLazy();
//
// Spawn() hands out the most recently released item, or a new one when none is free; the pool has
// no upper bound. The initial items are made when the pool is created and handed out in the order
// they were made. An item source is FromMethod(fn()) or FromFactory<F>() (an F built with the
// container whose `Item Create()` makes items). The pool is bound AsCached by default, under its
// own type. Main thread only.

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/di/DiContainer.h"
#include "platform/di/TypeName.h"

namespace korvan::di {

template <typename TItem>
class MemoryPool {
public:
    using Item = TItem;
    virtual ~MemoryPool() = default;

    TItem Spawn() {
        if (inactive_.empty()) {
            inactive_.push_back(New());
        }
        TItem item = std::move(inactive_.back());
        inactive_.pop_back();
        return item;
    }

    // Releases an item for reuse. Releasing more than was spawned, or an item that is already free,
    // fails with DiException: the item would be handed to two users.
    void Despawn(TItem item) {
        if (NumActive() == 0) throw DiException("Despawn: every item of the pool is already free");
        if constexpr (std::equality_comparable<TItem>) {
            if (std::find(inactive_.begin(), inactive_.end(), item) != inactive_.end())
                throw DiException("Despawn: the item is already free");
        }
        inactive_.push_back(std::move(item));
    }

    size_t NumTotal() const { return total_; }
    size_t NumInactive() const { return inactive_.size(); }
    size_t NumActive() const { return total_ - inactive_.size(); }

private:
    template <typename>
    friend class MemoryPoolBinder;

    void Fill(std::function<TItem()> create, size_t initialSize) {
        create_ = std::move(create);
        std::vector<TItem> items;
        for (size_t i = 0; i < initialSize; ++i) items.push_back(New());
        // The free list is used from its end: the first item made is handed out first.
        inactive_.assign(std::make_move_iterator(items.rbegin()), std::make_move_iterator(items.rend()));
    }

    TItem New() {
        TItem item = create_();
        ++total_;
        return item;
    }

    std::function<TItem()> create_;
    std::vector<TItem> inactive_;
    size_t total_ = 0;
};

template <typename TPool>
class MemoryPoolBinder : public BindingBuilder {
public:
    using Item = typename TPool::Item;

    MemoryPoolBinder(DiContainer& container, ConcreteBinder<TPool> binder)
        : BindingBuilder(binder), settings_(std::make_shared<Settings>()) {
        static_assert(std::is_base_of_v<MemoryPool<Item>, TPool>, "BindMemoryPool<T>(): T must be a MemoryPool");
        static_assert(IsConstructible<TPool>, "the container cannot build the pool type (see Inject.h)");
        binder.FromMethod([settings = settings_](InjectContext& context) {
            if (!settings->source)
                throw DiException("The memory pool '" + TypeName<TPool>() +
                                  "' has no item source: give it FromMethod or FromFactory");
            auto pool = Construct<TPool>(context);
            static_cast<MemoryPool<Item>&>(*pool).Fill(settings->source(context), settings->initialSize);
            return pool;
        });
        AsCached();
    }

    MemoryPoolBinder& WithInitialSize(size_t size) {
        Edit();
        settings_->initialSize = size;
        return *this;
    }

    MemoryPoolBinder& FromMethod(std::function<Item()> create) {
        Edit();
        settings_->source = [create = std::move(create)](InjectContext&) { return create; };
        return *this;
    }

    template <typename TFactory>
    MemoryPoolBinder& FromFactory() {
        Edit();
        settings_->source = [](InjectContext& context) -> std::function<Item()> {
            auto factory = context.Container().template Instantiate<TFactory>();
            return [factory] { return factory->Create(); };
        };
        return *this;
    }

private:
    struct Settings {
        size_t initialSize = 0;
        std::function<std::function<Item()>(InjectContext&)> source;
    };
    std::shared_ptr<Settings> settings_;
};

template <typename TPool>
auto DiContainer::BindMemoryPool() {
    return MemoryPoolBinder<TPool>(*this, Bind<TPool>());
}

}  // namespace korvan::di
