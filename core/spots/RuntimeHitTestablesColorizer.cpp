/*
 * Waits for the spot's content to load, then passes its renderers and material graphics to the
 * colorizer, again after every further load.
 */
#include "core/spots/RuntimeHitTestablesColorizer.h"

#include "core/hit-testing/HitTestablesColorizer.h"
#include "core/spots/ISpotModel.h"

namespace korvan {

RuntimeHitTestablesColorizer::RuntimeHitTestablesColorizer(std::shared_ptr<ISpotModel> spot,
                                                           std::shared_ptr<engine::Ref<engine::Transform>> container,
                                                           std::shared_ptr<IHitTestableColorizer> colorizer)
    : spot_(std::move(spot)), container_(container ? *container : nullptr), colorizer_(std::move(colorizer)) {
    // IsLoaded reports its current value on subscribing, so colouring can run inside this
    // constructor; the fields it uses must be set before this point.
    subscription_ = spot_->IsLoaded().Subscribe([this](bool loaded) {
        if (loaded) ColorContent();
    });
}

RuntimeHitTestablesColorizer::~RuntimeHitTestablesColorizer() { Dispose(); }

void RuntimeHitTestablesColorizer::ColorContent() {
    colorizer_->ColorHitTestables(SpotContent::Renderers(container_));
    colorizer_->ColorHitTestables(SpotContent::MaterialGraphics(container_));
}

void RuntimeHitTestablesColorizer::Dispose() {
    // Emptying the field first makes a repeated Dispose, such as the destructor's, do nothing.
    if (auto subscription = std::move(subscription_)) subscription->Dispose();
}

}  // namespace korvan
