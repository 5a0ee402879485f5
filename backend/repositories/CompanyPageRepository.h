#pragma once
// Company page records, one per company. A card's smaller company data never replaces a stored page; a company page
// read from the backend does. Single instance of the app container; main thread.

#include "backend/records/CompanyPageResponse.h"
#include "backend/repositories/ContentRepository.h"

namespace korvan {

extern template class Repository<Guid, CompanyPageResponse>;

class CompanyPageRepository final : public ContentRepository<CompanyPageResponse> {
public:
    CompanyPageRepository() : ContentRepository("company data cannot be null") {}
};

}  // namespace korvan
