// 3D text spots through the SDK: fonts downloaded from a loopback server, letters built at the
// record's size, depth and alignment, the text and colour in the synchronised state.

#include <filesystem>
#include <fstream>
#include <iterator>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/extensions/StringExtensions.h"
#include "core/json/ColorJsonConverter.h"
#include "core/json/JsonDotNetSerializer.h"
#include "core/spots/SpotStatesJsonConverter.h"
#include "core/tests/json/TestSerializers.h"
#include "core/tests/space/TestSpots.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/text/FontOutline.h"
#include "sdk/BuiltInSpotTemplates.h"
#include "sdk/tests/SpaceHarness.h"
#include "spots/text3d/Text3DSpot.h"

using namespace korvan;
using namespace korvan::testing;
using ::testing::HasSubstr;

namespace {

// The fonts are read from the machine the tests run on; where they aren't installed, SetUp skips
// the tests.
const std::filesystem::path kFonts = "/usr/share/fonts/truetype/dejavu";

// Opened as binary so that no newline translation alters the font's bytes. A file that can't be
// opened gives an empty string, not an error, which is why SetUp checks that both exist first.
std::string FileText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class Text3DSpotTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(kFonts / "DejaVuSans.ttf") || !std::filesystem::exists(kFonts / "DejaVuSerif.ttf"))
            GTEST_SKIP() << "no DejaVu fonts";
        // The first two routes share the file name Sans.ttf but serve different fonts, so a lookup
        // by name alone would mix them up. The third succeeds as a request and fails only when its
        // bytes are read as a font.
        server.On("GET", "/a/Sans.ttf").Reply(200, FileText(kFonts / "DejaVuSans.ttf"), "font/ttf");
        server.On("GET", "/b/Sans.ttf").Reply(200, FileText(kFonts / "DejaVuSerif.ttf"), "font/ttf");
        server.On("GET", "/junk.ttf").Reply(200, "not a font", "font/ttf");
    }
    // The font table is static and outlasts a test. Clearing it keeps a font from being found by a
    // later test that should download its own.
    void TearDown() override { text::FontTable::Clear(); }

    // The two lists run in parallel: fonts[i] is the font url for properties[i] and is read
    // unchecked, so there must be at least as many fonts as property sets. The models come back in
    // the order of the space's spots, which the tests take to be the order of the records.
    std::vector<std::shared_ptr<Text3DSpotModel>> LoadAll(const std::vector<nlohmann::json>& properties,
                                                          const std::vector<std::string>& fonts) {
        std::vector<std::shared_ptr<SpotResponse>> records;
        for (size_t i = 0; i < properties.size(); ++i) {
            // Wraps the text properties into a full record with a fresh guid and sends it through
            // dump and Deserialize, so fields a test leaves out are handled as in a real record.
            const nlohmann::json record = {{"type", 18}, {"guid", Guid::NewGuid().ToString()}, {"autoShow", true},
                                           {"textBlob", fonts[i]}, {"text3D", properties[i]}};
            records.push_back(CoreSerializer().Deserialize<std::shared_ptr<SpotResponse>>(record.dump()));
        }
        space = KorvanSDK::LoadSpace(Space(records));
        space->SetViewState(KorvanSpace::ViewStates::Final);
        EXPECT_TRUE(space->Load());
        std::vector<std::shared_ptr<Text3DSpotModel>> spots;
        for (const auto& spot : space->GetSpaceModel()->Spots())
            spots.push_back(SpaceHarness::ContainerOf(spot->SceneObject())->Resolve<Text3DSpotModel>());
        // Waits until each spot has left both None and Loading. None has to count as unfinished,
        // or the wait could end before a load has begun. Failed counts as finished, so callers
        // check the state themselves.
        EXPECT_TRUE(harness.runtime.RunUntil([&] {
            for (const auto& spot : spots)
                if (spot->LoadState().Value() == LoadStates::Loading || spot->LoadState().Value() == LoadStates::None)
                    return false;
            return true;
        }));
        // The renderers reach a spot's list one frame after its letters are built.
        harness.Tick();
        return spots;
    }
    // Takes the first Text3D under the spot's object, so there has to be at least one.
    static engine::Ref<text::Text3D> LettersOf(const Text3DSpotModel& spot) {
        return spot.SceneObject()->GetComponentsInChildren<text::Text3D>(true).front();
    }
    // Needs a built mesh. Check that the spot is Loaded first, since after a failed load the mesh
    // may be null.
    static Bounds BoundsOf(const Text3DSpotModel& spot) {
        return LettersOf(spot)->BuiltMesh()->GetBounds();
    }

    LoopbackServer server;
    SpaceHarness harness{BuiltInSpotTemplates()};
    engine::Ref<KorvanSpace> space;
};

