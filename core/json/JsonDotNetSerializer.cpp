/*
 * Both constructors only fill the mapper: one copies the shared pointers of a vector, the other
 * moves in a ready list.
 */
#include "core/json/JsonDotNetSerializer.h"

namespace korvan {

JsonDotNetSerializer::JsonDotNetSerializer(const std::vector<std::shared_ptr<IJsonConverter>>& converters)
    : mapper_(JsonMapper::Converters(converters.begin(), converters.end())) {}

JsonDotNetSerializer::JsonDotNetSerializer(JsonMapper::Converters converters) : mapper_(std::move(converters)) {}

}  // namespace korvan
