#pragma once
// Stands for a spot whose "type" the runtime does not know (or that has none); it gets a
// placeholder model. Read from JSON, Type stays -1: the real type value is SpotType().

#include "core/data/SpotResponse.h"

namespace korvan {

class UnknownSpotResponse final : public SpotResponse {
public:
    // Without a type until one is read into it.
    UnknownSpotResponse() : SpotResponse(WithoutType{}) {}
    explicit UnknownSpotResponse(int type) : Type(type) {}

    int Type = -1;

    // A zero box at the space's origin.
    Bounds GetBounds() const override;
    bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const override;

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<UnknownSpotResponse>& fields);
};

}  // namespace korvan
