/*
 * Reads spot records from small JSON literals and checks what the resulting objects derive from
 * them: click actions, asset lists, bounds, sizes, colours and labels. The tests mostly go through
 * Spot, which deserializes a base pointer and casts it to the expected class, and then compare
 * getters with literal values. Several also serialize the object and parse the text again to see
 * which keys and values are written. Tests share nothing but the constant ids, so they can run in
 * any order.
 */
#include <gtest/gtest.h>

#include "core/data/AIAvatarSpotResponse.h"
#include "core/data/AssetBundleSpotResponse.h"
#include "core/data/AugmentedImageSpotResponse.h"
#include "core/data/GltfSpotResponse.h"
#include "core/data/HoloPresenterSpotResponse.h"
#include "core/data/ImagePortalSpotResponse.h"
#include "core/data/ImageSpotResponse.h"
#include "core/data/IsolateSpotActionResponse.h"
#include "core/data/LocalizationProvider.h"
#include "core/data/OBJModelSpotResponse.h"
#include "core/data/OpenUrlActionResponse.h"
#include "core/data/QuestionActionResponse.h"
#include "core/data/SpaceSwitchActionResponse.h"
#include "core/data/Text3DSpotResponse.h"
#include "core/data/TextSpotResponse.h"
#include "core/data/ToggleSpotsActionResponse.h"
#include "core/data/ToggleSpotsOverruleActionResponse.h"
#include "core/data/UnisolateSpotActionResponse.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/data/VideoPortalSpotResponse.h"
#include "core/data/VideoSpotResponse.h"
#include "core/tests/json/TestSerializers.h"

using namespace korvan;
using korvan::testing::AppSerializer;
using korvan::testing::CoreSerializer;
using nlohmann::json;

namespace {

// The two spot ids differ only in their last digit, so a swapped list or a changed order shows up
// as a mismatch.
const std::string kSpaceId = "7d1f3c9e-2b4a-4e6f-8c1d-0a2b3c4d5e6f";
const std::string kSpotA = "5f0c1e2a-7b3d-4c8e-9a10-00000000000a";
const std::string kSpotB = "5f0c1e2a-7b3d-4c8e-9a10-00000000000b";

// Reads through a base pointer, so the "type" in the JSON decides the class and R only states
// which class is expected. With the default R the cast accepts whatever spot class was made. A
// mismatch is reported with the JSON but does not stop the test: the caller gets null back and
// must not dereference it.
template <typename R = SpotResponse>
std::shared_ptr<R> Spot(const json& object) {
    auto spot = CoreSerializer().Deserialize<std::shared_ptr<SpotResponse>>(object.dump());
    auto typed = std::dynamic_pointer_cast<R>(spot);
    EXPECT_NE(typed, nullptr) << object;
    return typed;
}

// The answers share one id and text because the tests only depend on whether the list is empty.
// With 0 the "answers" key is still there as an empty array, which is a different input from a
// record without a question.
json QuestionWith(int answers) {
    json question = {{"id", "0b7e2d4c-1a3f-4b5d-8e6f-9a0b1c2d3e4f"}, {"answers", json::array()}};
    for (int i = 0; i < answers; ++i) question["answers"].push_back({{"id", kSpotA}, {"content", "answer"}});
    return question;
}

}  // namespace

