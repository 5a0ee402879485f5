// Asset URLs: the cleaning of a member's text as the asset URL converter reads it.

#include "core/json/AssetUrlJsonConverter.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    const auto text = fuzz::Text(data, size);
    (void)AssetUrlJsonConverter::CleanUrl(text);

    const AssetUrlJsonConverter converter;
    const std::string existing = "https://cdn.example.com/kept";
    (void)converter.ReadValue(nlohmann::json(std::string(text)), existing, fuzz::CoreSerializer().Mapper());
    return 0;
}
