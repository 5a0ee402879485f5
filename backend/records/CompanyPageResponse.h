#pragma once
// A company's page record: what the company endpoint returns and what the company repository
// keeps, one shared record per company (read through CompanyDataJsonConverter, which stores it).
// The relation controllers change the subscription state on the stored record in place. Main
// thread.

#include <cstdint>
#include <string>

#include "backend/records/ICompanyInfo.h"
#include "backend/records/IFeedContent.h"
#include "platform/engine/Guid.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

class CompanyPageResponse final : public IFeedContent, public ICompanyInfo {
public:
    CompanyPageResponse() = default;

    Guid Uuid() const override { return uuid_; }
    const std::string& Name() const override { return name_; }
    const std::string& Descriptor() const override { return descriptor_; }
    const std::string& LogoUrl() const override { return logoUrl_; }
    std::int32_t SubscribersCount() const override { return subscribersCount_; }
    bool IsSubscribed() const override { return isSubscribed_; }
    bool AreNotificationsEnabled() const override { return areNotificationsEnabled_; }

    void SetUuid(const Guid& uuid) { uuid_ = uuid; }
    void SetName(std::string name) { name_ = std::move(name); }
    void SetDescriptor(std::string descriptor) { descriptor_ = std::move(descriptor); }
    void SetLogoUrl(std::string url) { logoUrl_ = std::move(url); }
    void SetSubscribersCount(std::int32_t count) { subscribersCount_ = count; }
    void SetIsSubscribed(bool subscribed) { isSubscribed_ = subscribed; }
    void SetAreNotificationsEnabled(bool enabled) { areNotificationsEnabled_ = enabled; }

    std::string PageHeaderUrl;
    std::string ShareUrl;

    static void Describe(JsonFields<CompanyPageResponse>& fields);

private:
    Guid uuid_;
    std::string name_;
    std::string descriptor_;
    std::string logoUrl_;
    bool isSubscribed_ = false;
    bool areNotificationsEnabled_ = false;
    std::int32_t subscribersCount_ = 0;
};

}  // namespace korvan
