/*
 * Holds the one explicit instantiation that the header's extern template declaration relies on.
 */
#include "backend/repositories/CompanyPageRepository.h"

#include "backend/repositories/RepositoryImpl.h"

namespace korvan {

template class Repository<Guid, CompanyPageResponse>;

}  // namespace korvan
