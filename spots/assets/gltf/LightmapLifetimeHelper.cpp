/*
 * Tracks the slots a model holds in the global lightmap list and empties them on replacement or
 * destruction. Slots are blanked, not erased, because renderers refer to them by index.
 */
#include "spots/assets/gltf/LightmapLifetimeHelper.h"

#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"

namespace korvan {

// The caller must have put the new entries into the global list already; this only records them.
void LightmapLifetimeHelper::SetLightmapDataList(std::vector<Entry> entries) {
    CleanUp();
    entries_ = std::move(entries);
    ApplyLightmapMode();
}

void LightmapLifetimeHelper::SetCopiedTexturesList(std::vector<std::shared_ptr<render::Texture2D>> textures) {
    DestroyCopiedTextures();
    copiedTextures_ = std::move(textures);
}

void LightmapLifetimeHelper::Awake() {
    sceneChanges_ = engine::SceneManager::ActiveSceneChanged().Subscribe(
        [this](engine::Scene, engine::Scene) { ApplyLightmapMode(); });
}

// The subscription ends first, so no scene change can call into a destroyed component. The list
// lets go of the copies before they are destroyed.
void LightmapLifetimeHelper::OnDestroy() {
    if (sceneChanges_) sceneChanges_->Dispose();
    CleanUp();
    DestroyCopiedTextures();
}

void LightmapLifetimeHelper::ApplyLightmapMode() const {
    render::LightmapSettings::SetMode(render::LightmapsMode::NonDirectional);
    for (const auto& entry : entries_) {
        if (entry.data.direction || entry.data.shadowMask) {
            Log::Warning("other lightmap modes than NonDirectional aren't supported currently");
            return;
        }
    }
}

void LightmapLifetimeHelper::CleanUp() {
    if (entries_.empty()) return;
    auto lightmaps = render::LightmapSettings::Lightmaps();
    for (const auto& entry : entries_) {
        const auto index = static_cast<std::size_t>(entry.index);
        // A slot whose data has changed since belongs to someone else and is kept. Blanking B in
        // [A, B, C] gives [A, blank, C], while [A, B] shrinks to [A].
        if (entry.index >= 0 && index < lightmaps.size() && lightmaps[index] == entry.data) lightmaps[index] = {};
    }
    while (!lightmaps.empty() && lightmaps.back().IsEmpty()) lightmaps.pop_back();
    render::LightmapSettings::SetLightmaps(std::move(lightmaps));
    entries_.clear();
}

void LightmapLifetimeHelper::DestroyCopiedTextures() {
    for (const auto& texture : copiedTextures_)
        if (texture && !texture->IsDestroyed()) texture->Destroy();
    copiedTextures_.clear();
}

}  // namespace korvan
