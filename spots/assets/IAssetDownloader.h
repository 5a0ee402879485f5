#pragma once
// Downloading and caching of external assets, by the kind of asset they produce.
//
// Assets travel as shared pointers; an empty pointer means "no asset" and is a normal outcome (a
// 404, a file that could not be decoded), not an error. The kinds in use: DownloadedFile,
// ByteArray, render::Texture2D, ReadableTexture2D and GLTFSceneWrapper.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/rx/Observable.h"

namespace korvan {

// The body of a download held in memory.
using ByteArray = std::vector<uint8_t>;

// Starts the download at once; the result stream is shared and replays its outcome (the asset or
// an error) to subscribers that come later. Progress values 0 to 1 go to `progress`, which may be
// empty. Main thread only.
template <typename TAsset>
class IAssetDownloader {
public:
    virtual ~IAssetDownloader() = default;
    virtual rx::Observable<std::shared_ptr<TAsset>> DownloadAsset(const std::string& uri,
                                                                  std::function<void(float)> progress) = 0;
};

// Assets by key (their URL), in memory. Main thread only.
template <typename TAsset>
class IAssetCache {
public:
    virtual ~IAssetCache() = default;
    // Stores or replaces.
    virtual void Add(const std::string& key, std::shared_ptr<TAsset> asset) = 0;
    // Delivers at once the stored asset, or none, then completes.
    virtual rx::Observable<std::shared_ptr<TAsset>> Get(const std::string& key) = 0;
    // True when an entry exists and its asset still exists.
    virtual bool Contains(const std::string& key) const = 0;
    // Removes the entry; true when there was one.
    virtual bool Remove(const std::string& key) = 0;
    virtual void Clear() = 0;
};

}  // namespace korvan
