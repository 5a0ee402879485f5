#pragma once
// The card of a company (a creator that users subscribe to).

#include <string>

#include "backend/records/FeedCardResponse.h"
#include "backend/records/ICompanyInfo.h"

namespace korvan {

class CompanyCardResponse final : public FeedCardResponse, public ICompanyInfo {
public:
    static constexpr std::int32_t CONTENT_TYPE = 1;

    CompanyCardResponse() = default;
    CompanyCardResponse(std::string title, const Guid& uuid, std::string avatarUrl);

    Guid Uuid() const override { return FeedCardResponse::Uuid(); }
    const std::string& Name() const override { return name_; }
    const std::string& Descriptor() const override { return descriptor_; }
    const std::string& LogoUrl() const override { return logoUrl_; }
    std::int32_t SubscribersCount() const override { return subscribersCount_; }
    bool IsSubscribed() const override { return isSubscribed_; }
    bool AreNotificationsEnabled() const override { return areNotificationsEnabled_; }

    void SetSubscribersCount(std::int32_t count) { subscribersCount_ = count; }
    void SetIsSubscribed(bool subscribed) { isSubscribed_ = subscribed; }
    void SetAreNotificationsEnabled(bool enabled) { areNotificationsEnabled_ = enabled; }

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<CompanyCardResponse>& fields);

private:
    std::string name_;
    std::string logoUrl_;
    std::string descriptor_;
    bool isSubscribed_ = false;
    bool areNotificationsEnabled_ = false;
    std::int32_t subscribersCount_ = 0;
};

}  // namespace korvan
