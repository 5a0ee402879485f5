/*
 * Answers two yes-or-no questions about a space by looking at run-time types: the type of a stored
 * error and the type of each spot record.
 */
#include "app/ar/SpaceUtility.h"

#include "backend/http/KorvanBackendException.h"
#include "core/data/AugmentedImageSpotResponse.h"
#include "core/space/SpaceModel.h"

namespace korvan::app {

bool SpaceUtility::IsSpaceRequiresPincodeException(const std::exception_ptr& error) {
    if (!error) return false;
    // An exception_ptr cannot be inspected directly, so it is rethrown and caught by type.
    try {
        std::rethrow_exception(error);
    } catch (const KorvanBackendException& backend) {
        return backend.StatusCode == HttpStatusCode::Forbidden;
    } catch (...) {
        return false;
    }
}

bool SpaceUtility::HasRequiredAnchor(const KorvanSpace& space) {
    const auto& model = space.GetSpaceModel();
    // Null data behind an existing model also ends as false, in the overload below.
    return model && HasRequiredAnchor(model->Data().Value());
}

bool SpaceUtility::HasRequiredAnchor(const std::shared_ptr<SpaceResponse>& spaceData) {
    if (!spaceData) return false;
    for (const auto& spot : spaceData->Spots) {
        const auto image = std::dynamic_pointer_cast<AugmentedImageSpotResponse>(spot);
        if (image && image->IsRequired()) return true;
    }
    return false;
}

}  // namespace korvan::app
