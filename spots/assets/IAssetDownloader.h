#pragma once
// Downloading and caching of external assets, by the kind of asset they produce.

#include <functional>
#include <memory>
#include <string>

#include "platform/rx/Observable.h"

namespace korvan {

// Starts the download at once; the result stream is shared and replays its outcome (the asset or
// an error) to subscribers that come later. Progress values 0 to 1 go to `progress`.
template <typename TAsset>
class IAssetDownloader {
public:
    virtual ~IAssetDownloader() = default;
    virtual rx::Observable<std::shared_ptr<TAsset>> DownloadAsset(const std::string& uri,
                                                                  std::function<void(float)> progress) = 0;
};

// Assets by key (their URL), in memory.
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
