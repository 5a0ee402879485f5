#pragma once
// Bound in every space sub-container; once everything of the space is disposed it asks the engine
// to unload the assets that nothing uses any more.

#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"

namespace korvan {

class SpaceController final : public di::ILateDisposable {
public:
    using Interfaces = di::Interfaces<>;
    void LateDispose() override;
};

}  // namespace korvan
