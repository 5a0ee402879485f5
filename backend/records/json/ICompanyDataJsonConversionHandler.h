#pragma once
// Receives every company page record CompanyDataJsonConverter reads; what it returns (when not
// none) is used in place of the record read.

#include <memory>

#include "backend/records/CompanyPageResponse.h"

namespace korvan {

class ICompanyDataJsonConversionHandler {
public:
    virtual ~ICompanyDataJsonConversionHandler() = default;
    virtual std::shared_ptr<CompanyPageResponse> HandleCompanyDataJsonConversion(
        std::shared_ptr<CompanyPageResponse> company) = 0;
};

}  // namespace korvan
