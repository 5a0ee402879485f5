/*
 * Reads fixture files and assembles serializers from a set of optional handlers. A test hands
 * fixture text to the shared plain serializer, or fills `ConversionHandlers` and has a serializer
 * of its own built around them. `LoggedWarnings` stands apart from this path and gathers log
 * output for as long as it is in scope.
 */
#pragma once
// Fixtures and serializers for the app record tests: the app's serializer as its installer builds
// it (the core converters, the four-decimal vectors, then the app record converters), with or
// without a conversion handler.

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/testing/SourceDir.h"
#include "backend/records/json/CategoryResponseJsonConverter.h"
#include "backend/records/json/CompanyDataJsonConverter.h"
#include "backend/records/json/FeedCardJsonConverter.h"
#include "backend/records/json/FeedResponseJsonConverter.h"
#include "backend/records/json/MyHomePageContentConverter.h"
#include "core/json/CoreJsonConverters.h"
#include "core/json/JsonDotNetSerializer.h"
#include "core/json/LessPrecisionVector3JsonConverter.h"
#include "platform/engine/Log.h"

namespace korvan::testing {

inline std::string ReadBackendFixture(const std::string& name) {
    std::ifstream file(korvan::testing::SourceDir() + "/testdata/backend/" + name);
    // A fatal assertion cannot be used in a function that returns a value, so a missing file is
    // reported by name and the caller goes on with empty text.
    EXPECT_TRUE(file) << name;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

struct ConversionHandlers {
    std::shared_ptr<IFeedCardJsonConversionHandler> cards;
    std::shared_ptr<IFeedJsonConversionHandler> feeds;
    std::shared_ptr<ICategoryJsonConversionHandler> categories;
    std::shared_ptr<ICompanyDataJsonConversionHandler> companies;

    // One object serving all four, as the app binds it.
    template <typename H>
    static ConversionHandlers All(const std::shared_ptr<H>& handler) {
        // H must implement all four interfaces, or the pointer conversions here do not compile.
        return {handler, handler, handler, handler};
    }
};

inline std::unique_ptr<IJsonSerializer> MakeAppSerializer(const ConversionHandlers& handlers = {}) {
    auto converters = CoreJsonConverters();
    converters.push_back(std::make_shared<LessPrecisionVector3JsonConverter>());
    converters.push_back(std::make_shared<CategoryResponseJsonConverter>(handlers.categories));
    converters.push_back(std::make_shared<FeedResponseJsonConverter>(handlers.feeds));
    converters.push_back(std::make_shared<CompanyDataJsonConverter>(handlers.companies));
    converters.push_back(std::make_shared<FeedCardJsonConverter>(handlers.cards));
    converters.push_back(std::make_shared<MyHomePageContentConverter>(handlers.cards));
    return std::make_unique<JsonDotNetSerializer>(converters);
}

inline const IJsonSerializer& PlainAppSerializer() {
    // Built on the first call and shared by later callers, so tests that need handlers make their
    // own serializer.
    static const auto serializer = MakeAppSerializer();
    return *serializer;
}

// The warnings logged while it lives.
class LoggedWarnings {
public:
    LoggedWarnings()
        : subscription_(Log::OnMessage([this](const LogMessage& message) {
              if (message.level == LogLevel::Warning) texts_.push_back(message.text);
          })) {}
    // The callback holds `this`, so it must be detached before the list is destroyed; a later
    // warning would otherwise write into a dead object.
    ~LoggedWarnings() { subscription_->Dispose(); }
    const std::vector<std::string>& Texts() const { return texts_; }

private:
    std::vector<std::string> texts_;
    // Declared after `texts_`, because members are initialised in this order and the callback
    // needs a finished list.
    DisposablePtr subscription_;
};

}  // namespace korvan::testing
