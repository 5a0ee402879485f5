#pragma once
// The publishing company that space and story cards carry in flat "company..." members. After
// reading, a card with a company id makes a CompanyPageResponse of them; the card repository
// conversion registers it unless the company repository already holds the fuller page record.

#include <cstdint>
#include <memory>
#include <string>

#include "backend/records/CompanyPageResponse.h"
#include "platform/engine/Guid.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

class FeedCardCompany {
public:
    // None when the card names no company.
    const std::shared_ptr<CompanyPageResponse>& Company() const { return company_; }

protected:
    // Adds the seven company members to the table of a card that derives from this class, and
    // the step that makes Company() after reading. Defined where the cards are described.
    template <typename T>
    static void DescribeCompany(JsonFields<T>& fields);

    const std::string& CompanyLogo() const { return companyLogo_; }

private:
    void MakeCompany();

    Guid companyId_;
    std::string companyName_;
    std::string companyDescription_;
    std::string companyLogo_;
    bool companySubscribed_ = false;
    bool companyNotificationsEnabled_ = false;
    std::int32_t companyNrOfSubscribers_ = 0;
    std::shared_ptr<CompanyPageResponse> company_;
};

}  // namespace korvan
