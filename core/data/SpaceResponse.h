#pragma once
// The record of a space as the backend sends it, with its spot records. Read by the serializer,
// then treated as a value: only UpdateLastUpdated and the editor change it. Written back whole by
// the editor and by offline copies, so everything with a key survives a write and a read.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/SpotResponse.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Version.h"
#include "platform/json/JsonDateTime.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

class SpaceResponse {
public:
    SpaceResponse() = default;
    explicit SpaceResponse(const Guid& uuid) : Uuid(uuid) {}

    Guid Uuid;
    std::string Title;
    // Disabled spots are removed after reading, so a read space never holds one.
    std::vector<std::shared_ptr<SpotResponse>> Spots;
    UtcDateTime LastUpdated = MinimumUtcDateTime;
    bool DisallowDownloads = false;
    std::int64_t TotalSizeInBytes = 0;
    bool HasRestrictedContent = false;

    // The lowest core version that can show the space: "version" as a number of two to four parts,
    // 0.0.0 when it does not read as one.
    korvan::Version Version() const;

    // Takes the last-change times of a newer copy of the same space: the space's, and for every
    // spot that of the first spot of `space` with the same Uuid (spots without one keep theirs).
    void UpdateLastUpdated(const SpaceResponse& space);
    void UpdateLastUpdated(UtcDateTime dateTime, bool updateSpots);

    // Decides whether a stored copy (`old`) is still up to date with a freshly fetched record
    // (`fresh`): no newer time of the space or of a spot, the same spots, and per spot the same
    // asset URLs (their queries aside) and sizes. Not symmetric: an older `fresh` may be equal.
    // GetHashCode agrees with Equals, so the comparer may key hashed containers.
    class UpToDateComparer {
    public:
        static const UpToDateComparer Default;

        bool Equals(const SpaceResponse* old, const SpaceResponse* fresh) const;
        bool Equals(const std::shared_ptr<const SpaceResponse>& old,
                    const std::shared_ptr<const SpaceResponse>& fresh) const {
            return Equals(old.get(), fresh.get());
        }
        std::size_t GetHashCode(const SpaceResponse* space) const;
        std::size_t GetHashCode(const std::shared_ptr<const SpaceResponse>& space) const {
            return GetHashCode(space.get());
        }

        // For std::unordered_set / std::unordered_map.
        std::size_t operator()(const std::shared_ptr<const SpaceResponse>& space) const { return GetHashCode(space); }
        bool operator()(const std::shared_ptr<const SpaceResponse>& old,
                        const std::shared_ptr<const SpaceResponse>& fresh) const {
            return Equals(old, fresh);
        }
    };

    static void Describe(JsonFields<SpaceResponse>& fields);

private:
    void RemoveDisabledSpots();

    std::string version_ = "0.0.0";
};

}  // namespace korvan
