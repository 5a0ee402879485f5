/*
 * Recomputes the box from the whole record and writes it to the model, driven by data and preview
 * changes together.
 */
#include "core/space/SpaceBoundsController.h"

#include "platform/rx/Combining.h"
#include "platform/rx/Operators.h"

namespace korvan {

SpaceBoundsController::SpaceBoundsController(std::shared_ptr<SpaceModel> model) {
    SpaceModel* space = model.get();
    subscriptions_.Add(
        rx::CombineLatest(space->Data(), space->IsPreview().Where([](const bool& preview) { return preview; }),
                          [](const std::shared_ptr<SpaceResponse>& data, bool) { return data; })
            .Subscribe([space](const std::shared_ptr<SpaceResponse>& data) {
                if (data) space->Bounds().SetValue(Compute(*data));
            }));
}

SpaceBoundsController::~SpaceBoundsController() { Dispose(); }

Bounds SpaceBoundsController::Compute(const SpaceResponse& data) {
    // Starts as a point at the origin: no spots leave a zero-size box, and one spot spanning x 2
    // to 3 gives x 0 to 3.
    Bounds bounds(Vector3(0.0f), Vector3(0.0f));
    for (const auto& spot : data.Spots)
        if (spot) bounds.Encapsulate(spot->GetBounds());
    return bounds;
}

}  // namespace korvan
