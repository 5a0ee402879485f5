#pragma once
// An observable in-memory store of shared records, one per key. Records are held as
// std::shared_ptr<TValue>, so every reader of a key sees the same object; a change made to a
// stored record in place is seen by all of them (announce it by adding the record again).

#include <memory>

#include "platform/rx/Observable.h"

namespace korvan {

template <typename TKey, typename TValue>
class IRepository {
public:
    using Record = std::shared_ptr<TValue>;

    virtual ~IRepository() = default;

    // True with the record stored under `key`; false with none when there is none.
    virtual bool TryGet(const TKey& key, Record& value) const = 0;
    // Stores `value` under its key, replacing what was stored there.
    virtual void Add(const Record& value) = 0;
    // Removes the entry of `value`'s key; fails with std::out_of_range when nothing is stored there.
    virtual void Remove(const Record& value) = 0;
    virtual void RemoveByKey(const TKey& key) = 0;
    // Removes every entry, one by one.
    virtual void Clear() = 0;

    // The record stored under `key` now (if any) at once, then the latest record of each frame in
    // which the entry changed: added or replaced ones, and a removed one when it left.
    virtual rx::Observable<Record> ObserveByKey(const TKey& key) const = 0;
    // ObserveByKey of `value`'s key.
    virtual rx::Observable<Record> ObserveByValue(const Record& value) const = 0;
};

}  // namespace korvan
