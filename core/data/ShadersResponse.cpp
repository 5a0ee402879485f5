/*
 * Binds the JSON keys of the shader list and of its entries to their members; no other logic.
 */
#include "core/data/ShadersResponse.h"

#include "platform/json/JsonFields.h"

namespace korvan {

void ShadersResponse::Item::Describe(JsonFields<Item>& fields) {
    fields("url", &Item::Url);
    fields("lastUpdated", &Item::LastUpdated);
}

void ShadersResponse::Describe(JsonFields<ShadersResponse>& fields) { fields("shaders", &ShadersResponse::Items); }

}  // namespace korvan
