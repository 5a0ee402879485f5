#pragma once
// What the backend client asks the offline downloads about a space: how far its download has
// got. The downloads subsystem implements it; without one, no space counts as downloaded.

#include <cstdint>
#include <optional>

#include "platform/engine/Guid.h"

namespace korvan {

// The state of one space's download. Numbered in order: every state after Pending means the
// space is downloading or has (or had) a copy.
enum class DownloadState : int32_t {
    None = 0,
    Pending = 1,
    Downloading = 2,
    Updating = 3,
    Ready = 4,
    UpdateAvailable = 5,
    DownloadFailedOrInterrupted = 6,
    UpdateFailedOrInterrupted = 7,
    Unavailable = 8,
    Corrupted = 11,
};

class ISpaceDownloadStatus {
public:
    virtual ~ISpaceDownloadStatus() = default;
    // The state of the space's download; none when the download manager does not know the space.
    virtual std::optional<DownloadState> TryGetDownloadState(const Guid& spaceUuid) const = 0;
};

}  // namespace korvan
