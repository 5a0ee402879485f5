#pragma once
// A bytes downloader for tests that serves bytes by url over a few frames.

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/rx/Creation.h"
#include "platform/rx/FrameOperators.h"
#include "spots/assets/IAssetDownloader.h"

namespace korvan::testing {

// Serves bytes by url after a number of frames (one unless told), reporting 0.5 first; an
// unknown url fails.
class FakeBytesDownloader final : public IAssetDownloader<ByteArray> {
public:
    std::map<std::string, ByteArray> files;
    std::map<std::string, int> frames;
    std::vector<std::string> asked;

    rx::Observable<std::shared_ptr<ByteArray>> DownloadAsset(const std::string& uri,
                                                             std::function<void(float)> progress) override {
        asked.push_back(uri);
        auto found = files.find(uri);
        if (found == files.end()) return rx::Throw<std::shared_ptr<ByteArray>>(std::runtime_error("404 for " + uri));
        if (progress) progress(0.5f);
        const int wait = frames.count(uri) ? frames[uri] : 1;
        return rx::NextFrame().DelayFrame(wait - 1).Select([bytes = found->second, progress](const rx::Unit&) {
            if (progress) progress(1.0f);
            return std::make_shared<ByteArray>(bytes);
        });
    }
};

}  // namespace korvan::testing
