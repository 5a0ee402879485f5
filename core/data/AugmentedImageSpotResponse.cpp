/*
 * Binds an augmented-image spot to its JSON keys, derives its orientation and tracked action, and
 * lists its assets and actions. Describe maps the raw members, then OnRead turns them into
 * orientation_ and trackedAction_, which have no key of their own. GetActions later adds the
 * tracked action to those of the base class.
 */
#include "core/data/AugmentedImageSpotResponse.h"

#include <typeinfo>

#include "core/data/SpotAssets.h"
#include "core/data/ToggleSpotsActionResponse.h"
#include "core/data/ToggleSpotsOverruleActionResponse.h"
#include "platform/json/JsonFields.h"

namespace korvan {

void AugmentedImageSpotResponse::Properties::Describe(JsonFields<Properties>& fields) {
    fields("isRequired", &Properties::IsRequired);
    fields("isMovable", &Properties::IsMovable);
    fields("imageWidthInCm", &Properties::ImageWidthInCm);
    fields("spaceScale", &Properties::SpaceScale);
}

const JsonContract& AugmentedImageSpotResponse::DynamicJsonContract() const {
    return ContractOf<AugmentedImageSpotResponse>();
}

void AugmentedImageSpotResponse::Describe(JsonFields<AugmentedImageSpotResponse>& fields) {
    fields.Base<SpotResponse>();
    fields("showImage", &AugmentedImageSpotResponse::ShowImage);
    fields("orientation", &AugmentedImageSpotResponse::orientationValue_);
    fields("ImageUrl", &AugmentedImageSpotResponse::ImageUrl);
    fields("ImageSizeInBytes", &AugmentedImageSpotResponse::ImageSizeInBytes);
    fields("anchorProperties", &AugmentedImageSpotResponse::properties_);
    fields.AfterRead(&AugmentedImageSpotResponse::OnRead);
}

// Needs the orientation number and the click action already read, so it is registered as the
// AfterRead step.
void AugmentedImageSpotResponse::OnRead() {
    orientation_ = orientationValue_ == 1 ? AugmentedImageOrientation::Wall : AugmentedImageOrientation::Floor;
    const ActionResponse* click = ClickAction().get();
    // The null test must come first, because typeid on a dereferenced null pointer throws. typeid
    // matches the exact class, so an action of a derived class yields no tracked action; that
    // match also permits the static_cast below.
    if (click != nullptr && typeid(*click) == typeid(ToggleSpotsActionResponse)) {
        const auto& toggle = static_cast<const ToggleSpotsActionResponse&>(*click);
        trackedAction_ = std::make_shared<ToggleSpotsOverruleActionResponse>(toggle.SpotsOn, toggle.SpotsOff);
    }
}

bool AugmentedImageSpotResponse::GetExternalAssets(std::vector<std::string>& urls,
                                                   std::vector<std::int64_t>& sizes) const {
    return spot_assets::AppendIfPresent(ImageUrl, ImageSizeInBytes, urls, sizes);
}

bool AugmentedImageSpotResponse::GetActions(std::vector<std::shared_ptr<ActionResponse>>& actions) const {
    // The base call goes first to keep its actions ahead of the tracked one.
    bool appended = SpotResponse::GetActions(actions);
    if (trackedAction_) {
        actions.push_back(trackedAction_);
        appended = true;
    }
    return appended;
}

}  // namespace korvan
