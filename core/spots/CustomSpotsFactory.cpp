/*
 * Maps the exact class of a spot record to a template and builds the spot's model from it. The
 * constructor fills a table with one row per record class, each holding the class's type, its
 * template and a function that knows how to hand the record over as that class. Create walks this
 * table, then runs the matching row's function in the container that was passed in at
 * construction. The table does not change after construction.
 */
#include "core/spots/CustomSpotsFactory.h"

#include <stdexcept>

#include <fmt/format.h>

#include "core/data/AIAvatarSpotResponse.h"
#include "core/data/AssetBundleSpotResponse.h"
#include "core/data/AudioSpotResponse.h"
#include "core/data/AugmentedImageSpotResponse.h"
#include "core/data/BlocksSpotResponse.h"
#include "core/data/GltfSpotResponse.h"
#include "core/data/HoloPresenterSpotResponse.h"
#include "core/data/ImagePortalSpotResponse.h"
#include "core/data/ImageSpotResponse.h"
#include "core/data/OBJModelSpotResponse.h"
#include "core/data/ParticlesSpotResponse.h"
#include "core/data/Text3DSpotResponse.h"
#include "core/data/TextSpotResponse.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/data/VideoPortalSpotResponse.h"
#include "core/data/VideoSpotResponse.h"
#include "platform/di/GameObjectContext.h"
#include "platform/di/TypeName.h"

namespace korvan {

CustomSpotsFactory::CustomSpotsFactory(std::shared_ptr<di::DiContainer> container,
                                       std::shared_ptr<SpotTemplates> templates)
    : container_(container) {
    // A missing template set fails here, at construction. A single unset template is stored as a
    // null source and fails only when a record of its class reaches Create, so the other spot
    // types keep working.
    if (!templates) throw std::invalid_argument("CustomSpotsFactory needs the spot templates");
    const SpotTemplates& t = *templates;
    // The order in which record classes are tested.
    AddRow<ImageSpotResponse>("ImageSpotTemplate", t.ImageSpotTemplate);
    AddRow<VideoSpotResponse>("VideoSpotTemplate", t.VideoSpotTemplate);
    AddRow<TextSpotResponse>("TextSpotTemplate", t.TextSpotTemplate);
    AddRow<HoloPresenterSpotResponse>("HoloPresenterSpotTemplate", t.HoloPresenterSpotTemplate);
    AddRow<OBJModelSpotResponse>("ObjModelSpotTemplate", t.ObjModelSpotTemplate);
    AddRow<ImagePortalSpotResponse>("ImagePortalSpotTemplate", t.ImagePortalSpotTemplate);
    AddRow<VideoPortalSpotResponse>("VideoPortalSpotTemplate", t.VideoPortalSpotTemplate);
    AddRow<AssetBundleSpotResponse>("AssetBundleSpotTemplate", t.AssetBundleSpotTemplate);
    AddRow<AudioSpotResponse>("AudioSpotTemplate", t.AudioSpotTemplate);
    AddRow<GltfSpotResponse>("GltfSpotTemplate", t.GltfSpotTemplate);
    AddRow<AugmentedImageSpotResponse>("AugmentedImageSpotTemplate", t.AugmentedImageSpotTemplate);
    AddRow<BlocksSpotResponse>("BlocksSpotTemplate", t.BlocksSpotTemplate);
    AddRow<Text3DSpotResponse>("Text3DSpotTemplate", t.Text3DSpotTemplate);
    AddRow<AIAvatarSpotResponse>("AIAvatarSpotTemplate", t.AIAvatarSpotTemplate);
    AddRow<ParticlesSpotResponse>("ParticlesSpotTemplate", t.ParticlesSpotTemplate);
    AddRow<UnknownSpotResponse>("UnknownSpotTemplate", t.UnknownSpotTemplate);
}

template <typename TResponse>
void CustomSpotsFactory::AddRow(std::string templateField, std::shared_ptr<engine::Template> source) {
    // The lambda captures nothing: the record class is fixed by the template argument, which lets
    // rows for different classes share one function type. The static cast relies on Create having
    // compared the exact type first, so a row's function must not be called with a record of
    // another class.
    rows_.push_back(Row{typeid(TResponse), std::move(templateField), std::move(source),
                        [](di::DiContainer& container, const engine::Template& source,
                           const std::shared_ptr<SpotResponse>& record) {
                            return di::CreateFromTemplate<ISpotModel>(container, source, nullptr,
                                                                      std::static_pointer_cast<TResponse>(record));
                        }});
}

std::shared_ptr<ISpotModel> CustomSpotsFactory::Create(std::shared_ptr<SpotResponse> record) {
    if (!record) throw std::invalid_argument("CustomSpotsFactory.Create: the spot record is null");
    // Dereferencing yields the class the record was created as, not SpotResponse. The comparison
    // below is exact: a class derived from ImageSpotResponse would not match the image row and
    // needs a row of its own.
    const std::type_index type = typeid(*record);
    for (const Row& row : rows_) {
        if (row.recordType != type) continue;
        if (!row.source)
            throw std::runtime_error(fmt::format("No spot template for {} (spot {}): SpotTemplates.{} is not set",
                                                 di::TypeName(type), record->Uuid.ToString(), row.templateField));
        // The lock keeps the container alive until the row's function returns. It is taken only
        // after a row with a template was found, so a template error is reported ahead of a
        // missing container.
        auto container = container_.lock();
        if (!container || container->IsDisposed())
            throw std::logic_error("CustomSpotsFactory.Create: the space's container is gone");
        return row.create(*container, *row.source, record);
    }
    // UnknownSpotResponse is matched like any other class and is no fallback, so a record class
    // that was never added to the table ends here.
    throw std::runtime_error(fmt::format("No spot template for records of class {} (spot {})", di::TypeName(type),
                                         record->Uuid.ToString()));
}

}  // namespace korvan
