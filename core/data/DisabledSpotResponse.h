#pragma once
// Stands for a spot whose "enabled" is false, or of the type values 19, 21 and 128. The space
// record removes these after reading, so a loaded space never holds one.

#include "core/data/SpotResponse.h"

namespace korvan {

class DisabledSpotResponse final : public SpotResponse {
public:
    // A zero box at the space's origin.
    Bounds GetBounds() const override;
    bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const override;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<DisabledSpotResponse>& fields);
};

}  // namespace korvan
