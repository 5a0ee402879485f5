#pragma once
// A team of the signed-in user. The selected team's company id goes with the request for the
// user's own spaces.

#include <memory>
#include <string>

#include "backend/records/CompanyPageResponse.h"
#include "platform/engine/Guid.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

class UserTeamResponse final {
public:
    Guid TeamId;
    std::string Name;
    // Read through the company converter, so it is also the record the company repository holds.
    std::shared_ptr<CompanyPageResponse> Company;

    static void Describe(JsonFields<UserTeamResponse>& fields);
};

}  // namespace korvan