// A filled link beats a space id, while an empty link or an empty space id is passed over for the
// next button. Types 2, 8 and 15 give no click action here even though their buttons are set, and
// only type 3 takes its action from a question.
TEST(SpotResponse, DerivesOneClickActionFromItsButtonsByPriority) {
    struct Case {
        const char* what;
        json spot;
        const std::type_info* action;  // none: no click action
        std::string url;
    };
    const Case cases[] = {
        {"a link without a colon", {{"type", 0}, {"buttonUrl", "  korvan.test/shop \t"}}, &typeid(OpenUrlActionResponse),
         "https://korvan.test/shop"},
        {"a link with a colon", {{"type", 0}, {"buttonUrl", " mailto:info@korvan.test "}}, &typeid(OpenUrlActionResponse),
         "mailto:info@korvan.test"},
        {"a link and a space", {{"type", 0}, {"buttonUrl", "https://a.test"}, {"buttonSpaceGuid", kSpaceId}},
         &typeid(OpenUrlActionResponse), "https://a.test"},
        {"an empty link and a space", {{"type", 1}, {"buttonUrl", ""}, {"buttonSpaceGuid", kSpaceId}},
         &typeid(SpaceSwitchActionResponse), ""},
        {"an empty space id and spots off",
         {{"type", 0}, {"buttonSpaceGuid", "00000000-0000-0000-0000-000000000000"}, {"buttonSpotsOff", {kSpotA}}},
         &typeid(ToggleSpotsActionResponse), ""},
        {"a space id as an empty string", {{"type", 0}, {"buttonSpaceGuid", ""}}, nullptr, ""},
        {"no buttons", {{"type", 0}}, nullptr, ""},
        {"a video with a link", {{"type", 2}, {"buttonUrl", "https://a.test"}}, nullptr, ""},
        {"a holo presenter with a link", {{"type", 8}, {"buttonUrl", "https://a.test"}}, nullptr, ""},
        {"a video portal with spots", {{"type", 15}, {"buttonSpotsOn", {kSpotA}}}, nullptr, ""},
        {"a question without answers and a link", {{"type", 3}, {"question", QuestionWith(0)}, {"buttonUrl", "https://a.test"}},
         nullptr, ""},
        {"a link and no question", {{"type", 3}, {"buttonUrl", "https://a.test"}}, nullptr, ""},
        {"a question with an answer", {{"type", 3}, {"question", QuestionWith(1)}}, &typeid(QuestionActionResponse), ""},
        {"an image with a question", {{"type", 0}, {"question", QuestionWith(1)}, {"buttonUrl", "a.test"}},
         &typeid(OpenUrlActionResponse), "https://a.test"},
    };
    for (const Case& c : cases) {
        const auto spot = Spot(c.spot);
        const auto& action = spot->ClickAction();
        // A null type in the table means that no action may exist, so the checks below, which
        // dereference the action, are skipped.
        if (c.action == nullptr) {
            EXPECT_EQ(action, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(action, nullptr) << c.what;
        // typeid compares the exact dynamic class, so a class derived from the expected one would
        // fail here where a dynamic cast would let it pass.
        EXPECT_EQ(typeid(*action), *c.action) << c.what;
        // The url column counts only for link actions; for the others this cast gives null and
        // their "" is not compared.
        if (auto open = std::dynamic_pointer_cast<OpenUrlActionResponse>(action)) {
            EXPECT_EQ(open->Url(), c.url) << c.what;
        }
    }
}

TEST(SpotResponse, KeepsTheCompletedLinkWhenWrittenAndGivesToggleListsAsTheyCame) {
    const auto spot = Spot(json{{"type", 0}, {"buttonUrl", " korvan.test "}, {"buttonSpotsOn", {kSpotA}},
                                {"buttonSpotsOff", {kSpotB, kSpotA}}});
    EXPECT_EQ(json::parse(CoreSerializer().Serialize(spot))["buttonUrl"], "https://korvan.test");
    // This record has no link, since a link would win over the toggle lists. The static_cast below
    // does no check of its own and relies on that.
    const auto toggle = Spot(json{{"type", 0}, {"buttonSpotsOn", {kSpotA}}, {"buttonSpotsOff", {kSpotB, kSpotA}}});
    const auto& action = static_cast<const ToggleSpotsActionResponse&>(*toggle->ClickAction());
    EXPECT_EQ(action.SpotsOn, std::vector<Guid>{Guid::Parse(kSpotA)});
    // The order B, A is kept, and A stays in this list although it is also in SpotsOn. The extra
    // parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(action.SpotsOff, (std::vector<Guid>{Guid::Parse(kSpotB), Guid::Parse(kSpotA)}));
}

// FinishedSpotsOn is given a spot under its own name in the JSON and must still be empty
// afterwards. The missing "answers" key reads as an empty list.
TEST(QuestionActionResponse, ReadsItsMembersButNeverTheFinishedSpots) {
    auto question = CoreSerializer().Deserialize<QuestionActionResponse>(
        R"({"id":"0b7e2d4c-1a3f-4b5d-8e6f-9a0b1c2d3e4f","allowMultipleAttempts":true,"randomizeAnswers":true,
            "FinishedSpotsOn":["5f0c1e2a-7b3d-4c8e-9a10-00000000000a"]})");
    EXPECT_TRUE(question.AllowRetries());
    EXPECT_TRUE(question.RandomizeAnswers());
    EXPECT_TRUE(question.Answers().empty());
    EXPECT_TRUE(question.FinishedSpotsOn.empty());
}

TEST(UnknownSpotResponse, KeepsTheBaseMembersOfAnUnknownTypeAndNothingOfAMissingOne) {
    // Type 99 stands for a type number this code has no class for. The base members and the
    // buttons are still read, so the spot keeps its place, its name and a working click action.
    const auto unknown = Spot<UnknownSpotResponse>(json{{"type", 99},
                                                        {"guid", kSpotA},
                                                        {"name", "future"},
                                                        {"position", {{"x", 1}, {"y", 2}, {"z", 3}}},
                                                        {"buttonSpotsOn", {kSpotB}}});
    EXPECT_EQ(unknown->Uuid, Guid::Parse(kSpotA));
    EXPECT_EQ(unknown->Name, "future");
    EXPECT_EQ(unknown->Position, Vector3(1, 2, 3));
    // The Type member holds -1 for an unknown spot, while the number that was read survives in
    // SpotType(). Code that needs the real 99 has to ask the method.
    EXPECT_EQ(unknown->Type, -1);
    EXPECT_EQ(unknown->SpotType(), 99);
    EXPECT_NE(std::dynamic_pointer_cast<ToggleSpotsActionResponse>(unknown->ClickAction()), nullptr);
    // The box is zero-sized at the origin and does not follow the position (1, 2, 3).
    EXPECT_EQ(unknown->GetBounds(), Bounds(Vector3(0.0f), Vector3(0.0f)));

    // Without a "type" not even the guid is taken over: the id stays empty and the scale keeps its
    // default of one on each axis.
    const auto untyped = Spot<UnknownSpotResponse>(json{{"guid", kSpotA}, {"name", "n"}});
    EXPECT_TRUE(untyped->Uuid.IsEmpty());
    EXPECT_EQ(untyped->Scale, Vector3(1.0f));
}

TEST(UnknownSpotResponse, WrittenBackReadsAsTheSameUnknownSpot) {
    for (const json& original : {json{{"name", "no type"}}, json{{"type", 99}, {"name", "future"}}}) {
        const auto first = Spot<UnknownSpotResponse>(original);
        // The pointer is turned into a base pointer before writing, which matches the type that
        // Spot reads back.
        const json written = json::parse(CoreSerializer().Serialize(std::shared_ptr<SpotResponse>(first)));
        // A record that came without a type must be written without one, and 99 must be written
        // again. Otherwise the -1 in the Type member could leak into the JSON and change what the
        // next read sees.
        EXPECT_EQ(written.contains("type"), original.contains("type")) << written;
        const auto again = Spot<UnknownSpotResponse>(written);
        ASSERT_NE(again, nullptr) << written;
        EXPECT_EQ(again->SpotType(), first->SpotType());
        EXPECT_EQ(again->Name, first->Name);
        EXPECT_EQ(again->Type, -1);
    }
}

// Heights are stored in centimetres and sizes are in metres: 180 becomes a cube of 1.8. An
// explicit size wins over the height, and with neither the cube is 0.35.
TEST(ModelSpotRecords, GltfSizeFollowsTheSizeThenTheHeightThenTheDefaultCube) {
    EXPECT_EQ(Spot<GltfSpotResponse>(json{{"type", 16}, {"model3DHeight", 180}})->Size(), Vector3(1.8f));
    EXPECT_FLOAT_EQ(Spot<GltfSpotResponse>(json{{"type", 16}, {"model3DHeight", 180}})->HeightInMeters(), 1.8f);
    EXPECT_EQ(Spot<GltfSpotResponse>(json{{"type", 16}})->Size(), Vector3(0.35f));
    EXPECT_EQ(Spot<GltfSpotResponse>(json{{"type", 16}, {"model3DHeight", 180}, {"size", {{"x", 1}, {"y", 2}, {"z", 3}}}})
                  ->Size(),
              Vector3(1, 2, 3));

    auto gltf = Spot<GltfSpotResponse>(json{{"type", 16}});
    // Setting 0.5 m changes the cube and is written back in centimetres, as 50.
    gltf->SetHeightInMeters(0.5f);
    EXPECT_EQ(gltf->Size(), Vector3(0.5f));
    EXPECT_EQ(json::parse(CoreSerializer().Serialize(gltf))["model3DHeight"], 50);
}

TEST(ModelSpotRecords, AssetsComeFromTheNewerKeyOrTheOlderOne) {
    std::vector<std::string> urls;
    std::vector<std::int64_t> sizes;
    // The empty "gltfUrl" counts as missing, so the address comes from "textBlob" and its size, 7,
    // from "textBlobSizeInBytes".
    auto gltf = Spot<GltfSpotResponse>(
        json{{"type", 16}, {"gltfUrl", ""}, {"textBlob", "https://cdn.test/old.glb"}, {"textBlobSizeInBytes", 7}});
    EXPECT_TRUE(gltf->GetExternalAssets(urls, sizes));
    EXPECT_EQ(urls, std::vector<std::string>{"https://cdn.test/old.glb"});
    EXPECT_EQ(sizes, std::vector<std::int64_t>{7});

    // The lists are emptied so that the last check sees only what the two following calls add.
    urls.clear();
    sizes.clear();
    EXPECT_FALSE(Spot<GltfSpotResponse>(json{{"type", 16}})->GetExternalAssets(urls, sizes));
    // The avatar reports success but adds no address, even with "textBlob" filled. A true result
    // therefore does not mean that the list has entries.
    EXPECT_TRUE(Spot<AIAvatarSpotResponse>(json{{"type", 20}, {"textBlob", "https://cdn.test/a.glb"}})
                    ->GetExternalAssets(urls, sizes));
    EXPECT_TRUE(urls.empty());
}

TEST(ModelSpotRecords, ObjListsMaterialsWithTheirTexturesOrElseTheOlderTexture) {
    const json files = json::array({{{"name", "t.png"}, {"url", "https://cdn.test/t.png"}, {"sizeInBytes", 3}}});
    // The second material has an empty address and no size; it must be left out of the result and
    // not add an empty entry.
    const json mtls = json::array({{{"name", "m.mtl"}, {"url", "https://cdn.test/m.mtl"}, {"sizeInBytes", 2}},
                                   {{"name", "blank.mtl"}, {"url", ""}}});
    struct Case {
        const char* what;
        json spot;
        std::vector<std::string> urls;
        std::vector<std::int64_t> sizes;
    };
    // In the first case there are no materials, so the textures are ignored and the older image is
    // listed, and the model size is 20 from "objSizeInBytes", not 10. In the second the materials
    // bring their textures along and the older image is dropped: model 10, material 2, texture 3.
    // Without a model nothing is listed, although a texture is given.
    const Case cases[] = {
        {"textures without materials",
         {{"objUrl", "https://cdn.test/a.obj"}, {"objTextures", files}, {"imageUrl", "https://cdn.test/old.png"},
          {"imageSizeInBytes", 4}, {"textBlobSizeInBytes", 10}, {"objSizeInBytes", 20}},
         {"https://cdn.test/a.obj", "https://cdn.test/old.png"},
         {20, 4}},
        {"materials and textures",
         {{"textBlob", "https://cdn.test/a.obj"}, {"objMtls", mtls}, {"objTextures", files}, {"imageUrl", "https://cdn.test/old.png"},
          {"textBlobSizeInBytes", 10}},
         {"https://cdn.test/a.obj", "https://cdn.test/m.mtl", "https://cdn.test/t.png"},
         {10, 2, 3}},
        {"no model", {{"objTextures", files}}, {}, {}},
    };
    for (const Case& c : cases) {
        json spot = c.spot;
        spot["type"] = 7;
        std::vector<std::string> urls;
        std::vector<std::int64_t> sizes;
        // The return value has to agree with the table: true exactly when addresses are expected.
        EXPECT_EQ(Spot<OBJModelSpotResponse>(spot)->GetExternalAssets(urls, sizes), !c.urls.empty()) << c.what;
        EXPECT_EQ(urls, c.urls) << c.what;
        EXPECT_EQ(sizes, c.sizes) << c.what;
    }
    auto obj = Spot<OBJModelSpotResponse>(json{{"type", 7}});
    // The three different edges become one cube with edge 0.6, so the proportions passed in are
    // not kept. The cube is written as a height of 60 cm.
    obj->SetSize(Vector3(0.2f, 0.6f, 0.4f));
    EXPECT_EQ(obj->Size(), Vector3(0.6f));
    EXPECT_EQ(json::parse(CoreSerializer().Serialize(obj))["model3DHeight"], 60);
}

// A box of height 2 runs from 0 to 2 above the position and is not centred on it. With a scale of
// 2 its top rises to 4 for types 16 and 7, while for type 9 it stays at 2.
TEST(ModelSpotRecords, ModelBoxesStandOnThePositionAndOnlyGltfAndObjScale) {
    const json size = {{"x", 1}, {"y", 2}, {"z", 1}};
    const json doubled = {{"x", 2}, {"y", 2}, {"z", 2}};
    EXPECT_FLOAT_EQ(Spot(json{{"type", 16}, {"size", size}})->GetBounds().Max().y, 2);
    EXPECT_FLOAT_EQ(Spot(json{{"type", 16}, {"size", size}})->GetBounds().Min().y, 0);
    EXPECT_FLOAT_EQ(Spot(json{{"type", 16}, {"size", size}, {"scale", doubled}})->GetBounds().Max().y, 4);
    EXPECT_FLOAT_EQ(Spot(json{{"type", 7}, {"size", size}, {"scale", doubled}})->GetBounds().Max().y, 4);
    EXPECT_FLOAT_EQ(Spot(json{{"type", 9}, {"size", size}, {"scale", doubled}})->GetBounds().Max().y, 2);
    EXPECT_EQ(Spot(json{{"type", 9}})->GetBounds().Size(), Vector3(0.35f));
}

TEST(AssetBundleSpotResponse, ChoosesThePackageOfThePlatformAndNoneForOthers) {
    using engine::RuntimePlatform;
    // Each package has its own address and size, so a mix-up between platforms cannot pass
    // unnoticed. The WebGL keys differ in their capitals: "webglPackage" but
    // "webGlPackageSizeInBytes".
    const auto bundle = Spot<AssetBundleSpotResponse>(json{{"type", 9},
                                                           {"androidPackage", "https://cdn.test/a"},
                                                           {"iosPackage", "https://cdn.test/i"},
                                                           {"webglPackage", "https://cdn.test/w"},
                                                           {"standalonePackage", "https://cdn.test/s"},
                                                           {"wsaPackage", "https://cdn.test/x"},
                                                           {"androidPackageSizeInBytes", 1},
                                                           {"iosPackageSizeInBytes", 2},
                                                           {"webGlPackageSizeInBytes", 3},
                                                           {"standalonePackageSizeInBytes", 4},
                                                           {"wsaPackageSizeInBytes", 5}});
    struct Case {
        RuntimePlatform platform;
        const char* url;
        std::int64_t size;
    };
    // The Windows and Linux players and the three editors share the standalone package. The Mac
    // player does not: like Other it gets an empty address and size 0.
    const Case cases[] = {
        {RuntimePlatform::Android, "https://cdn.test/a", 1},       {RuntimePlatform::IPhonePlayer, "https://cdn.test/i", 2},
        {RuntimePlatform::WebGLPlayer, "https://cdn.test/w", 3},   {RuntimePlatform::MacEditor, "https://cdn.test/s", 4},
        {RuntimePlatform::WindowsEditor, "https://cdn.test/s", 4}, {RuntimePlatform::WindowsPlayer, "https://cdn.test/s", 4},
        {RuntimePlatform::LinuxEditor, "https://cdn.test/s", 4},   {RuntimePlatform::LinuxPlayer, "https://cdn.test/s", 4},
        {RuntimePlatform::WindowsStoreArm, "https://cdn.test/x", 5}, {RuntimePlatform::MacPlayer, "", 0},
        {RuntimePlatform::Other, "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bundle->BundleUrl(c.platform), c.url) << engine::ToString(c.platform);
        EXPECT_EQ(bundle->BundleSizeInBytes(c.platform), c.size) << engine::ToString(c.platform);
        std::vector<std::string> urls;
        std::vector<std::int64_t> sizes;
        // An empty address in the table means no package, and then both validation and asset
        // listing must return false.
        const bool has = *c.url != '\0';
        EXPECT_EQ(bundle->ValidateAssetsFor(c.platform), has) << engine::ToString(c.platform);
        EXPECT_EQ(bundle->GetExternalAssetsFor(c.platform, urls, sizes), has) << engine::ToString(c.platform);
    }
    // This build runs as the Linux player.
    EXPECT_TRUE(bundle->ValidateAssets());

    // A package for one platform never stands in for another: Android finds nothing here, and
    // neither does the running platform that ValidateAssets() asks about. The failed listing must
    // leave the address list untouched.
    const auto iosOnly = Spot<AssetBundleSpotResponse>(json{{"type", 9}, {"iosPackage", "https://cdn.test/i"}});
    std::vector<std::string> urls;
    std::vector<std::int64_t> sizes;
    EXPECT_FALSE(iosOnly->ValidateAssetsFor(RuntimePlatform::Android));
    EXPECT_FALSE(iosOnly->GetExternalAssetsFor(RuntimePlatform::Android, urls, sizes));
    EXPECT_FALSE(iosOnly->ValidateAssets());
    EXPECT_TRUE(urls.empty());
}

TEST(MediaSpotRecords, FlatBoxesUseTheWidthAndAnUnsetHeightOf0_5625TimesIt) {
    // Without a width an image is 80 cm wide, so its height is 0.8 * 0.5625 = 0.45 m. The video
    // below follows the same rule: 160 cm gives 1.6 by 0.9.
    const auto image = Spot<ImageSpotResponse>(json{{"type", 0}});
    EXPECT_EQ(image->WidthInCm(), 80);
    EXPECT_FLOAT_EQ(image->GetBounds().Size().x, 0.8f);
    EXPECT_FLOAT_EQ(image->GetBounds().Size().y, 0.45f);
    const auto video = Spot<VideoSpotResponse>(json{{"type", 2}, {"videoWidth", 160}});
    EXPECT_FLOAT_EQ(video->GetBounds().Size().x, 1.6f);
    EXPECT_FLOAT_EQ(video->GetBounds().Size().y, 0.9f);
    // The presenter stands on its position like the models: from y = 1 up to 1 + 1.8 = 2.8.
    const auto holo = Spot(json{{"type", 8}, {"holoLength", 180}, {"position", {{"x", 0}, {"y", 1}, {"z", 0}}}});
    EXPECT_FLOAT_EQ(holo->GetBounds().Min().y, 1);
    EXPECT_FLOAT_EQ(holo->GetBounds().Max().y, 2.8f);
}

TEST(MediaSpotRecords, HoloPresenterKeyColourAndPercentages) {
    const Color defaultKey(34 / 255.0f, 150 / 255.0f, 76 / 255.0f, 255.0f);
    EXPECT_EQ(Spot<HoloPresenterSpotResponse>(json{{"type", 8}})->ChromaColor(), defaultKey);
    // A colour without an alpha part reads as opaque, whereas the all-zero colour on the next line
    // is replaced by the default key.
    EXPECT_EQ(Spot<HoloPresenterSpotResponse>(json{{"type", 8}, {"holoBgColor", "#00FF00"}})->ChromaColor(), Color(0, 1, 0, 1));
    EXPECT_EQ(Spot<HoloPresenterSpotResponse>(json{{"type", 8}, {"holoBgColor", "#00000000"}})->ChromaColor(), defaultKey);
    // The percentage is returned as a fraction, 5 as 0.05.
    EXPECT_FLOAT_EQ(Spot<HoloPresenterSpotResponse>(json{{"type", 8}, {"holoHeadPct", 5}})->HeadPercentage(), 0.05f);
    EXPECT_EQ(Spot<HoloPresenterSpotResponse>(json{{"type", 8}, {"textBlob", "https://cdn.test/old.mp4"}})->VideoUrl(),
              "https://cdn.test/old.mp4");
}

TEST(MediaSpotRecords, ImagePortalTakesItsOlderSizeTextOnlyWithoutWidthAndHeight) {
    struct Case {
        json spot;
        float width;
        float height;
    };
    // The older text holds the height first: "200;100" is 100 wide and 200 high. It needs exactly
    // two parts, so "200" and "1;2;3" leave the defaults of 90 by 180, but in "200;x" the readable
    // height still counts. As soon as "imageWidth" is present the text is ignored entirely, which
    // is why the height is 180 and not 200. A negative width falls back to 90.
    const Case cases[] = {
        {{{"imageSub", "200;100"}}, 100, 200},
        {{{"imageSub", "200"}}, 90, 180},
        {{{"imageSub", "200;x"}}, 90, 200},
        {{{"imageSub", "1;2;3"}}, 90, 180},
        {{{"imageSub", "200;100"}, {"imageWidth", 120}}, 120, 180},
        {{{"imageWidth", -5}}, 90, 180},
    };
    for (const Case& c : cases) {
        json spot = c.spot;
        spot["type"] = 4;
        const auto portal = Spot<ImagePortalSpotResponse>(spot);
        EXPECT_EQ(portal->Width(), c.width) << spot;
        EXPECT_EQ(portal->Height(), c.height) << spot;
        // The older key is not written back, not even when the size came from it.
        EXPECT_FALSE(json::parse(CoreSerializer().Serialize(portal)).contains("imageSub")) << spot;
    }
    // A height of 0 is treated as unset, like a negative width, and gives 180.
    const auto video = Spot<VideoPortalSpotResponse>(json{{"type", 15}, {"imageHeight", 0}});
    EXPECT_EQ(video->Width(), 90);
    EXPECT_EQ(video->Height(), 180);
}

TEST(MediaSpotRecords, PortalsListTheirDoorActionsOnlyWithADoor) {
    // No "usePortal" is given, so a portal has a door unless the record says otherwise.
    const auto portal = Spot<ImagePortalSpotResponse>(json{{"type", 4}, {"guid", kSpotA}, {"buttonSpotsOn", {kSpotB}}});
    std::vector<std::shared_ptr<ActionResponse>> actions;
    EXPECT_TRUE(portal->GetActions(actions));
    // This must stop the test, because the lines below index into the list. The order is the
    // toggle from the buttons, then isolate, then unisolate, the last two carrying the portal's
    // own id.
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(typeid(*actions[0]), typeid(ToggleSpotsActionResponse));
    EXPECT_EQ(std::dynamic_pointer_cast<IsolateSpotActionResponse>(actions[1])->Uuid, Guid::Parse(kSpotA));
    EXPECT_EQ(std::dynamic_pointer_cast<UnisolateSpotActionResponse>(actions[2])->Uuid, Guid::Parse(kSpotA));
    EXPECT_NE(portal->EnterAction(), portal->EnterAction());  // a new one each time

    const auto doorless = Spot<VideoPortalSpotResponse>(json{{"type", 15}, {"usePortal", false}});
    actions.clear();
    EXPECT_FALSE(doorless->GetActions(actions));
    EXPECT_EQ(doorless->EnterAction(), nullptr);
}

// The tracked action is the overruling kind of toggle and takes over both spot lists unchanged.
TEST(MediaSpotRecords, ATrackedPictureOverrulesTheSpotsOfItsToggle) {
    const auto marker = Spot<AugmentedImageSpotResponse>(
        json{{"type", 14}, {"buttonSpotsOn", {kSpotA}}, {"buttonSpotsOff", {kSpotB}}, {"orientation", 2}});
    EXPECT_EQ(marker->Orientation(), AugmentedImageOrientation::Floor);
    const auto* tracked = dynamic_cast<const ToggleSpotsOverruleActionResponse*>(marker->TrackedAction().get());
    ASSERT_NE(tracked, nullptr);
    EXPECT_EQ(tracked->SpotsOn, std::vector<Guid>{Guid::Parse(kSpotA)});
    EXPECT_EQ(tracked->SpotsOff, std::vector<Guid>{Guid::Parse(kSpotB)});
    std::vector<std::shared_ptr<ActionResponse>> actions;
    EXPECT_TRUE(marker->GetActions(actions));
    EXPECT_EQ(actions.size(), 2u);

    // With a link the spot lists are passed over, so there is no tracked action, even though
    // "buttonSpotsOn" is filled.
    EXPECT_EQ(Spot<AugmentedImageSpotResponse>(json{{"type", 14}, {"buttonUrl", "https://a.test"}, {"buttonSpotsOn", {kSpotA}}})
                  ->TrackedAction(),
              nullptr);
}

TEST(TextSpotRecords, BodyPrefersTheTextBodyEvenWhenBlank) {
    struct Case {
        json spot;
        const char* body;
    };
    // Only an empty or missing "textBody" falls back to the blob. A single space counts as text
    // and is returned as it is.
    const Case cases[] = {{{{"textBody", ""}, {"textBlob", "blob"}}, "blob"},
                          {{{"textBody", "body"}, {"textBlob", "blob"}}, "body"},
                          {{{"textBody", " "}, {"textBlob", "blob"}}, " "},
                          {{{"textBlob", "blob"}}, "blob"}};
    for (const Case& c : cases) {
        json spot = c.spot;
        spot["type"] = 1;
        EXPECT_EQ(Spot<TextSpotResponse>(spot)->Body(), c.body) << spot;
    }
}

TEST(TextSpotRecords, Text3DPropertiesKeepTheirDefaultsAndWriteBackNested) {
    const auto plain = Spot<Text3DSpotResponse>(json{{"type", 18}});
    EXPECT_EQ(plain->HeightInCm(), 100);
    EXPECT_EQ(plain->DepthInCm(), 10);
    EXPECT_EQ(plain->Color(), Color::White());
    EXPECT_EQ(plain->Alignment(), Text3DSpotResponse::Alignments::Left);
    EXPECT_EQ(plain->Text(), "");
    std::vector<std::string> urls;
    std::vector<std::int64_t> sizes;
    // Having no external assets does not make the spot invalid; the two methods answer different
    // questions.
    EXPECT_FALSE(plain->GetExternalAssets(urls, sizes));
    EXPECT_TRUE(plain->ValidateAssets());

    // Members missing from a given "text3D" object keep their defaults, such as the depth of 10.
    // An unreadable colour does not: it becomes Clear, not the White of a record without a colour.
    auto partial = Spot<Text3DSpotResponse>(json{{"type", 18}, {"text3D", {{"text", "Hi"}, {"color", "nonsense"}}}});
    EXPECT_EQ(partial->Text(), "Hi");
    EXPECT_EQ(partial->DepthInCm(), 10);
    EXPECT_EQ(partial->Color(), Color::Clear());
    partial->SetHeightInCm(12.5f);
    // The properties go back under "text3D" with the alignment as a number, and the unreadable
    // colour is replaced by "#00000000" for good. Comparing parsed JSON makes the order of the
    // keys irrelevant.
    EXPECT_EQ(json::parse(CoreSerializer().Serialize(partial))["text3D"],
              json::parse(R"({"text":"Hi","heightInCm":12.5,"depthInCm":10.0,"color":"#00000000","alignment":0})"));
}

TEST(LocalizationProvider, LabelsSizesInCentimetres) {
    const LocalizationProvider labels;
    // Metres are turned into whole centimetres by rounding, not by cutting off: 35.4 gives 35 and
    // 35.5 gives 36.
    EXPECT_EQ(labels.GetGltfScaleString(0.354f), "35cm");
    EXPECT_EQ(labels.GetGltfScaleString(0.355f), "36cm");
    auto obj = Spot<OBJModelSpotResponse>(json{{"type", 7}, {"size", {{"x", 0.2}, {"y", 0.2}, {"z", 0.2}}}});
    EXPECT_EQ(labels.GetObjScaleString(*obj), "20cm");
    EXPECT_EQ(labels.GetHoloPresentorScaleString(*Spot<HoloPresenterSpotResponse>(json{{"type", 8}, {"holoLength", 180}})),
              "180cm");
    auto text = Spot<Text3DSpotResponse>(json{{"type", 18}});
    // Text heights are already in centimetres and keep at most one decimal, without a trailing
    // ".0". 12.25 is exact in binary, so "12.3cm" shows that halves round up and not to the even
    // digit; 0.04 rounds to "0cm".
    const std::pair<float, const char*> heights[] = {{12.5f, "12.5cm"}, {12, "12cm"}, {12.25f, "12.3cm"}, {0.04f, "0cm"}};
    for (const auto& [height, label] : heights) {
        text->SetHeightInCm(height);
        EXPECT_EQ(labels.GetScaleString(*text), label) << height;
    }
}
