#pragma once
// Receives every category CategoryResponseJsonConverter reads; what it returns (when not none) is
// used in place of the category read.

#include <memory>

#include "backend/records/CategoryResponse.h"

namespace korvan {

class ICategoryJsonConversionHandler {
public:
    virtual ~ICategoryJsonConversionHandler() = default;
    virtual std::shared_ptr<CategoryResponse> HandleCategoryJsonConversion(
        std::shared_ptr<CategoryResponse> category) = 0;
};

}  // namespace korvan
