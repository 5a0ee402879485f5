#pragma once
// Picks the template of a spot record by the record's exact class and builds the spot from it.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/spots/ISpotModel.h"
#include "core/spots/SpotTemplates.h"
#include "platform/di/DiContainer.h"
#include "platform/di/Factory.h"

namespace korvan {

// One per space container. Create instantiates the template at the scene root (the caller places
// the spot); the instance's installers receive the record as its own type. A record whose type has
// no template, or of a class without a row, fails with std::runtime_error naming it; an error while
// the spot's sub-container is built leaves Create with that error and leaves nothing behind.
class CustomSpotsFactory final : public di::IFactory<ISpotModel, std::shared_ptr<SpotResponse>> {
public:
    using Inject = di::Inject<di::DiContainer, SpotTemplates>;
    using Interfaces = di::Interfaces<di::IFactory<ISpotModel, std::shared_ptr<SpotResponse>>>;

    CustomSpotsFactory(std::shared_ptr<di::DiContainer> container, std::shared_ptr<SpotTemplates> templates);

    std::shared_ptr<ISpotModel> Create(std::shared_ptr<SpotResponse> record) override;

private:
    struct Row {
        std::type_index recordType;
        std::string templateField;
        std::shared_ptr<engine::Template> source;
        std::function<std::shared_ptr<ISpotModel>(di::DiContainer&, const engine::Template&,
                                                  const std::shared_ptr<SpotResponse>&)>
            create;
    };
    template <typename TResponse>
    void AddRow(std::string templateField, std::shared_ptr<engine::Template> source);

    std::weak_ptr<di::DiContainer> container_;  // the space's; it owns this factory
    std::vector<Row> rows_;
};

}  // namespace korvan
