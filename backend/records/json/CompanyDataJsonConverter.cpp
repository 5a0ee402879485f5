/*
 * Fills a company record from JSON and passes it through the handler; in a list, a refused record
 * never reaches that handler.
 */
#include "backend/records/json/CompanyDataJsonConverter.h"

namespace korvan {

CompanyDataJsonConverter::Pointer CompanyDataJsonConverter::ReadUnhandled(const nlohmann::json& json,
                                                                          const JsonMapper& mapper) const {
    auto company = std::make_shared<CompanyPageResponse>();
    mapper.Populate(json, *company);
    return company;
}

CompanyDataJsonConverter::Pointer CompanyDataJsonConverter::Handle(Pointer company) const {
    if (!handler_ || !company) return company;
    // The handler gets a pointer to this same record, so changes it makes in place are kept even
    // when it answers none.
    auto handled = handler_->HandleCompanyDataJsonConversion(company);
    return handled ? handled : company;
}

std::optional<std::string> CompanyDataJsonConverter::ListRefusal(const CompanyPageResponse& company) const {
    if (!handler_ || !company.Uuid().IsEmpty()) return std::nullopt;
    return "a company without an id (\"companyId\")";
}

}  // namespace korvan
