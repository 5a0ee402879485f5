#pragma once
// The template and the state classes of each spot type, and the settings object that carries them.

#include <memory>

#include "core/spots/SpotStateTypes.h"
#include "platform/engine/Asset.h"
#include "platform/engine/Template.h"

namespace korvan {

// One template per spot type; each must carry a GameObjectContext, its type's installer and a
// HitTestablesCollection on its root. A type without a template (not built into this program)
// cannot be created: its spots are logged and skipped.
struct SpotTemplates {
    std::shared_ptr<engine::Template> ImageSpotTemplate;
    std::shared_ptr<engine::Template> VideoSpotTemplate;
    std::shared_ptr<engine::Template> TextSpotTemplate;
    std::shared_ptr<engine::Template> HoloPresenterSpotTemplate;
    std::shared_ptr<engine::Template> ObjModelSpotTemplate;
    std::shared_ptr<engine::Template> ImagePortalSpotTemplate;
    std::shared_ptr<engine::Template> VideoPortalSpotTemplate;
    std::shared_ptr<engine::Template> AssetBundleSpotTemplate;
    std::shared_ptr<engine::Template> AudioSpotTemplate;
    std::shared_ptr<engine::Template> UnknownSpotTemplate;
    std::shared_ptr<engine::Template> GltfSpotTemplate;
    std::shared_ptr<engine::Template> AugmentedImageSpotTemplate;
    std::shared_ptr<engine::Template> BlocksSpotTemplate;
    std::shared_ptr<engine::Template> Text3DSpotTemplate;
    std::shared_ptr<engine::Template> AIAvatarSpotTemplate;
    std::shared_ptr<engine::Template> ParticlesSpotTemplate;

    // The synchronised state classes of these spot types, registered by each type along with its
    // template; a state of a type not registered reads as an UndefinedSpotState.
    SpotStateTypes States;
};

// The spots settings asset. The per-type settings of the model and media spot types join it with
// those types.
class SpotsSettingsAsset final : public engine::Asset {
public:
    explicit SpotsSettingsAsset(std::shared_ptr<korvan::SpotTemplates> spotTemplates)
        : Asset("SpotsSettings"), spotTemplates_(std::move(spotTemplates)) {}

    const std::shared_ptr<korvan::SpotTemplates>& SpotTemplates() const { return spotTemplates_; }

private:
    std::shared_ptr<korvan::SpotTemplates> spotTemplates_;
};

}  // namespace korvan
