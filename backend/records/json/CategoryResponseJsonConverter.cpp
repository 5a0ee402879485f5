/*
 * Builds a category from JSON, then lets the handler replace it, with the base class's list
 * reading asking for a refusal between the two steps.
 */
#include "backend/records/json/CategoryResponseJsonConverter.h"

namespace korvan {

CategoryResponseJsonConverter::Pointer CategoryResponseJsonConverter::ReadUnhandled(const nlohmann::json& json,
                                                                                    const JsonMapper& mapper) const {
    auto category = std::make_shared<CategoryResponse>();
    mapper.Populate(json, *category);
    return category;
}

CategoryResponseJsonConverter::Pointer CategoryResponseJsonConverter::Handle(Pointer category) const {
    if (!handler_ || !category) return category;
    auto handled = handler_->HandleCategoryJsonConversion(category);
    return handled ? handled : category;
}

// Without a handler nothing is refused, so a category with an empty id stays in the list.
std::optional<std::string> CategoryResponseJsonConverter::ListRefusal(const CategoryResponse& category) const {
    if (!handler_ || !category.Uuid().IsEmpty()) return std::nullopt;
    return "a category without an id (\"partialLoadId\")";
}

}  // namespace korvan
