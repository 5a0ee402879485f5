#pragma once
// The serializer service, built once from the array of all bound converters (in binding order).
// Immutable after construction; usable from any thread.

#include <memory>
#include <vector>

#include "core/json/IJsonSerializer.h"

namespace korvan {

class JsonDotNetSerializer final : public IJsonSerializer {
public:
    explicit JsonDotNetSerializer(const std::vector<std::shared_ptr<IJsonConverter>>& converters);
    explicit JsonDotNetSerializer(JsonMapper::Converters converters);

    const JsonMapper& Mapper() const override { return mapper_; }

private:
    JsonMapper mapper_;
};

}  // namespace korvan
