#pragma once
// Serializers as the installers build them: the core's converters, and the app's (the core's plus
// the four-decimal vector converter).

#include <memory>

#include "core/json/CoreJsonConverters.h"
#include "core/json/JsonDotNetSerializer.h"
#include "core/json/LessPrecisionVector3JsonConverter.h"

namespace korvan::testing {

inline const IJsonSerializer& CoreSerializer() {
    static const JsonDotNetSerializer serializer(CoreJsonConverters());
    return serializer;
}

inline const IJsonSerializer& AppSerializer() {
    static const JsonDotNetSerializer serializer([] {
        auto converters = CoreJsonConverters();
        converters.push_back(std::make_shared<LessPrecisionVector3JsonConverter>());
        return converters;
    }());
    return serializer;
}

}  // namespace korvan::testing
