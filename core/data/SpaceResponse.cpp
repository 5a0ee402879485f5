/*
 * Reads a space record, drops its disabled spots and decides whether a stored copy still matches a
 * fetched one. Spots are matched by Uuid through FirstWithUuid, so where the searched space holds
 * duplicates, the first one counts. Equals and GetHashCode both work on the URLs and sizes that
 * AssetsOf collects, so a change to what one of them looks at has to be checked against the other.
 */
#include "core/data/SpaceResponse.h"

#include <algorithm>
#include <functional>
#include <unordered_set>

#include "core/data/DisabledSpotResponse.h"
#include "core/extensions/StringExtensions.h"
#include "platform/json/JsonFields.h"

namespace korvan {
namespace {

// Linear search that skips null entries and gives null when no spot has the id. The pointer is
// borrowed from the space, so it must not outlive the spot.
const SpotResponse* FirstWithUuid(const SpaceResponse& space, const Guid& uuid) {
    for (const auto& spot : space.Spots) {
        if (spot && spot->Uuid == uuid) return spot.get();
    }
    return nullptr;
}

struct Assets {
    std::vector<std::string> urls;
    std::vector<std::int64_t> sizes;
};

// A spot that appends nothing yields two empty lists, and two such spots compare as the same.
Assets AssetsOf(const SpotResponse& spot) {
    Assets assets;
    spot.GetExternalAssets(assets.urls, assets.sizes);
    return assets;
}

// Compares position by position, so the same files in another order count as different.
bool SameAssets(const Assets& fresh, const Assets& old) {
    if (fresh.urls.size() != old.urls.size()) return false;
    for (std::size_t i = 0; i < fresh.urls.size(); ++i) {
        if (StringExtensions::TrimUriQuery(fresh.urls[i]) != StringExtensions::TrimUriQuery(old.urls[i])) return false;
        // A size list shorter than the URL list counts as 0 for the missing entries instead of
        // being read past its end; GetHashCode fills in the same 0.
        const std::int64_t freshSize = i < fresh.sizes.size() ? fresh.sizes[i] : 0;
        const std::int64_t oldSize = i < old.sizes.size() ? old.sizes[i] : 0;
        if (freshSize != oldSize) return false;
    }
    return true;
}

// The result depends on the order of the calls, which fits SameAssets, where the order of files
// matters too.
void Combine(std::size_t& seed, std::size_t value) { seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2); }

}  // namespace

const SpaceResponse::UpToDateComparer SpaceResponse::UpToDateComparer::Default{};

void SpaceResponse::Describe(JsonFields<SpaceResponse>& fields) {
    fields("id", &SpaceResponse::Uuid);
    fields("name", &SpaceResponse::Title);
    fields("spotData", &SpaceResponse::Spots);
    fields("lastUpdated", &SpaceResponse::LastUpdated);
    fields("disallowDownloads", &SpaceResponse::DisallowDownloads);
    fields("totalSizeInBytes", &SpaceResponse::TotalSizeInBytes);
    fields("hasRestrictedContent", &SpaceResponse::HasRestrictedContent);
    fields("version", &SpaceResponse::version_);
    fields.AfterRead(&SpaceResponse::RemoveDisabledSpots);
}

void SpaceResponse::RemoveDisabledSpots() {
    // A null entry stays in the list, because casting a null pointer gives null; that is why the
    // loops over Spots test each entry first.
    std::erase_if(Spots, [](const auto& spot) { return dynamic_cast<const DisabledSpotResponse*>(spot.get()) != nullptr; });
}

korvan::Version SpaceResponse::Version() const {
    return korvan::Version::TryParse(version_).value_or(korvan::Version(0, 0, 0));
}

void SpaceResponse::UpdateLastUpdated(const SpaceResponse& space) {
    LastUpdated = space.LastUpdated;
    for (const auto& spot : Spots) {
        if (!spot) continue;
        if (const SpotResponse* newer = FirstWithUuid(space, spot->Uuid)) spot->LastUpdated = newer->LastUpdated;
    }
}

void SpaceResponse::UpdateLastUpdated(UtcDateTime dateTime, bool updateSpots) {
    LastUpdated = dateTime;
    if (!updateSpots) return;
    for (const auto& spot : Spots) {
        if (spot) spot->LastUpdated = dateTime;
    }
}

bool SpaceResponse::UpToDateComparer::Equals(const SpaceResponse* old, const SpaceResponse* fresh) const {
    if (old == nullptr || fresh == nullptr) return old == fresh;
    // Only a newer time makes the copy stale: stored at 9:00 and fetched with 10:00 fails here,
    // stored at 10:00 and fetched with 9:00 goes on to the spots.
    if (fresh->LastUpdated > old->LastUpdated) return false;
    for (const auto& spot : old->Spots) {
        if (spot && FirstWithUuid(*fresh, spot->Uuid) == nullptr) return false;  // a spot was removed
    }
    for (const auto& spot : fresh->Spots) {
        if (!spot) continue;
        const SpotResponse* before = FirstWithUuid(*old, spot->Uuid);
        if (before == nullptr) return false;  // a spot was added
        if (spot->LastUpdated > before->LastUpdated) return false;
        if (!SameAssets(AssetsOf(*spot), AssetsOf(*before))) return false;
    }
    return true;
}

std::size_t SpaceResponse::UpToDateComparer::GetHashCode(const SpaceResponse* space) const {
    if (space == nullptr) return 0;
    // Only what Equals compares, and alike for equal records: the set of spot ids and, per id, the
    // assets of the first spot with it. Times are left out: an older copy may still be equal.
    std::size_t hash = 0;
    std::unordered_set<Guid> seen;
    for (const auto& spot : space->Spots) {
        // The insert reports false for an id already seen, so later duplicates add nothing, in
        // line with the first-match lookup in Equals.
        if (!spot || !seen.insert(spot->Uuid).second) continue;
        std::size_t spotHash = std::hash<Guid>()(spot->Uuid);
        const Assets assets = AssetsOf(*spot);
        for (std::size_t i = 0; i < assets.urls.size(); ++i) {
            Combine(spotHash, std::hash<std::string>()(StringExtensions::TrimUriQuery(assets.urls[i])));
            Combine(spotHash, std::hash<std::int64_t>()(i < assets.sizes.size() ? assets.sizes[i] : 0));
        }
        hash += spotHash;  // the order of spots does not matter to Equals
    }
    return hash;
}

}  // namespace korvan
