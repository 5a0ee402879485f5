#pragma once
// Reads a company record (std::shared_ptr<CompanyPageResponse>, alone or in lists): a new record with its
// defaults, filled from the JSON object, then handed to the optional handler, whose answer (when
// not none) is kept. With a handler, a company without an id ("companyId") is left out of its list
// (and logged), since the repositories cannot hold it. Reads only. The handler is called on the
// thread that reads, which is the main thread in the app.

#include <memory>

#include "backend/records/CompanyPageResponse.h"
#include "backend/records/json/ICompanyDataJsonConversionHandler.h"
#include "backend/records/json/SharedRecordConverter.h"

namespace korvan {

class CompanyDataJsonConverter final : public SharedRecordConverter<CompanyPageResponse> {
public:
    explicit CompanyDataJsonConverter(std::shared_ptr<ICompanyDataJsonConversionHandler> handler = nullptr)
        : handler_(std::move(handler)) {}

protected:
    Pointer ReadUnhandled(const nlohmann::json& json, const JsonMapper& mapper) const override;
    Pointer Handle(Pointer company) const override;
    std::optional<std::string> ListRefusal(const CompanyPageResponse& company) const override;

private:
    std::shared_ptr<ICompanyDataJsonConversionHandler> handler_;
};

}  // namespace korvan
