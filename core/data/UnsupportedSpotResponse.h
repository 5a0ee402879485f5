#pragma once
// Stands for a spot the running version refuses; never read from JSON. A space holding one is
// refused when it is loaded.

#include "core/data/SpotResponse.h"

namespace korvan {

class UnsupportedSpotResponse final : public SpotResponse {
public:
    UnsupportedSpotResponse() = default;
    explicit UnsupportedSpotResponse(int type) : Type(type) {}

    int Type = -1;

    // A zero box at the space's origin.
    Bounds GetBounds() const override;
    bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const override;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<UnsupportedSpotResponse>& fields);
};

}  // namespace korvan
