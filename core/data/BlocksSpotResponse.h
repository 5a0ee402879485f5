#pragma once
// The code spot of a space (type 17): the source of the space's Blocks script.

#include "core/data/SpotResponse.h"

namespace korvan {

class BlocksSpotResponse final : public SpotResponse {
public:
    // Script source text, not a URL.
    std::string blocksCode;

    bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const override;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<BlocksSpotResponse>& fields);
};

}  // namespace korvan
