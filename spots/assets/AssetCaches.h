#pragma once
// The in-memory asset caches: a map from key (a URL) to asset.

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/di/Inject.h"
#include "platform/render/Texture.h"
#include "platform/rx/Creation.h"
#include "spots/assets/IAssetDownloader.h"

namespace korvan {

// Holds its assets strongly until removed or cleared. Main thread only.
template <typename TAsset>
class InMemoryAssetCache : public IAssetCache<TAsset> {
public:
    void Add(const std::string& key, std::shared_ptr<TAsset> asset) override { entries_[key] = std::move(asset); }
    rx::Observable<std::shared_ptr<TAsset>> Get(const std::string& key) override {
        auto found = entries_.find(key);
        return rx::Return(found == entries_.end() ? std::shared_ptr<TAsset>() : found->second);
    }
    bool Contains(const std::string& key) const override {
        auto found = entries_.find(key);
        return found != entries_.end() && found->second && StillExists(*found->second);
    }
    bool Remove(const std::string& key) override { return entries_.erase(key) > 0; }
    void Clear() override { entries_.clear(); }

protected:
    virtual bool StillExists(const TAsset&) const { return true; }

private:
    std::unordered_map<std::string, std::shared_ptr<TAsset>> entries_;
};

// Downloaded bytes, kept while spaces load; emptied whenever the caches are cleared.
class BytesCache final : public InMemoryAssetCache<ByteArray> {
public:
    using Interfaces = di::Interfaces<IAssetCache<ByteArray>>;
};

// Textures; an entry whose texture was destroyed is not contained (Get still delivers it).
class Texture2DCache final : public InMemoryAssetCache<render::Texture2D> {
public:
    using Interfaces = di::Interfaces<IAssetCache<render::Texture2D>>;

protected:
    bool StillExists(const render::Texture2D& texture) const override { return !texture.IsDestroyed(); }
};

}  // namespace korvan
