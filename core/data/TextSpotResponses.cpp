// Member tables and values of the text, code and placeholder spot records.

#include "core/data/BlocksSpotResponse.h"
#include "core/data/DisabledSpotResponse.h"
#include "core/data/SpotAssets.h"
#include "core/data/Text3DSpotResponse.h"
#include "core/data/TextSpotResponse.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/data/UnsupportedSpotResponse.h"
#include "core/json/AssetUrlJsonConverter.h"
#include "platform/json/JsonFields.h"

namespace korvan {
namespace {

// Box for the placeholder records below. They use it instead of the base version, which would put
// the point at the spot's Position.
Bounds AtOrigin() { return Bounds(Vector3(0.0f), Vector3(0.0f)); }

}  // namespace

// Virtual, so a record held as a SpotResponse still gets the member table of its concrete class.
// Each record class in this group overrides it with its own type.
const JsonContract& TextSpotResponse::DynamicJsonContract() const { return ContractOf<TextSpotResponse>(); }

void TextSpotResponse::Describe(JsonFields<TextSpotResponse>& fields) {
    // Brings in the shared members such as id, position and buttons; without it only the three
    // text keys below would be bound.
    fields.Base<SpotResponse>();
    fields("header", &TextSpotResponse::Header);
    // Both texts are kept as read, so writing the record does not merge them; the choice between
    // them lives only in bodyText_, which has no key.
    fields("textBlob", &TextSpotResponse::blob_);
    fields("textBody", &TextSpotResponse::body_);
    fields.AfterRead(&TextSpotResponse::OnRead);
}

// With body_ empty and blob_ "Hi" the result is "Hi"; with body_ " " it is the blank.
void TextSpotResponse::OnRead() { bodyText_ = spot_assets::FirstNonEmpty(body_, blob_); }

// The text is part of the record, so there is nothing to download and the lists stay untouched.
bool TextSpotResponse::GetExternalAssets(std::vector<std::string>&, std::vector<std::int64_t>&) const {
    return false;
}

void Text3DSpotResponse::Properties::Describe(JsonFields<Properties>& fields) {
    fields("text", &Properties::Text);
    fields("heightInCm", &Properties::HeightInCm);
    fields("depthInCm", &Properties::DepthInCm);
    fields("color", &Properties::Color);
    fields("alignment", &Properties::Alignment);
}

const JsonContract& Text3DSpotResponse::DynamicJsonContract() const { return ContractOf<Text3DSpotResponse>(); }

void Text3DSpotResponse::Describe(JsonFields<Text3DSpotResponse>& fields) {
    fields.Base<SpotResponse>();
    // The key that holds plain text in TextSpotResponse holds the font's URL here, hence the
    // converter.
    fields("textBlob", &Text3DSpotResponse::FontUrl).Converter<AssetUrlJsonConverter>();
    fields("textBlobSizeInBytes", &Text3DSpotResponse::FontSizeInBytes);
    // Nested object with a table of its own, filled by Properties::Describe.
    fields("text3D", &Text3DSpotResponse::properties_);
}

bool Text3DSpotResponse::GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const {
    // A blank font URL adds nothing and gives false; otherwise URL and size are appended together,
    // which keeps the two lists paired.
    return spot_assets::AppendIfPresent(FontUrl, FontSizeInBytes, urls, sizes);
}

const JsonContract& BlocksSpotResponse::DynamicJsonContract() const { return ContractOf<BlocksSpotResponse>(); }

void BlocksSpotResponse::Describe(JsonFields<BlocksSpotResponse>& fields) {
    fields.Base<SpotResponse>();
    // Here the same key holds the code itself, so it is not reported as a download below.
    fields("textBlob", &BlocksSpotResponse::blocksCode);
}

bool BlocksSpotResponse::GetExternalAssets(std::vector<std::string>&, std::vector<std::int64_t>&) const {
    return false;
}

const JsonContract& UnknownSpotResponse::DynamicJsonContract() const { return ContractOf<UnknownSpotResponse>(); }

void UnknownSpotResponse::Describe(JsonFields<UnknownSpotResponse>& fields) {
    fields.Base<SpotResponse>();
    // Bound to this class's own member, apart from the base class's "type", so Type and SpotType()
    // can hold different values.
    fields("Type", &UnknownSpotResponse::Type);
}

Bounds UnknownSpotResponse::GetBounds() const { return AtOrigin(); }

bool UnknownSpotResponse::GetExternalAssets(std::vector<std::string>&, std::vector<std::int64_t>&) const {
    return false;
}

const JsonContract& UnsupportedSpotResponse::DynamicJsonContract() const {
    return ContractOf<UnsupportedSpotResponse>();
}

void UnsupportedSpotResponse::Describe(JsonFields<UnsupportedSpotResponse>& fields) {
    fields.Base<SpotResponse>();
    // As in UnknownSpotResponse, this is a separate member beside the base class's type_.
    fields("Type", &UnsupportedSpotResponse::Type);
}

Bounds UnsupportedSpotResponse::GetBounds() const { return AtOrigin(); }

bool UnsupportedSpotResponse::GetExternalAssets(std::vector<std::string>&, std::vector<std::int64_t>&) const {
    return false;
}

const JsonContract& DisabledSpotResponse::DynamicJsonContract() const { return ContractOf<DisabledSpotResponse>(); }

// Adds no members of its own: the class itself is the marker that
// SpaceResponse::RemoveDisabledSpots looks for after reading.
void DisabledSpotResponse::Describe(JsonFields<DisabledSpotResponse>& fields) { fields.Base<SpotResponse>(); }

Bounds DisabledSpotResponse::GetBounds() const { return AtOrigin(); }

bool DisabledSpotResponse::GetExternalAssets(std::vector<std::string>&, std::vector<std::int64_t>&) const {
    return false;
}

}  // namespace korvan
