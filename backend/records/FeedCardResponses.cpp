// The card kinds: member tables, after-read steps and the space card's comparers.

#include <functional>

#include <fmt/format.h>

#include "backend/records/CategoryCardResponse.h"
#include "backend/records/CompanyCardResponse.h"
#include "backend/records/FeedCardCompany.h"
#include "backend/records/FeedCardResponse.h"
#include "backend/records/MySpaceCardResponse.h"
#include "backend/records/SpaceCardResponse.h"
#include "backend/records/StoryCardResponse.h"
#include "backend/records/UnknownFeedCardResponse.h"
#include "backend/records/UserStoryCardResponse.h"
#include "core/json/AssetUrlJsonConverter.h"
#include "core/json/ColorJsonConverter.h"
#include "platform/engine/TypeName.h"
#include "platform/json/JsonFields.h"

namespace korvan {
namespace {

// Folds one hash into a running seed. The shifts of the old seed make the result depend on the
// order of the calls, so the same values swapped between two positions normally give another hash.
// Whoever combines several fields has to feed them in one fixed order. The arithmetic is unsigned
// and may wrap.
void Combine(std::size_t& seed, std::size_t value) {
    seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

}  // namespace

// ---- FeedCardResponse

void FeedCardResponse::Describe(JsonFields<FeedCardResponse>& fields) {
    // Both id spellings keep their own member, and neither key writes uuid_ directly. The
    // effective id exists only once the after-read step has run.
    fields("guid", &FeedCardResponse::guid_);
    fields("identifier", &FeedCardResponse::identifier_);
    fields("contentType", &FeedCardResponse::contentType_);
    fields.AfterRead(&FeedCardResponse::ResolveUuid);
}

// "guid" wins whenever it is not empty, even if "identifier" holds another id. If both are empty,
// Uuid() is empty too; nothing is reported here. Cards built from a known id skip this step,
// because their constructor sets guid_ and uuid_ together.
void FeedCardResponse::ResolveUuid() { uuid_ = guid_.IsEmpty() ? identifier_ : guid_; }

std::string FeedCardResponse::ToString() const {
    // typeid on the dereferenced object gives the dynamic kind, so one implementation serves each
    // card kind that does not override it. The cut after the last "::" turns
    // "korvan::SpaceCardResponse" into "SpaceCardResponse"; a name without "::" stays whole.
    std::string kind = TypeName(typeid(*this));
    if (const auto colons = kind.rfind("::"); colons != std::string::npos) kind.erase(0, colons + 2);
    return fmt::format("FeedCard({}) Uuid: {}, ContentType: {}", kind, uuid_.ToString(), contentType_);
}

// ---- the company of space and story cards

template <typename T>
void FeedCardCompany::DescribeCompany(JsonFields<T>& fields) {
    // The members are private to FeedCardCompany, so the table entries have to be made here and
    // not in the cards that derive from it. As the template body lives in this source file, a new
    // card kind that calls it must be described here as well, or the linker will not find its
    // instantiation.
    fields("companyId", &FeedCardCompany::companyId_);
    fields("companyName", &FeedCardCompany::companyName_);
    fields("companyDescription", &FeedCardCompany::companyDescription_);
    // The word "template" is required because the type of fields depends on T; without it the "<"
    // would be parsed as a comparison. The non-template tables below do without it.
    fields("companyLogo", &FeedCardCompany::companyLogo_).template Converter<AssetUrlJsonConverter>();
    fields("companySubscribed", &FeedCardCompany::companySubscribed_);
    fields("companyNotificationsEnabled", &FeedCardCompany::companyNotificationsEnabled_);
    fields("companyNrOfSubscribers", &FeedCardCompany::companyNrOfSubscribers_);
    fields.AfterRead(&FeedCardCompany::MakeCompany);
}

// Runs after reading, when the flat members are filled. With an empty company id it returns early,
// and a freshly read card keeps a null Company() even if a name or logo was sent. Otherwise it
// builds a new record from the flat values, which stay in place: CompanyLogo() still reads the
// flat member and does not follow later changes to the record.
void FeedCardCompany::MakeCompany() {
    if (companyId_.IsEmpty()) return;
    auto company = std::make_shared<CompanyPageResponse>();
    company->SetUuid(companyId_);
    company->SetName(companyName_);
    company->SetDescriptor(companyDescription_);
    company->SetLogoUrl(companyLogo_);
    company->SetIsSubscribed(companySubscribed_);
    company->SetAreNotificationsEnabled(companyNotificationsEnabled_);
    company->SetSubscribersCount(companyNrOfSubscribers_);
    // Assigned last, so Company() never exposes a half-filled record.
    company_ = std::move(company);
}

// ---- SpaceCardResponse

const JsonContract& SpaceCardResponse::DynamicJsonContract() const { return ContractOf<SpaceCardResponse>(); }

void SpaceCardResponse::Describe(JsonFields<SpaceCardResponse>& fields) {
    // Brings in the id and content type keys of the base card. A table without this call would
    // leave Uuid() unresolved.
    fields.Base<FeedCardResponse>();
    fields("title", &SpaceCardResponse::Title);
    fields("subtitle", &SpaceCardResponse::Subtitle);
    fields("sharetext", &SpaceCardResponse::ShareText);
    // The keys are the backend's names and often differ from the members: "shortUrl" fills
    // ShareUrl, "blobText" fills Description and "shortCode" fills Code. Members can be renamed
    // freely, keys cannot.
    fields("shortUrl", &SpaceCardResponse::ShareUrl);
    fields("blobText", &SpaceCardResponse::Description);
    fields("shortCode", &SpaceCardResponse::Code);
    // Kept as the text received; SpaceVersion() parses it on demand, so a malformed version does
    // not have to be dealt with while the card is read.
    fields("spaceVersion", &SpaceCardResponse::spaceVersion_);
    fields("imgURL", &SpaceCardResponse::ImageUrl).Converter<AssetUrlJsonConverter>();
    fields("imageDetailPageHeader", &SpaceCardResponse::DetailImageUrl).Converter<AssetUrlJsonConverter>();
    fields("imageMainFeedThumbnail", &SpaceCardResponse::FeedImageUrl).Converter<AssetUrlJsonConverter>();
    fields("imageFeaturedHeader", &SpaceCardResponse::FeaturedImageUrl).Converter<AssetUrlJsonConverter>();
    fields("videoDetailPageHeader", &SpaceCardResponse::DetailVideoUrl).Converter<AssetUrlJsonConverter>();
    fields("color", &SpaceCardResponse::Color).Converter<ColorJsonConverter>();
    fields("category1", &SpaceCardResponse::CategoryPrimary);
    fields("category2", &SpaceCardResponse::CategorySecondary);
    fields("category1Id", &SpaceCardResponse::CategoryPrimaryId);
    fields("category2Id", &SpaceCardResponse::CategorySecondaryId);
    fields("totalSizeInBytes", &SpaceCardResponse::TotalSizeInBytes);
    fields("publishDate", &SpaceCardResponse::PublishDate);
    fields("bookmarked", &SpaceCardResponse::IsBookmarked);
    fields("liked", &SpaceCardResponse::IsLiked);
    fields("privacyMode", &SpaceCardResponse::PrivacyMode);
    fields("hasRestrictedContent", &SpaceCardResponse::HasRestrictedContent);
    fields("isMadeForKids", &SpaceCardResponse::IsMadeForKids);
    fields("hasRequiredAnchor", &SpaceCardResponse::HasRequiredAnchor);
    fields("views", &SpaceCardResponse::ViewsCount);
    fields("nrOfLikes", &SpaceCardResponse::LikesCount);
    // Without this call Company() would stay null and the logo used by GetExternalAssets and
    // UpToDateComparer would stay empty.
    DescribeCompany(fields);
}

// Parses the text again on each call. Missing or malformed text counts as 0.0.0, so callers cannot
// tell it from a real version 0.0.0.
korvan::Version SpaceCardResponse::SpaceVersion() const {
    return korvan::Version::TryParse(spaceVersion_).value_or(korvan::Version(0, 0, 0));
}

// Appends to the caller's list without clearing it or removing duplicates, and returns whether
// this call added anything. With ImageUrl and FeedImageUrl both "a" and the rest empty, "a" is
// added twice and the result is true. DetailVideoUrl is not among the assets.
bool SpaceCardResponse::GetExternalAssets(std::vector<std::string>& urls) const {
    bool appended = false;
    for (const std::string* url : {&ImageUrl, &DetailImageUrl, &FeedImageUrl, &FeaturedImageUrl, &CompanyLogo()}) {
        if (url->empty()) continue;
        urls.push_back(*url);
        appended = true;
    }
    return appended;
}

std::string SpaceCardResponse::ToString() const { return fmt::format("[SpaceCard: {}]", Uuid().ToString()); }

const SpaceCardResponse::UuidComparer SpaceCardResponse::UuidComparer::Default{};
const SpaceCardResponse::UpToDateComparer SpaceCardResponse::UpToDateComparer::Default{};

// Compares identity only: two records of one space are equal even if their texts or images differ.
// A null card equals only another null.
bool SpaceCardResponse::UuidComparer::Equals(const SpaceCardResponse* x, const SpaceCardResponse* y) const {
    if (x == nullptr || y == nullptr) return x == y;
    return x->Uuid() == y->Uuid();
}

std::size_t SpaceCardResponse::UuidComparer::GetHashCode(const SpaceCardResponse* card) const {
    return card ? std::hash<Guid>{}(card->Uuid()) : 0;
}

// Compares the same five image addresses that GetExternalAssets collects, and nothing else. The id
// is ignored, so different spaces with equal images are equal here, and a changed title or video
// goes unnoticed. An image added to one of the two lists should be considered for the other.
bool SpaceCardResponse::UpToDateComparer::Equals(const SpaceCardResponse* x, const SpaceCardResponse* y) const {
    if (x == nullptr || y == nullptr) return x == y;
    return x->ImageUrl == y->ImageUrl && x->DetailImageUrl == y->DetailImageUrl && x->FeedImageUrl == y->FeedImageUrl &&
           x->FeaturedImageUrl == y->FeaturedImageUrl && x->CompanyLogo() == y->CompanyLogo();
}

std::size_t SpaceCardResponse::UpToDateComparer::GetHashCode(const SpaceCardResponse* card) const {
    if (card == nullptr) return 0;
    std::size_t seed = 0;
    // Must cover no field that Equals ignores, or equal cards could hash differently. Empty
    // addresses are hashed too, which keeps each address tied to its position.
    for (const std::string* url :
         {&card->ImageUrl, &card->DetailImageUrl, &card->FeedImageUrl, &card->FeaturedImageUrl, &card->CompanyLogo()}) {
        Combine(seed, std::hash<std::string>{}(*url));
    }
    return seed;
}

// ---- MySpaceCardResponse

const JsonContract& MySpaceCardResponse::DynamicJsonContract() const { return ContractOf<MySpaceCardResponse>(); }

void MySpaceCardResponse::Describe(JsonFields<MySpaceCardResponse>& fields) {
    // Takes over the whole space table, and through it the base card and company members; only the
    // heatmap flag is new.
    fields.Base<SpaceCardResponse>();
    fields("heatmapsAvailable", &MySpaceCardResponse::HeatmapsAvailable);
}

// ---- CompanyCardResponse

CompanyCardResponse::CompanyCardResponse(std::string title, const Guid& uuid, std::string avatarUrl)
    : FeedCardResponse(uuid), name_(std::move(title)), logoUrl_(std::move(avatarUrl)) {}

// Gives code that holds only a base card pointer the member table of the actual kind.
const JsonContract& CompanyCardResponse::DynamicJsonContract() const { return ContractOf<CompanyCardResponse>(); }

void CompanyCardResponse::Describe(JsonFields<CompanyCardResponse>& fields) {
    fields.Base<FeedCardResponse>();
    // The card is itself the company, so its keys have no "company" prefix and DescribeCompany is
    // not used.
    fields("name", &CompanyCardResponse::name_);
    fields("logoUrl", &CompanyCardResponse::logoUrl_).Converter<AssetUrlJsonConverter>();
    fields("description", &CompanyCardResponse::descriptor_);
    fields("subscribed", &CompanyCardResponse::isSubscribed_);
    fields("notificationsEnabled", &CompanyCardResponse::areNotificationsEnabled_);
    fields("nrOfSubscribers", &CompanyCardResponse::subscribersCount_);
}

// ---- CategoryCardResponse

CategoryCardResponse::CategoryCardResponse(std::string title, const Guid& uuid, std::string imageUrl)
    : FeedCardResponse(uuid), Title(std::move(title)), ImageUrl(std::move(imageUrl)) {}

const JsonContract& CategoryCardResponse::DynamicJsonContract() const { return ContractOf<CategoryCardResponse>(); }

void CategoryCardResponse::Describe(JsonFields<CategoryCardResponse>& fields) {
    fields.Base<FeedCardResponse>();
    fields("title", &CategoryCardResponse::Title);
    fields("imageUrl", &CategoryCardResponse::ImageUrl).Converter<AssetUrlJsonConverter>();
}

// ---- StoryCardResponse

const JsonContract& StoryCardResponse::DynamicJsonContract() const { return ContractOf<StoryCardResponse>(); }

void StoryCardResponse::Describe(JsonFields<StoryCardResponse>& fields) {
    fields.Base<FeedCardResponse>();
    fields("imageUrl", &StoryCardResponse::ImageUrl).Converter<AssetUrlJsonConverter>();
    fields("videoUrl", &StoryCardResponse::VideoUrl).Converter<AssetUrlJsonConverter>();
    fields("publishDate", &StoryCardResponse::PublishDate);
    // Story cards read their publisher the same way as space cards, from the flat members.
    DescribeCompany(fields);
}

// ---- UserStoryCardResponse

const JsonContract& UserStoryCardResponse::DynamicJsonContract() const { return ContractOf<UserStoryCardResponse>(); }

void UserStoryCardResponse::Describe(JsonFields<UserStoryCardResponse>& fields) {
    fields.Base<FeedCardResponse>();
    // The story refers to its space by id only, while the author comes as a nested "user" record.
    // View counts arrive as "visits" here, but as "views" on space cards.
    fields("spaceId", &UserStoryCardResponse::SpaceUuid);
    fields("message", &UserStoryCardResponse::Message);
    fields("shareUrl", &UserStoryCardResponse::ShareUrl);
    fields("visits", &UserStoryCardResponse::ViewsCount);
    fields("nrOfLikes", &UserStoryCardResponse::LikesCount);
    fields("liked", &UserStoryCardResponse::IsLiked);
    fields("thumbUrl", &UserStoryCardResponse::ThumbnailUrl).Converter<AssetUrlJsonConverter>();
    fields("imageUrl", &UserStoryCardResponse::PhotoUrl).Converter<AssetUrlJsonConverter>();
    fields("videoUrl", &UserStoryCardResponse::VideoUrl).Converter<AssetUrlJsonConverter>();
    fields("publishDate", &UserStoryCardResponse::PublishDate);
    fields("privacyMode", &UserStoryCardResponse::PrivacyMode);
    fields("user", &UserStoryCardResponse::User);
    fields("spaceHasRestrictedContent", &UserStoryCardResponse::SpaceHasRestrictedContent);
}

// ---- UnknownFeedCardResponse

const JsonContract& UnknownFeedCardResponse::DynamicJsonContract() const {
    return ContractOf<UnknownFeedCardResponse>();
}

// Only the base members are listed, so an unrecognised card still has its id and the content type
// number it arrived with.
void UnknownFeedCardResponse::Describe(JsonFields<UnknownFeedCardResponse>& fields) { fields.Base<FeedCardResponse>(); }

}  // namespace korvan
