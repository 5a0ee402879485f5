#pragma once
// A flat text panel (type 1).

#include "core/data/SpotResponse.h"

namespace korvan {

class TextSpotResponse final : public SpotResponse {
public:
    std::string Header;

    // "textBody" when it has a character (blanks count), else the older "textBlob".
    const std::string& Body() const { return bodyText_; }

    bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const override;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<TextSpotResponse>& fields);

private:
    void OnRead();

    std::string blob_;
    std::string body_;
    std::string bodyText_;
};

}  // namespace korvan
