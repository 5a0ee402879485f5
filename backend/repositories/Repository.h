#pragma once
// The generic observable store behind every repository of the app. Entries are keyed by the full
// key (hashed with KeyHash, compared with KeyEqual): keys whose hashes collide stay apart.
//
// Subclasses say which keys and records are acceptable and what a record's key is; a refused key
// or record fails the call at once (the subclass's error), before anything changes. Observers are
// told at most once a frame, in the update phase, of the latest record of the key; so an observer
// never runs inside the Add, Remove or Clear that changed the store. Main thread only.
//
// The members are defined in RepositoryImpl.h: a repository's .cpp includes it and instantiates
// its base explicitly (`template class Repository<...>;`), and its header declares that
// instantiation `extern`, so users do not compile the stream operators again.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>

#include "backend/repositories/IRepository.h"
#include "platform/engine/TypeName.h"
#include "platform/rx/Operators.h"
#include "platform/rx/ReactiveDictionary.h"

namespace korvan {

template <typename TKey, typename TValue, typename KeyHash = std::hash<TKey>, typename KeyEqual = std::equal_to<TKey>>
class Repository : public IRepository<TKey, TValue> {
public:
    using Record = std::shared_ptr<TValue>;

    Repository();
    ~Repository() override;
    Repository(const Repository&) = delete;
    Repository& operator=(const Repository&) = delete;

    bool TryGet(const TKey& key, Record& value) const override;
    // As TryGet, but true only when the stored record is a T2.
    template <typename T2>
    bool TryGet(const TKey& key, std::shared_ptr<T2>& value) const {
        Record stored;
        value = TryGet(key, stored) ? std::dynamic_pointer_cast<T2>(stored) : nullptr;
        return value != nullptr;
    }

    void Add(const Record& value) override;
    void Remove(const Record& value) override;
    void RemoveByKey(const TKey& key) override;
    void Clear() override;

    rx::Observable<Record> ObserveByKey(const TKey& key) const override;
    rx::Observable<Record> ObserveByValue(const Record& value) const override;

    // ObserveByKey with every record as a T2; a record of another type fails the stream.
    template <typename T2>
    rx::Observable<std::shared_ptr<T2>> ObserveByKey(const TKey& key) const {
        return ObserveByKey(key).Select([](const Record& record) { return CastOrThrow<T2>(record); });
    }
    // ObserveByKey<T2> of `value`'s key; while nothing is stored under that key, the stream starts
    // with `value` itself (which must be a T2).
    template <typename T2>
    rx::Observable<std::shared_ptr<T2>> ObserveByValue(const Record& value) const {
        ValidateValueAndThrow(value);
        const TKey key = GetKeyFromValue(value);
        auto stored = ObserveByKey<T2>(key);
        return rx::Observable<std::shared_ptr<T2>>::Create(
            [content = content_, key, value, stored](const rx::ObserverPtr<std::shared_ptr<T2>>& observer) {
                auto subscription = stored.Subscribe(observer);
                if (content->ContainsKey(key)) return subscription;
                std::shared_ptr<T2> first;
                try {
                    first = CastOrThrow<T2>(value);
                } catch (...) {
                    observer->OnError(std::current_exception());
                    return subscription;
                }
                observer->OnNext(first);
                return subscription;
            });
    }

protected:
    // Fail (with the error the caller should see) when the key or the record is not acceptable.
    virtual void ValidateKeyAndThrow(const TKey& key) const = 0;
    virtual void ValidateValueAndThrow(const Record& value) const = 0;
    virtual TKey GetKeyFromValue(const Record& value) const = 0;
    // Called after `value` has left the store.
    virtual void OnValueRemoved(const Record& value) {}

private:
    using Content = rx::ReactiveDictionary<TKey, Record, KeyHash, KeyEqual>;

    template <typename T2>
    static std::shared_ptr<T2> CastOrThrow(const Record& record) {
        auto cast = std::dynamic_pointer_cast<T2>(record);
        if (!cast && record) {
            throw std::logic_error("the repository's record is a " + TypeName(typeid(*record)) + ", not a " +
                                   TypeName(typeid(T2)));
        }
        return cast;
    }

    void RemoveEntry(const TKey& key);

    // Shared with the streams, which may outlive a call (or the repository).
    std::shared_ptr<Content> content_;
};

}  // namespace korvan
