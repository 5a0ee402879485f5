#pragma once
// Makes a SpaceModel: each creation instantiates a new copy of the space content template as a new
// sub-container of the project container and resolves the model from it.

#include "core/space/SpaceModel.h"
#include "platform/di/Factory.h"

namespace korvan {

class SpaceModelFactory : public di::PlaceholderFactory<SpaceModel> {};

}  // namespace korvan