TEST_F(Text3DSpotTest, LettersFollowTheRecordsHeightDepthAndAlignment) {
    const auto spots = LoadAll({{{"text", "Hello"}, {"heightInCm", 10}, {"depthInCm", 2}, {"alignment", 0}},
                                {{"text", "Hello"}, {"heightInCm", 20}, {"depthInCm", 5}, {"alignment", 1}},
                                {{"text", "Hello"}, {"heightInCm", 10}, {"depthInCm", -3}, {"alignment", 2}}},
                               {server.Url("/a/Sans.ttf"), server.Url("/a/Sans.ttf"), server.Url("/a/Sans.ttf")});
    // Stops here if a font didn't load, before BoundsOf dereferences a mesh that may not exist.
    for (const auto& spot : spots) ASSERT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
    const Bounds left = BoundsOf(*spots[0]), centred = BoundsOf(*spots[1]), right = BoundsOf(*spots[2]);
    // Record sizes are in centimetres and mesh sizes in metres: a depth of 2 becomes 0.02.
    EXPECT_NEAR(left.Size().z, 0.02f, 1e-5f);
    // Alignment 0 starts the text at x = 0, alignment 1 centres it there and alignment 2 ends it
    // there. The centimetre of slack allows for the space around the outer letters.
    EXPECT_GT(left.Min().x, -0.01f);
    EXPECT_NEAR(left.Size().y, 0.073f, 0.01f);  // cap height of 10 cm letters
    // The second record is 20 cm high against 10 cm, so the same word comes out twice as wide;
    // alignment moves the text but doesn't change its width.
    EXPECT_NEAR(centred.Size().x, 2 * left.Size().x, 1e-4f);
    EXPECT_NEAR(centred.Size().z, 0.05f, 1e-5f);
    EXPECT_NEAR(centred.center.x, 0.0f, 0.01f);
    EXPECT_LT(right.Max().x, 0.01f);
    EXPECT_NEAR(right.Size().z, 0.0f, 1e-6f);  // a negative depth is none
    // The space's spots share one request and one font entry for the one url.
    EXPECT_EQ(server.Requests("GET", "/a/Sans.ttf").size(), 1u);
    // The key is the whole url, not the file name.
    EXPECT_TRUE(text::FontTable::Contains(server.Url("/a/Sans.ttf")));
    // The renderers reached the spot's list a frame after the build.
    ASSERT_TRUE(spots[0]->Renderers().Value());
    EXPECT_EQ(spots[0]->Renderers().Value()->size(), 1u);
}

TEST_F(Text3DSpotTest, TwoFontsWithOneFileNameKeepTheirOwnEntries) {
    const auto spots = LoadAll({{{"text", "Hello"}, {"heightInCm", 10}}, {{"text", "Hello"}, {"heightInCm", 10}}},
                               {server.Url("/a/Sans.ttf"), server.Url("/b/Sans.ttf")});
    ASSERT_EQ(spots[0]->LoadState().Value(), LoadStates::Loaded);
    ASSERT_EQ(spots[1]->LoadState().Value(), LoadStates::Loaded);
    // The font names have to differ as well, though both urls end in Sans.ttf.
    EXPECT_NE(LettersOf(*spots[0])->FontName(), LettersOf(*spots[1])->FontName());
    EXPECT_NE(text::FontTable::Find(server.Url("/a/Sans.ttf")), text::FontTable::Find(server.Url("/b/Sans.ttf")));
    // The serif letters are wider than the sans ones.
    EXPECT_GT(BoundsOf(*spots[1]).Size().x, BoundsOf(*spots[0]).Size().x * 1.02f);
}

TEST_F(Text3DSpotTest, UnreadableFontBytesFailWithTheFontsName) {
    // Two ways to fail: the first url answers with bytes that are no font, the second has no route
    // on the server.
    const auto spots = LoadAll({{{"text", "Hello"}}, {{"text", "Hello"}}},
                               {server.Url("/junk.ttf?v=1"), server.Url("/missing/Sans.ttf")});
    // An ASSERT, because rethrowing an empty exception_ptr is undefined behaviour.
    ASSERT_EQ(spots[0]->LoadState().Value(), LoadStates::Failed);
    try {
        std::rethrow_exception(spots[0]->LoadError().Value());
    } catch (const std::exception& error) {
        // The name is all that follows the url's last slash, query included.
        EXPECT_STREQ(error.what(), "Failed to create font: junk.ttf?v=1");
    }
    EXPECT_EQ(spots[1]->LoadState().Value(), LoadStates::Failed);  // a 404 gives no bytes
    // A failed spot shows nothing: its letters are disabled, and their mesh is either missing or
    // without vertices.
    EXPECT_FALSE(LettersOf(*spots[0])->Enabled());
    EXPECT_TRUE(LettersOf(*spots[0])->BuiltMesh() == nullptr || LettersOf(*spots[0])->BuiltMesh()->Vertices().empty());
}

