/*
 * Keeps one link string that is set by the constructor and can only be read from outside;
 * SpotResponse builds one from a spot's button link.
 */
#pragma once
// Opens a link.

#include <string>

#include "core/data/ActionResponse.h"

namespace korvan {

class OpenUrlActionResponse final : public ActionResponse {
public:
    OpenUrlActionResponse() = default;
    explicit OpenUrlActionResponse(std::string url) : url_(std::move(url)) {}

    const std::string& Url() const { return url_; }

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<OpenUrlActionResponse>& fields);

private:
    std::string url_;
};

}  // namespace korvan
