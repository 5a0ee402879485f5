#pragma once
// Makes the spot model of a spot record: a new instance of its type's template with its own
// sub-container under the space's container.

#include <memory>

#include "core/data/SpotResponse.h"
#include "core/spots/ISpotModel.h"
#include "platform/di/Factory.h"

namespace korvan {

class SpotModelFactory : public di::PlaceholderFactory<ISpotModel, std::shared_ptr<SpotResponse>> {};

}  // namespace korvan
