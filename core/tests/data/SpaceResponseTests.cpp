/*
 * Checks how space JSON becomes records, how it is written back, and when a stored space still
 * counts as current. The lobby tests read one fixture file holding many spot types and look at the
 * classes, click actions and round trip of its spots. The tests after them use short JSON texts
 * made in place for versions and update times. The last ones edit copies of a two-spot space and
 * pass the resulting records to the up-to-date comparer, directly and through a hashed set.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <typeindex>
#include <unordered_set>

#include <fmt/format.h>

#include "platform/testing/SourceDir.h"
#include "core/data/AIAvatarSpotResponse.h"
#include "core/data/AssetBundleSpotResponse.h"
#include "core/data/AudioSpotResponse.h"
#include "core/data/AugmentedImageSpotResponse.h"
#include "core/data/BlocksSpotResponse.h"
#include "core/data/GltfSpotResponse.h"
#include "core/data/HoloPresenterSpotResponse.h"
#include "core/data/ImagePortalSpotResponse.h"
#include "core/data/ImageSpotResponse.h"
#include "core/data/OBJModelSpotResponse.h"
#include "core/data/OpenUrlActionResponse.h"
#include "core/data/QuestionActionResponse.h"
#include "core/data/ParticlesSpotResponse.h"
#include "core/data/SpaceResponse.h"
#include "core/data/SpaceSwitchActionResponse.h"
#include "core/data/Text3DSpotResponse.h"
#include "core/data/TextSpotResponse.h"
#include "core/data/ToggleSpotsActionResponse.h"
#include "core/data/ToggleSpotsOverruleActionResponse.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/data/VideoPortalSpotResponse.h"
#include "core/data/VideoSpotResponse.h"
#include "core/tests/json/TestSerializers.h"

using namespace korvan;
using namespace std::chrono_literals;
using korvan::testing::AppSerializer;
using korvan::testing::CoreSerializer;
using nlohmann::json;

namespace {

// A file that cannot be opened fails the test by name but does not stop it: ASSERT needs a
// function returning void, so an empty text is returned.
std::string ReadFixture(const std::string& name) {
    std::ifstream file(korvan::testing::SourceDir() + "/testdata/spaces/" + name);
    EXPECT_TRUE(file) << name;
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The number fills the last group as twelve hexadecimal digits, so spot 10 ends in 00000000000a
// and spot 22 in 000000000016. Ids in the fixture file have to follow the same pattern.
Guid SpotId(int n) { return Guid::Parse(fmt::format("5f0c1e2a-7b3d-4c8e-9a10-{:012x}", n)); }

// The pointer belongs to the space and is valid only as long as it. The tests dereference the
// result directly, so they must ask only for spots that survive reading.
const SpotResponse* FindSpot(const SpaceResponse& space, int n) {
    for (const auto& spot : space.Spots) {
        if (spot->Uuid == SpotId(n)) return spot.get();
    }
    return nullptr;
}

template <typename Action>
bool ClickIs(const SpotResponse& spot) {
    // Compares the exact dynamic class, so an action derived from Action would not count. The null
    // test comes first because typeid of a dereferenced null pointer throws.
    return spot.ClickAction() && typeid(*spot.ClickAction()) == typeid(Action);
}

}  // namespace

class LobbyFixture : public ::testing::Test {
protected:
    // Must stay declared above the record, which is parsed from it: members are initialised in
    // declaration order.
    std::string text = ReadFixture("lobby-all-spot-types.json");
    SpaceResponse space = AppSerializer().Deserialize<SpaceResponse>(text);
};

TEST_F(LobbyFixture, EverySpotReadsIntoTheRecordOfItsTypeWithoutTheDisabledOnes) {
    EXPECT_EQ(space.Uuid, Guid::Parse("3a9c5e7f-1b2d-4f6a-8c0e-2d4f6a8c0e1b"));
    EXPECT_EQ(space.Title, "Lobby");
    EXPECT_EQ(space.Version(), Version(2, 1));
    EXPECT_EQ(space.TotalSizeInBytes, 45678901);
    EXPECT_EQ(space.LastUpdated, std::chrono::sys_days(std::chrono::year(2024) / 5 / 1) + 10h);

    // Spots 16, 18, 20 (types 19, 21, 128) and 21 ("enabled": false) are gone; the rest keep their order.
    const std::vector<std::pair<int, std::type_index>> expected = {
        {1, typeid(ImageSpotResponse)},           {2, typeid(TextSpotResponse)},
        {3, typeid(VideoSpotResponse)},           {4, typeid(ImageSpotResponse)},
        {5, typeid(ImagePortalSpotResponse)},     {6, typeid(OBJModelSpotResponse)},
        {7, typeid(HoloPresenterSpotResponse)},   {8, typeid(AssetBundleSpotResponse)},
        {9, typeid(AudioSpotResponse)},           {10, typeid(ImageSpotResponse)},
        {11, typeid(AugmentedImageSpotResponse)}, {12, typeid(VideoPortalSpotResponse)},
        {13, typeid(GltfSpotResponse)},           {14, typeid(BlocksSpotResponse)},
        {15, typeid(Text3DSpotResponse)},         {17, typeid(AIAvatarSpotResponse)},
        {19, typeid(ParticlesSpotResponse)},      {22, typeid(UnknownSpotResponse)},
    };
    // Stops the test on a different count, since the loop indexes both lists with the same number.
    // The file numbers its spots 1 to 22, and without the four dropped ones 18 remain.
    ASSERT_EQ(space.Spots.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(space.Spots[i]->Uuid, SpotId(expected[i].first)) << i;
        EXPECT_EQ(std::type_index(typeid(*space.Spots[i])), expected[i].second) << i;
    }
}

TEST_F(LobbyFixture, SpotsDeriveTheirClickActionsFromTheirButtons) {
    // Spots 1 and 4 are both images yet give different actions, so the action follows from the
    // data of the spot and not from its class alone.
    EXPECT_TRUE(ClickIs<OpenUrlActionResponse>(*FindSpot(space, 1)));
    EXPECT_TRUE(ClickIs<SpaceSwitchActionResponse>(*FindSpot(space, 2)));
    EXPECT_EQ(FindSpot(space, 3)->ClickAction(), nullptr);  // a video never has one
    EXPECT_TRUE(ClickIs<QuestionActionResponse>(*FindSpot(space, 4)));
    EXPECT_TRUE(ClickIs<ToggleSpotsActionResponse>(*FindSpot(space, 9)));
    EXPECT_TRUE(ClickIs<OpenUrlActionResponse>(*FindSpot(space, 22)));  // an unknown spot too
    EXPECT_EQ(FindSpot(space, 13)->ClickAction(), nullptr);

    const auto& question = *FindSpot(space, 4)->question();
    EXPECT_EQ(question.FinishedSpotsOn, std::vector<Guid>{SpotId(10)});
    EXPECT_EQ(question.FinishedSpotsOff, std::vector<Guid>{SpotId(11)});
    EXPECT_TRUE(question.AllowRetries());
    // Asserted because the next check reads the first answer, which an empty list would not have.
    ASSERT_EQ(question.Answers().size(), 2u);
    EXPECT_TRUE(question.Answers()[0].IsCorrect());

    // The static_cast is unchecked here and in the casts below. The spot numbers must keep
    // matching the classes listed in the test above, or the wrong class would be read.
    const auto& marker = static_cast<const AugmentedImageSpotResponse&>(*FindSpot(space, 11));
    ASSERT_NE(marker.TrackedAction(), nullptr);
    EXPECT_EQ(typeid(*marker.TrackedAction()), typeid(ToggleSpotsOverruleActionResponse));
    EXPECT_EQ(marker.Orientation(), AugmentedImageOrientation::Wall);
    EXPECT_TRUE(marker.IsRequired());

    const auto& sign = static_cast<const Text3DSpotResponse&>(*FindSpot(space, 15));
    // Colour channels run from 0 to 1, so a byte value of 128 is expected as 128 / 255, about
    // 0.502.
    EXPECT_EQ(sign.Color(), Color(1, 128 / 255.0f, 0, 1));
    EXPECT_EQ(sign.Alignment(), Text3DSpotResponse::Alignments::Center);
    EXPECT_EQ(static_cast<const HoloPresenterSpotResponse&>(*FindSpot(space, 7)).ChromaColor(), Color(0, 1, 0, 1));
    EXPECT_EQ(static_cast<const TextSpotResponse&>(*FindSpot(space, 2)).Body(), "Mon-Fri 9-17");
}

TEST_F(LobbyFixture, WritesBackTheSameJsonLessTheDisabledSpots) {
    json expected = json::parse(text);
    auto& spots = expected["spotData"];
    json kept = json::array();
    for (const json& spot : spots) {
        const int type = spot["type"];
        // Repeats by hand the rule by which reading drops spots: those not enabled and those of
        // the three types 19, 21 and 128. The others are kept in file order.
        if (spot["enabled"].get<bool>() && type != 19 && type != 21 && type != 128) kept.push_back(spot);
    }
    // This is a reference into the expected document, so the assignment replaces the array there.
    // It has to precede the next line, where the last element must be the unknown spot, number 22.
    spots = kept;
    spots.back()["Type"] = -1;  // the unknown spot's own member, -1 when read from JSON

    // Both sides are parsed before comparing, so key order and spacing do not matter, only members
    // and values.
    EXPECT_EQ(json::parse(AppSerializer().Serialize(space)), expected);
    // Without the vector converter the text differs in form only.
    EXPECT_EQ(json::parse(CoreSerializer().Serialize(CoreSerializer().Deserialize<SpaceResponse>(text))), expected);
}

TEST(SpaceResponse, VersionReadsTwoToFourPartsAndFallsBackToZero) {
    struct Case {
        const char* json;
        Version expected;
    };
    // An unreadable version must not fail the whole space. A single part such as "3" is treated
    // like "abc" or a missing member, and all three give 0.0.0.
    const Case cases[] = {{R"({"version":"2.1"})", Version(2, 1)},
                          {R"({"version":"1.2.3.4"})", Version(1, 2, 3, 4)},
                          {R"({"version":"abc"})", Version(0, 0, 0)},
                          {R"({"version":"3"})", Version(0, 0, 0)},
                          {R"({})", Version(0, 0, 0)}};
    for (const Case& c : cases) EXPECT_EQ(CoreSerializer().Deserialize<SpaceResponse>(c.json).Version(), c.expected) << c.json;
}

TEST(SpaceResponse, UpdateLastUpdatedTakesTheNewerCopysTimes) {
    const auto text = [](const char* spaceTime, const char* aTime, const char* bTime) {
        // Doubled braces are how fmt writes a literal brace; the single pairs take the times and
        // the two spot ids.
        return fmt::format(R"({{"lastUpdated":"{}","spotData":[{{"type":1,"guid":"{}","lastUpdated":"{}"}},)"
                           R"({{"type":1,"guid":"{}","lastUpdated":"{}"}}]}})",
                           spaceTime, SpotId(1).ToString(), aTime, SpotId(2).ToString(), bTime);
    };
    SpaceResponse current = CoreSerializer().Deserialize<SpaceResponse>(
        text("2024-01-01T00:00:00Z", "2024-01-01T00:00:00Z", "2024-01-01T00:00:00Z"));
    // The three times differ from each other, so a time copied to the wrong record would be
    // noticed.
    SpaceResponse saved = CoreSerializer().Deserialize<SpaceResponse>(
        text("2024-02-01T00:00:00Z", "2024-02-02T00:00:00Z", "2024-02-03T00:00:00Z"));
    saved.Spots.pop_back();  // spot 2 has no match: it keeps its time
    current.UpdateLastUpdated(saved);
    EXPECT_EQ(current.LastUpdated, saved.LastUpdated);
    EXPECT_EQ(current.Spots[0]->LastUpdated, saved.Spots[0]->LastUpdated);
    // Serialising gives a quoted JSON string, hence the quotes inside the raw literal.
    EXPECT_EQ(CoreSerializer().Serialize(current.Spots[1]->LastUpdated), R"("2024-01-01T00:00:00Z")");

    const auto now = std::chrono::sys_days(std::chrono::year(2025) / 1 / 1);
    // The flag decides whether the spots get the time too: with false the first spot keeps the
    // time copied above, with true the second one also moves to the new time.
    current.UpdateLastUpdated(now, false);
    EXPECT_NE(current.Spots[0]->LastUpdated, now);
    current.UpdateLastUpdated(now, true);
    EXPECT_EQ(current.Spots[1]->LastUpdated, now);
}

namespace {

// A small space: an image and a glTF model, each with a downloaded file.
json SmallSpace() {
    // Parsed anew on each call, so a test can edit its copy without affecting another.
    return json::parse(fmt::format(
        R"({{"id":"3a9c5e7f-1b2d-4f6a-8c0e-2d4f6a8c0e1b","lastUpdated":"2024-05-01T10:00:00Z","spotData":[
            {{"type":0,"guid":"{}","lastUpdated":"2024-04-01T00:00:00Z","ImageUrl":"https://cdn.test/a.png?sig=1","ImageSizeInBytes":10}},
            {{"type":16,"guid":"{}","lastUpdated":"2024-04-01T00:00:00Z","gltfUrl":"https://cdn.test/b.glb","textBlobSizeInBytes":20}}]}})",
        SpotId(1).ToString(), SpotId(2).ToString()));
}

std::shared_ptr<const SpaceResponse> Read(const json& space) {
    // Goes through text and the serializer, so an edited document is read in the same way as any
    // other space JSON.
    return std::make_shared<SpaceResponse>(CoreSerializer().Deserialize<SpaceResponse>(space.dump()));
}

}  // namespace

TEST(SpaceResponseUpToDateComparer, DecidesWhetherAStoredCopyIsStillUpToDate) {
    // One edit to a fresh copy of the small space and whether the stored, unedited copy still
    // counts as current afterwards; the change text names the case when it fails.
    struct Case {
        const char* change;
        std::function<void(json&)> edit;
        bool equal;
    };
    // What counts is asset paths and sizes, the set of spots and the times: a.png with sig=2
    // instead of sig=1 is still current, while a size of 21 instead of 20 is not. Names and the
    // order of spots are ignored.
    const Case cases[] = {
        {"nothing", [](json&) {}, true},
        {"an asset URL's query only", [](json& s) { s["spotData"][0]["ImageUrl"] = "https://cdn.test/a.png?sig=2"; }, true},
        {"an asset URL's path", [](json& s) { s["spotData"][0]["ImageUrl"] = "https://cdn.test/c.png?sig=1"; }, false},
        {"an asset size", [](json& s) { s["spotData"][1]["textBlobSizeInBytes"] = 21; }, false},
        {"a spot removed", [](json& s) { s["spotData"].erase(1); }, false},
        {"a spot added",
         [](json& s) { s["spotData"].push_back({{"type", 1}, {"guid", SpotId(3).ToString()}}); }, false},
        {"the space a second later", [](json& s) { s["lastUpdated"] = "2024-05-01T10:00:01Z"; }, false},
        {"the space a second earlier", [](json& s) { s["lastUpdated"] = "2024-05-01T09:59:59Z"; }, true},
        {"a spot later", [](json& s) { s["spotData"][1]["lastUpdated"] = "2024-04-02T00:00:00Z"; }, false},
        {"an asset gone", [](json& s) { s["spotData"][0]["ImageUrl"] = ""; }, false},
        {"the spots' order", [](json& s) { std::swap(s["spotData"][0], s["spotData"][1]); }, true},
        {"a name", [](json& s) { s["spotData"][0]["name"] = "renamed"; }, true},
    };
    const auto& comparer = SpaceResponse::UpToDateComparer::Default;
    const auto old = Read(SmallSpace());
    for (const Case& c : cases) {
        json fresh = SmallSpace();
        c.edit(fresh);
        const auto freshRecord = Read(fresh);
        // The stored copy must come first, as the comparison is not symmetric: a fresh space one
        // second later makes it outdated, one second earlier does not.
        EXPECT_EQ(comparer.Equals(old, freshRecord), c.equal) << c.change;
        if (c.equal) {
            // Hashed containers need equal records to have equal hashes, so this covers the URL
            // query, order and earlier-time cases too. Unequal records may share a hash and are
            // not checked.
            EXPECT_EQ(comparer.GetHashCode(old), comparer.GetHashCode(freshRecord)) << c.change;
        }
    }
    EXPECT_TRUE(comparer.Equals(nullptr, nullptr));
    EXPECT_FALSE(comparer.Equals(old, nullptr));
    EXPECT_FALSE(comparer.Equals(nullptr, old));
}

TEST(SpaceResponseUpToDateComparer, KeysAHashedSetByValue) {
    // The comparer serves as both hash and equality. Each record read is a new object, so the
    // default for shared pointers, which compares addresses, would never find a stored copy.
    std::unordered_set<std::shared_ptr<const SpaceResponse>, SpaceResponse::UpToDateComparer,
                       SpaceResponse::UpToDateComparer>
        stored;
    stored.insert(Read(SmallSpace()));
    json sameAssets = SmallSpace();
    sameAssets["spotData"][0]["ImageUrl"] = "https://cdn.test/a.png?sig=other";
    // Found although the query differs, while a size of 11 instead of 10 below is not. The times
    // are left alone in both lookups, so the direction-dependent time rule plays no part.
    EXPECT_EQ(stored.count(Read(sameAssets)), 1u);
    json otherSize = SmallSpace();
    otherSize["spotData"][0]["ImageSizeInBytes"] = 11;
    EXPECT_EQ(stored.count(Read(otherSize)), 0u);
}
