/*
 * Assembles the table of spot types: each type's factory fills its own slot in one SpotTemplates
 * object, and types with state classes of their own also register them in that object's shared
 * States. A type is complete only when both parts are here.
 */
#include "sdk/BuiltInSpotTemplates.h"

#include "spots/ai-avatar/AIAvatarSpot.h"
#include "spots/assetpackage/AssetBundleSpot.h"
#include "spots/audio/AudioSpot.h"
#include "spots/augmentedimage/AugmentedImageSpot.h"
#include "spots/code/BlocksSpotInstaller.h"
#include "spots/gltf/GLTFSpot.h"
#include "spots/holo/HoloPresenterSpot.h"
#include "spots/image/ImageSpot.h"
#include "spots/obj/OBJModelSpot.h"
#include "spots/particles/ParticlesSpot.h"
#include "spots/portal/ImagePortalSpot.h"
#include "spots/portal/VideoPortalSpot.h"
#include "spots/text/TextSpot.h"
#include "spots/text3d/Text3DSpot.h"
#include "spots/unknown/UnknownSpot.h"
#include "spots/video/VideoSpot.h"

namespace korvan {

// Builds a new table on each call, so callers that must share one have to pass the returned
// pointer around.
std::shared_ptr<SpotTemplates> BuiltInSpotTemplates() {
    auto templates = std::make_shared<SpotTemplates>();
    templates->BlocksSpotTemplate = BlocksSpotTemplate();
    // Registration adds to the States of the table being built, so it has to follow the table's
    // creation; its place among the slot assignments is just grouping by type.
    RegisterBlocksSpotStates(templates->States);
    templates->GltfSpotTemplate = GltfSpotTemplate();
    RegisterGltfSpotStates(templates->States);
    templates->ImageSpotTemplate = ImageSpotTemplate();
    RegisterImageSpotStates(templates->States);
    // Augmented image, text, unknown, image portal and AI avatar spots set a template only; no
    // state classes are registered for them here.
    templates->AugmentedImageSpotTemplate = AugmentedImageSpotTemplate();
    templates->ParticlesSpotTemplate = ParticlesSpotTemplate();
    RegisterParticlesSpotStates(templates->States);
    templates->TextSpotTemplate = TextSpotTemplate();
    templates->ObjModelSpotTemplate = ObjModelSpotTemplate();
    RegisterObjModelSpotStates(templates->States);
    templates->Text3DSpotTemplate = Text3DSpotTemplate();
    RegisterText3DSpotStates(templates->States);
    templates->AudioSpotTemplate = AudioSpotTemplate();
    RegisterAudioSpotStates(templates->States);
    templates->AssetBundleSpotTemplate = AssetBundleSpotTemplate();
    RegisterAssetBundleSpotStates(templates->States);
    templates->UnknownSpotTemplate = UnknownSpotTemplate();
    templates->VideoSpotTemplate = VideoSpotTemplate();
    RegisterVideoSpotStates(templates->States);
    templates->HoloPresenterSpotTemplate = HoloPresenterSpotTemplate();
    RegisterHoloPresenterSpotStates(templates->States);
    templates->ImagePortalSpotTemplate = ImagePortalSpotTemplate();
    templates->VideoPortalSpotTemplate = VideoPortalSpotTemplate();
    RegisterVideoPortalSpotStates(templates->States);
    templates->AIAvatarSpotTemplate = AIAvatarSpotTemplate();
    return templates;
}

}  // namespace korvan
