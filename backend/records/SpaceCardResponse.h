#pragma once
// The card of a published space: enough to draw its tile and detail page and to decide whether
// this app can open it. Offline downloads store space cards with their spaces, so the record is
// written back with every keyed member (the company ones included) and reads back the same.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/records/FeedCardCompany.h"
#include "backend/records/FeedCardResponse.h"
#include "backend/records/SpacePrivacyModes.h"
#include "platform/engine/Math.h"
#include "platform/engine/Version.h"

namespace korvan {

class SpaceCardResponse : public FeedCardResponse, public FeedCardCompany {
public:
    static constexpr std::int32_t CONTENT_TYPE = 0;

    SpaceCardResponse() = default;
    explicit SpaceCardResponse(const Guid& uuid) : FeedCardResponse(uuid) {}

    std::string Title;
    std::string Subtitle;
    std::string ShareText;
    std::string ShareUrl;
    std::string Description;
    std::string Code;  // the short code a user can type to find the space
    std::string ImageUrl;
    std::string DetailImageUrl;
    std::string FeedImageUrl;
    std::string FeaturedImageUrl;
    std::string DetailVideoUrl;
    korvan::Color Color = korvan::Color::White();
    std::string CategoryPrimary;
    std::string CategorySecondary;
    Guid CategoryPrimaryId;
    Guid CategorySecondaryId;
    std::int64_t TotalSizeInBytes = 0;
    std::string PublishDate;  // as the backend writes it
    bool IsBookmarked = false;
    bool IsLiked = false;
    std::optional<SpacePrivacyModes> PrivacyMode;
    bool HasRestrictedContent = false;
    bool IsMadeForKids = false;
    bool HasRequiredAnchor = false;  // the viewer then opens the space in AR
    std::int32_t ViewsCount = 0;
    std::int32_t LikesCount = 0;

    // The lowest core version that can show the space; 0.0.0 when its text is no version.
    korvan::Version SpaceVersion() const;

    // Appends the card's image URLs (general, detail, feed, featured, company logo; never the
    // video), each only when not empty. True when it appended any.
    bool GetExternalAssets(std::vector<std::string>& urls) const;

    // "[SpaceCard: <uuid>]".
    std::string ToString() const override;

    // Two cards are equal when both are none or both name the same Uuid.
    class UuidComparer {
    public:
        static const UuidComparer Default;

        bool Equals(const SpaceCardResponse* x, const SpaceCardResponse* y) const;
        std::size_t GetHashCode(const SpaceCardResponse* card) const;

        bool operator()(const std::shared_ptr<const SpaceCardResponse>& x,
                        const std::shared_ptr<const SpaceCardResponse>& y) const {
            return Equals(x.get(), y.get());
        }
        std::size_t operator()(const std::shared_ptr<const SpaceCardResponse>& card) const {
            return GetHashCode(card.get());
        }
    };

    // Whether the stored images of a card are still current: both none, or the same image URLs
    // (general, detail, feed, featured, company logo), character for character.
    class UpToDateComparer {
    public:
        static const UpToDateComparer Default;

        bool Equals(const SpaceCardResponse* x, const SpaceCardResponse* y) const;
        std::size_t GetHashCode(const SpaceCardResponse* card) const;

        bool operator()(const std::shared_ptr<const SpaceCardResponse>& x,
                        const std::shared_ptr<const SpaceCardResponse>& y) const {
            return Equals(x.get(), y.get());
        }
        std::size_t operator()(const std::shared_ptr<const SpaceCardResponse>& card) const {
            return GetHashCode(card.get());
        }
    };

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<SpaceCardResponse>& fields);

private:
    std::string spaceVersion_ = "0.0.0";
};

}  // namespace korvan
