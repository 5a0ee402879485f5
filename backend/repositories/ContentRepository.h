#pragma once
// A repository of records that carry their own id (IFeedContent), keyed by it. An empty id or a
// none record is refused with an invalid-operation error (std::logic_error): "guid cannot be
// empty", or the repository's own message for a none record. The feed refresh empties it.

#include <stdexcept>
#include <string>
#include <utility>

#include "backend/repositories/IClearableRepository.h"
#include "backend/repositories/Repository.h"
#include "platform/engine/Guid.h"

namespace korvan {

template <typename T>
class ContentRepository : public Repository<Guid, T>, public IClearableRepository {
public:
    using typename Repository<Guid, T>::Record;

    void Clear() override { Repository<Guid, T>::Clear(); }

protected:
    explicit ContentRepository(std::string noneRecordMessage) : noneRecordMessage_(std::move(noneRecordMessage)) {}

    void ValidateKeyAndThrow(const Guid& key) const override {
        if (key.IsEmpty()) throw std::logic_error("guid cannot be empty");
    }
    void ValidateValueAndThrow(const Record& value) const override {
        if (!value) throw std::logic_error(noneRecordMessage_);
        ValidateKeyAndThrow(value->Uuid());
    }
    Guid GetKeyFromValue(const Record& value) const override { return value->Uuid(); }

private:
    std::string noneRecordMessage_;
};

}  // namespace korvan
