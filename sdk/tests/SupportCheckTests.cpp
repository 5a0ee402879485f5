// Whether this client can show a space: the version, spot types and assets checks, in that order,
// and LoadSpace refusing what the check refuses.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/data/UnsupportedSpotResponse.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/data/BlocksSpotResponse.h"
#include "sdk/KorvanSDK.h"
#include "core/tests/json/TestSerializers.h"
#include "sdk/tests/SpaceHarness.h"
#include "core/tests/space/TestSpots.h"
#include "platform/engine/SceneManager.h"

using namespace korvan;
using namespace korvan::testing;
using Reasons = SpaceUnsupportedException::Reasons;

namespace {

// Goes through the core serializer, so the checks see spots of the classes that a real record
// would produce. The result is shared because LoadSpace takes a shared pointer.
std::shared_ptr<SpaceResponse> Read(const std::string& json) {
    return std::make_shared<SpaceResponse>(CoreSerializer().Deserialize<SpaceResponse>(json));
}

// An asset-bundle spot without any package URL has invalid assets.
constexpr const char* kAssetlessBundle = R"({"type": 9, "guid": "00000000-0000-0000-0000-0000000000b1"})";
// Passes the spot type and asset checks, as the SameVersion row shows, so it can stand beside a
// bad spot without causing a refusal itself.
constexpr const char* kCodeSpot = R"({"type": 17, "guid": "00000000-0000-0000-0000-0000000000c1"})";

// Pastes both arguments in unescaped. An empty spots string gives an empty array, and several
// spots have to be joined with commas by the caller.
std::string SpaceJson(const std::string& version, const std::string& spots) {
    return R"({"id": "11111111-2222-3333-4444-555555555555", "version": ")" + version + R"(", "spotData": [)" + spots +
           "]}";
}

// One row of the table. The name becomes part of the test's name, so it may hold only letters,
// digits and underscores. An empty reason means the space is supported, and the message is then
// not looked at.
struct SupportCase {
    const char* name;
    std::string version;
    std::string spots;
    bool withUnsupportedSpot;
    std::optional<Reasons> reason;
    const char* message;
};

class SupportCheckTest : public ::testing::TestWithParam<SupportCase> {
protected:
    TestRuntime runtime;  // the asset check asks the running platform
};

}  // namespace

TEST_P(SupportCheckTest, TheFirstFailingCheckDecides) {
    const auto& c = GetParam();
    auto space = Read(SpaceJson(c.version, c.spots));
    // Added to the parsed record directly, so the row doesn't depend on how the deserialiser
    // treats a type it no longer supports.
    if (c.withUnsupportedSpot) space->Spots.push_back(std::make_shared<UnsupportedSpotResponse>(5));

    // Filled when the space is refused and left empty when it is supported.
    std::optional<SpaceUnsupportedException> error;
    const bool supported = KorvanSDK::IsSpaceSupported(*space, error);
    EXPECT_EQ(supported, !c.reason.has_value());
    // The overload without the error has to come to the same answer.
    EXPECT_EQ(KorvanSDK::IsSpaceSupported(*space), supported);
    if (c.reason) {
        // An ASSERT, because the lines below dereference the optional.
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Reason(), *c.reason);
        EXPECT_STREQ(error->what(), c.message);
    } else {
        EXPECT_FALSE(error);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Spaces, SupportCheckTest,
    ::testing::Values(
        SupportCase{"SameVersion", "1.4.0", kCodeSpot, false, std::nullopt, ""},
        SupportCase{"TwoParts", "1.4", "", false, std::nullopt, ""},
        SupportCase{"NotAVersion", "abc", "", false, std::nullopt, ""},
        SupportCase{"FourParts", "1.4.0.0", "", false, Reasons::OUTDATED, "Space requires Core version: 1.4.0.0"},
        SupportCase{"NewerMinor", "1.5", "", false, Reasons::OUTDATED, "Space requires Core version: 1.5"},
        SupportCase{"NewerAndUnsupported", "1.4.0.1", "", true, Reasons::OUTDATED,
                    "Space requires Core version: 1.4.0.1"},
        SupportCase{"UnsupportedSpot", "1.0", kCodeSpot, true, Reasons::UNSUPPORTED_SPOTS,
                    "One or more spot (types) aren't supported anymore"},
        SupportCase{"UnsupportedBeforeAssets", "1.0", kAssetlessBundle, true, Reasons::UNSUPPORTED_SPOTS,
                    "One or more spot (types) aren't supported anymore"},
        SupportCase{"InvalidAssets", "1.0", std::string(kCodeSpot) + "," + kAssetlessBundle, false,
                    Reasons::ASSETS_VALIDATION_FAILED, "Space is missing or contains invalid assets"}),
    [](const ::testing::TestParamInfo<SupportCase>& info) { return std::string(info.param.name); });

// The table above is written around this number, so raising it means going through the rows again:
// "1.5", for one, would no longer be outdated at 1.5.0.
TEST(SupportedSpaceVersion, IsOneFourZero) {
    EXPECT_EQ(KorvanSDK::SupportedSpaceVersion().ToString(), "1.4.0");
}

TEST(LoadSpace, RefusesAnUnsupportedSpaceAndCreatesNothing) {
    auto templates = std::make_shared<SpotTemplates>();
    templates->UnknownSpotTemplate = DrivenSpotTemplate<UnknownSpotResponse>();
    templates->BlocksSpotTemplate = DrivenSpotTemplate<BlocksSpotResponse>();
    SpaceHarness harness(templates);
    // Counted once the harness is up, so that objects it may have created don't look like
    // something the refused load left behind.
    const int roots = engine::SceneManager::GetActiveScene().RootCount();
    try {
        KorvanSDK::LoadSpace(Read(SpaceJson("2.0", "")));
        // Reached only if LoadSpace returns normally; it marks the failure and leaves the test.
        FAIL() << "an outdated space must be refused";
    } catch (const SpaceUnsupportedException& error) {
        EXPECT_EQ(error.Reason(), Reasons::OUTDATED);
    }
    // The refusal has to come before the space object is made, or an extra root would remain in
    // the scene.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().RootCount(), roots);

    // Without spots a supported space loads to a space object with no spots.
    auto space = KorvanSDK::LoadSpace(Read(SpaceJson("1.4", "")));
    EXPECT_EQ(space->GetGameObject().Name(), "KorvanSpace");
    EXPECT_EQ(space->GetSpaceModel()->Spots().Count(), 0);
    EXPECT_EQ(space->Uuid(), Guid::Parse("11111111-2222-3333-4444-555555555555"));
}
