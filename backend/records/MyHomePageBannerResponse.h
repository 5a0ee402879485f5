#pragma once
// A banner on the home page: an image that opens a link. The backend nests its members in a
// "banner" object; the entry shows them as its own.

#include <cstdint>
#include <string>

#include "backend/records/MyHomePageContentResponse.h"
#include "platform/engine/Guid.h"

namespace korvan {

class MyHomePageBannerResponse final : public MyHomePageContentResponse {
public:
    static constexpr std::int32_t CONTENT_TYPE = 2;

    // The id reported when the banner is opened.
    const Guid& Uuid() const { return banner_.Uuid; }
    const std::string& ImageUrl() const { return banner_.ImageUrl; }
    const std::string& ContentUrl() const { return banner_.ContentUrl; }  // the link it opens

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<MyHomePageBannerResponse>& fields);

private:
    struct Banner {
        Guid Uuid;
        std::string ImageUrl;
        std::string ContentUrl;
        static void Describe(JsonFields<Banner>& fields);
    };

    Banner banner_;
};

}  // namespace korvan