TEST_F(Text3DSpotTest, ArabicIsReshapedOnLoadAndScriptTextsAreShownAsGiven) {
    const std::string arabic = "مرحبا";
    const auto spots = LoadAll({{{"text", arabic}, {"heightInCm", 10}}}, {server.Url("/a/Sans.ttf")});
    auto spot = spots[0];
    ASSERT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
    const std::string shaped = StringExtensions::ToRTLFixedString(arabic);
    // Guards the next check. If reshaping left the text as it was, comparing with the shaped form
    // would prove nothing.
    ASSERT_NE(shaped, arabic);
    EXPECT_EQ(LettersOf(*spot)->Text(), shaped);
    EXPECT_GT(BoundsOf(*spot).Size().x, 0.1f);
    // Goes by way of "Hi" so that the second assignment is a real change; setting a value equal to
    // the current one is not announced.
    spot->Text().SetValue("Hi");
    spot->Text().SetValue(arabic);
    // Reshaping belongs to loading the record. Text set afterwards reaches the letters unchanged,
    // so a script that wants the shaped form has to supply it.
    EXPECT_EQ(LettersOf(*spot)->Text(), arabic);
}

TEST_F(Text3DSpotTest, TextAndColourChangesAreTheStateAndResetClearsThem) {
    const auto spots = LoadAll({{{"text", "Hello"}, {"heightInCm", 10}, {"depthInCm", 2}}}, {server.Url("/a/Sans.ttf")});
    auto spot = spots[0];
    int changes = 0;
    auto subscription = spot->StateChanged().Subscribe([&](const rx::Unit&) { ++changes; });
    spot->Text().SetValue("Hello");
    EXPECT_EQ(changes, 0);  // the record's own text
    spot->Text().SetValue("Bye");
    spot->Color().SetValue(Color(1, 0, 0, 1));
    // One change for the text and one for the colour.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(LettersOf(*spot)->Materials().front()->GetMainColor(), Color(1, 0, 0, 1));

    // The converter needs the registered type to turn the JSON back into a Text3DSpotState;
    // without it the cast below could not succeed.
    auto types = std::make_shared<SpotStateTypes>();
    RegisterText3DSpotStates(*types);
    const JsonDotNetSerializer serializer(std::vector<std::shared_ptr<IJsonConverter>>{
        std::make_shared<SpotStatesJsonConverter>(types), std::make_shared<ColorJsonConverter>()});
    auto result = std::make_shared<SpotStateResult>();
    spot->GetState().Execute(result);
    // The trip through JSON also yields a state object separate from the spot's, so the Reset
    // below can't alter what is applied again at the end.
    const std::string json = serializer.Serialize(result->Value());
    EXPECT_THAT(json, HasSubstr("\"text\":\"Bye\""));
    auto received = std::dynamic_pointer_cast<Text3DSpotState>(serializer.Deserialize<std::shared_ptr<SpotStateBase>>(json));
    ASSERT_TRUE(received);
    EXPECT_EQ(received->Type, 18);

    // Returns to the record's text. The state then has neither text nor colour, because it holds
    // only what differs from the record.
    spot->Reset().Execute();
    EXPECT_EQ(spot->Text().Value(), "Hello");
    spot->GetState().Execute(result);
    auto cleared = std::dynamic_pointer_cast<Text3DSpotState>(result->Value());
    EXPECT_FALSE(cleared->Text);
    EXPECT_FALSE(cleared->Color);

    // Applying the received state brings back both values, and the letters have the new text
    // without a tick.
    spot->SetState().Execute(SpotSetStateArgs{received, SetStateOptions{}});
    EXPECT_EQ(spot->Text().Value(), "Bye");
    EXPECT_EQ(spot->Color().Value(), Color(1, 0, 0, 1));
    EXPECT_EQ(LettersOf(*spot)->Text(), "Bye");
    subscription->Dispose();
}

TEST_F(Text3DSpotTest, ScalingSetsHeightAndDepthAndRebuildsAFrameLater) {
    const auto spots = LoadAll({{{"text", "Hello"}, {"heightInCm", 12.34}, {"depthInCm", 2}}}, {server.Url("/a/Sans.ttf")});
    auto spot = spots[0];
    std::string scale;
    spot->GetScaleString().Execute([&](std::string text) { scale = std::move(text); });
    // The height of 12.34 is shown with one decimal.
    EXPECT_EQ(scale, "12.3cm");
    // The new size is the state's height and depth times the factor: 10 and 2 at 0.5 give 5 and 1.
    // The record's own height of 12.34 plays no part, so repeated updates from one state don't add
    // up.
    spot->UpdateScale().Execute({std::any(Text3DScaleState{10, 2}), 0.5f});
    EXPECT_FLOAT_EQ(spot->Response()->HeightInCm(), 5);
    EXPECT_FLOAT_EQ(spot->Response()->DepthInCm(), 1);
    // The record has already changed, but the mesh still has its old depth of 2 cm. The rebuild
    // comes with the ticks below, after which it is 1 cm.
    EXPECT_NEAR(BoundsOf(*spot).Size().z, 0.02f, 1e-5f);
    harness.Tick(2);
    EXPECT_NEAR(BoundsOf(*spot).Size().z, 0.01f, 1e-5f);
    // A factor of zero shows the limits: the height stops at 0.1 cm, while the depth may go down
    // to nothing.
    spot->UpdateScale().Execute({std::any(Text3DScaleState{10, 2}), 0.0f});
    EXPECT_FLOAT_EQ(spot->Response()->HeightInCm(), 0.1f);
    EXPECT_FLOAT_EQ(spot->Response()->DepthInCm(), 0);
}

}  // namespace
