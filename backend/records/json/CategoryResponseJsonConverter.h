#pragma once
// Reads a category record (std::shared_ptr<CategoryResponse>, alone or in lists): a new record with its
// defaults, filled from the JSON object, then handed to the optional handler, whose answer (when
// not none) is kept. With a handler, a category without an id ("partialLoadId") is left out of its list
// (and logged), since the repositories cannot hold it. Reads only. The handler is called on the
// thread that reads, which is the main thread in the app.

#include <memory>

#include "backend/records/CategoryResponse.h"
#include "backend/records/json/ICategoryJsonConversionHandler.h"
#include "backend/records/json/SharedRecordConverter.h"

namespace korvan {

class CategoryResponseJsonConverter final : public SharedRecordConverter<CategoryResponse> {
public:
    explicit CategoryResponseJsonConverter(std::shared_ptr<ICategoryJsonConversionHandler> handler = nullptr)
        : handler_(std::move(handler)) {}

protected:
    Pointer ReadUnhandled(const nlohmann::json& json, const JsonMapper& mapper) const override;
    Pointer Handle(Pointer category) const override;
    std::optional<std::string> ListRefusal(const CategoryResponse& category) const override;

private:
    std::shared_ptr<ICategoryJsonConversionHandler> handler_;
};

}  // namespace korvan
