#pragma once
// Gives a model's lightmaps back to the engine when the model goes away.

#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/render/Lightmaps.h"
#include "platform/render/Texture.h"
#include "platform/rx/Disposable.h"

namespace korvan {

// Placed on a model's scene root. It owns the lightmap entries the model added to the global
// list, at the indices the model's renderers use, and the textures made while decoding them.
// Removing them blanks exactly those entries (trailing blank entries are dropped), so entries and
// indices of other models stay as they are. It also keeps the lightmap mode non-directional while
// it lives, on every change of the active scene. Main-thread only.
class LightmapLifetimeHelper final : public engine::Component {
public:
    struct Entry {
        int index = -1;  // in LightmapSettings::Lightmaps()
        render::LightmapData data;
    };

    const std::vector<Entry>& LightmapDataList() const { return entries_; }
    // Gives back the previous entries, keeps these and applies the lightmap mode.
    void SetLightmapDataList(std::vector<Entry> entries);
    const std::vector<std::shared_ptr<render::Texture2D>>& CopiedTexturesList() const { return copiedTextures_; }
    // Destroys the textures of the previous list.
    void SetCopiedTexturesList(std::vector<std::shared_ptr<render::Texture2D>> textures);

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void ApplyLightmapMode() const;
    void CleanUp();
    void DestroyCopiedTextures();

    std::vector<Entry> entries_;
    std::vector<std::shared_ptr<render::Texture2D>> copiedTextures_;
    DisposablePtr sceneChanges_;
};

}  // namespace korvan
