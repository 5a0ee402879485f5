#pragma once
// What the fuzz targets share: the serializers as the installers build them, and the input as a
// view.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "backend/records/json/CategoryResponseJsonConverter.h"
#include "backend/records/json/CompanyDataJsonConverter.h"
#include "backend/records/json/FeedCardJsonConverter.h"
#include "backend/records/json/FeedResponseJsonConverter.h"
#include "backend/records/json/MyHomePageContentConverter.h"
#include "core/json/CoreJsonConverters.h"
#include "core/json/JsonDotNetSerializer.h"
#include "core/json/LessPrecisionVector3JsonConverter.h"
#include "core/tests/json/TestSerializers.h"

namespace korvan::fuzz {

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// The core's serializer, which reads a space record from a file.
using korvan::testing::CoreSerializer;

// The app's serializer without the repositories' handlers: what reads the backend's answers.
inline const IJsonSerializer& AppSerializer() {
    static const JsonDotNetSerializer serializer([] {
        auto converters = CoreJsonConverters();
        converters.push_back(std::make_shared<LessPrecisionVector3JsonConverter>());
        converters.push_back(std::make_shared<CategoryResponseJsonConverter>());
        converters.push_back(std::make_shared<FeedResponseJsonConverter>());
        converters.push_back(std::make_shared<CompanyDataJsonConverter>());
        converters.push_back(std::make_shared<FeedCardJsonConverter>());
        converters.push_back(std::make_shared<MyHomePageContentConverter>());
        return converters;
    }());
    return serializer;
}

// Reads `text` as T and writes what was read back out: malformed JSON and JSON that does not fit
// are the documented failures, anything else escapes to the fuzzer as a finding.
template <typename T>
void ReadAndWriteBack(const IJsonSerializer& serializer, std::string_view text) {
    T value{};
    try {
        value = serializer.Deserialize<T>(text);
    } catch (const JsonException&) {
        return;
    }
    try {
        (void)serializer.Serialize(value);
    } catch (const JsonSerializationException&) {
        // Values no JSON number holds (NaN, out of range) are refused on writing.
    }
}

}  // namespace korvan::fuzz
