// Image, augmented image and text spots built from their records through the SDK, their pictures
// downloaded from a loopback server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/tests/json/TestSerializers.h"
#include "core/tests/space/TestSpots.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/text/Text3D.h"
#include "sdk/BuiltInSpotTemplates.h"
#include "sdk/tests/SpaceHarness.h"
#include "spots/augmentedimage/AugmentedImageSpot.h"
#include "spots/image/ImageSpot.h"
#include "spots/text/TextSpot.h"

using namespace korvan;
using namespace korvan::testing;

namespace {

// Builds image, augmented image and text spots from JSON records and compares their views with the
// sizes, texts and pictures expected. Png makes pictures of a chosen size, which the fixture
// serves from a loopback server; pixel content plays no part in the checks. LoadAll turns the
// records into one space, loads it and steps frames until the spots have settled, returning them
// in record order. As then fetches the concrete model from a spot's own container, and the tests
// go from there to the view component.
std::string Png(int width, int height) {
    render::Texture2D image(width, height);
    const auto bytes = image.EncodeToPNG();
    return {bytes.begin(), bytes.end()};
}

class PictureAndTextSpotsTest : public ::testing::Test {
protected:
    PictureAndTextSpotsTest() {
        // The proportions matter below: wide is 2:1, tall is 1:2 and second is 64 pixels square,
        // so a width or a ratio tells which picture was used.
        server.On("GET", "/wide.png").Reply(200, Png(1024, 512), "image/png");
        server.On("GET", "/tall.png").Reply(200, Png(100, 200), "image/png");
        server.On("GET", "/second.png").Reply(200, Png(64, 64), "image/png");
        server.On("GET", "/missing.png").Reply(404);
    }

    // The spots of one space made of `records` (JSON objects), once they have all left Loading.
    std::vector<std::shared_ptr<ISpotModel>> LoadAll(const std::vector<nlohmann::json>& records) {
        std::vector<std::shared_ptr<SpotResponse>> spots;
        // Taken by value, because the guid is added to the copy and the caller's records stay as
        // they were.
        for (auto record : records) {
            record["guid"] = Guid::NewGuid().ToString();
            // Goes through JSON text, so the record is read by the serializer just as a downloaded
            // one would be.
            spots.push_back(CoreSerializer().Deserialize<std::shared_ptr<SpotResponse>>(record.dump()));
        }
        // Held in the fixture so that the space outlives this method.
        space = KorvanSDK::LoadSpace(Space(spots));
        EXPECT_TRUE(space->Load());
        auto model = space->GetSpaceModel();
        // None counts as unfinished too, since a spot may not have started yet. Any other state
        // ends the wait, including a failure, so the tests check for Loaded themselves.
        EXPECT_TRUE(harness.runtime.RunUntil([&] {
            for (const auto& spot : model->Spots())
                if (spot->LoadState().Value() == LoadStates::Loading || spot->LoadState().Value() == LoadStates::None)
                    return false;
            return true;
        }));
        return {model->Spots().begin(), model->Spots().end()};
    }

    template <typename T>
    static std::shared_ptr<T> As(const std::shared_ptr<ISpotModel>& spot) {
        // Resolves the model from the container that belongs to the spot's scene object, not by
        // casting the interface pointer.
        return SpaceHarness::ContainerOf(spot->SceneObject())->Resolve<T>();
    }
    static std::string LabelText(const engine::Ref<engine::GameObject>& object) {
        return object->GetComponent<text::Text3D>()->Text();
    }

    LoopbackServer server;
    SpaceHarness harness{BuiltInSpotTemplates()};
    engine::Ref<KorvanSpace> space;
};

TEST_F(PictureAndTextSpotsTest, ImageSpotsSizeTheirQuadFromTheRecordOrThePicture) {
    struct Case {
        const char* path;
        // A height of 0 means that it follows from the picture: 80 cm of a 1024 x 512 picture
        // gives 80 * 512 / 1024 = 40 cm. With both sizes given, as in the 50 x 30 row, the
        // picture's own 1:2 ratio is ignored.
        float width, height;  // the record, centimetres
        Vector3 quad;         // metres
        const char* scale;
        // False only for the picture that answers 404. That record also gets an empty header, so
        // the flag stands for the header's visibility as well.
        bool shown;
    };
    const Case cases[] = {
        {"/wide.png", 80, 0, {0.8f, 0.4f, 1}, "80x40cm", true},
        {"/wide.png", 0, 0, {0.8f, 0.4f, 1}, "80x40cm", true},  // no width: 80 cm
        {"/tall.png", 50, 30, {0.5f, 0.3f, 1}, "50x30cm", true},
        {"/missing.png", 80, 0, {0.8f, 0.0f, 1}, "80x45cm", false},
    };
    std::vector<nlohmann::json> records;
    for (const auto& c : cases)
        records.push_back({{"type", 0}, {"ImageUrl", server.Url(c.path)}, {"imageWidth", c.width},
                           {"imageHeight", c.height}, {"Header", c.shown ? "Title" : ""}, {"Caption", "Below"}});
    const auto spots = LoadAll(records);
    // Stops here on a mismatch, because the loop uses one index for both lists.
    ASSERT_EQ(spots.size(), std::size(cases));
    for (size_t i = 0; i < spots.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.path);
        auto image = As<ImageSpotModel>(spots[i]);
        // Holds for the 404 as well: a picture that cannot be fetched leaves the spot loaded with
        // its renderer off.
        EXPECT_EQ(image->LoadState().Value(), LoadStates::Loaded);
        auto view = image->SceneObject()->GetComponent<ImageSpotView>();
        EXPECT_EQ(view->ImageRenderer->Enabled(), c.shown);
        EXPECT_TRUE(Approximately(view->ImageRenderer->GetTransform().LocalScale(), c.quad)) << view->ImageRenderer->GetTransform().LocalScale().y;
        EXPECT_TRUE(Approximately(view->Bounds->LocalScale(), c.quad));
        // The caption hangs from the lower left corner of the quad, at (-0.4, -0.2) for 80 x 40
        // cm.
        EXPECT_TRUE(Approximately(view->Caption->GetTransform().LocalPosition(), Vector3(-c.quad.x / 2, -c.quad.y / 2, 0)));
        EXPECT_EQ(view->Header->ActiveSelf(), c.shown);
        EXPECT_EQ(LabelText(view->Caption), "Below");
        std::string scale;
        image->GetScaleString().Execute([&](std::string text) { scale = std::move(text); });
        EXPECT_EQ(scale, c.scale);
        if (c.shown) {
            EXPECT_EQ(view->ImageRenderer->GetMaterial()->GetMainTexture(), image->Texture().Value());
        }
    }
}

TEST_F(PictureAndTextSpotsTest, ImageScaleGesturesRoundToWholeCentimetresOfAtLeastOne) {
    const auto spots = LoadAll({{{"type", 0}, {"ImageUrl", server.Url("/wide.png")}, {"imageWidth", 80}},
                                {{"type", 0}, {"ImageUrl", "   "}, {"imageWidth", 80}, {"imageHeight", 60}}});
    auto free = As<ImageSpotModel>(spots[0]);
    auto fixed = As<ImageSpotModel>(spots[1]);
    Vector2 state;
    // The state is a Vector2 in centimetres, wrapped in std::any; its height of 0 means the record
    // sets none.
    free->GetScaleState().Execute([&](std::any value) { state = std::any_cast<Vector2>(value); });
    EXPECT_EQ(state, Vector2(80, 0));
    // 80 * 1.5 = 120, while the height stays 0 and goes on following the picture.
    free->UpdateScale().Execute({std::any(state), 1.5f});
    EXPECT_FLOAT_EQ(free->Response()->WidthInCm(), 120);
    EXPECT_FLOAT_EQ(free->Response()->HeightInCm, 0);
    // The quad follows the width and keeps the picture's proportions.
    auto view = free->SceneObject()->GetComponent<ImageSpotView>();
    EXPECT_TRUE(Approximately(view->ImageRenderer->GetTransform().LocalScale(), Vector3(1.2f, 0.6f, 1)));
    // The factor applies to the state passed in, not to the record's current 120 cm.
    free->UpdateScale().Execute({std::any(Vector2(81, 0)), 0.5f});  // 40.5 goes to the even 40
    EXPECT_FLOAT_EQ(free->Response()->WidthInCm(), 40);

    // A blank url loads at once and shows nothing.
    EXPECT_EQ(fixed->LoadState().Value(), LoadStates::Loaded);
    EXPECT_FALSE(fixed->Texture().Value());
    // 80 and 60 times 0.001 give 0.08 and 0.06, which round to 0 and are raised to the minimum of
    // 1 cm.
    fixed->UpdateScale().Execute({std::any(Vector2(80, 60)), 0.001f});
    EXPECT_FLOAT_EQ(fixed->Response()->WidthInCm(), 1);
    EXPECT_FLOAT_EQ(fixed->Response()->HeightInCm, 1);
    EXPECT_TRUE(server.Requests("GET", "   ").empty());
}

TEST_F(PictureAndTextSpotsTest, AReplacedPictureIsDestroyedAndTheLastGoesWithTheSpot) {
    const auto spots = LoadAll({{{"type", 0}, {"ImageUrl", server.Url("/wide.png")}}});
    auto image = As<ImageSpotModel>(spots[0]);
    // Keeping this pointer lets the test ask about the texture after the spot has let go of it.
    auto first = image->Texture().Value();
    ASSERT_TRUE(first);
    // Loaded with a picture: a Load does nothing.
    image->Load().Execute();
    EXPECT_EQ(image->Texture().Value(), first);
    // A loaded spot with a picture ignores Load, so the state is set back to None to make it fetch
    // the new url.
    image->LoadState().SetValue(LoadStates::None);
    image->Response()->ImageUrl = server.Url("/second.png");
    image->Load().Execute();
    // Checked before any frame is stepped: the old picture goes when the new load starts, not when
    // its replacement arrives.
    EXPECT_TRUE(first->IsDestroyed());
    ASSERT_TRUE(harness.runtime.RunUntil([&] { return image->IsLoaded().Value(); }));
    auto second = image->Texture().Value();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->Width(), 64);
    image->Dispose();
    harness.Tick(2);
    EXPECT_TRUE(second->IsDestroyed());
}

TEST_F(PictureAndTextSpotsTest, AugmentedImagesOfferTheirPictureAtItsPrintedSize) {
    const auto spots = LoadAll({
        {{"type", 14}, {"ImageUrl", server.Url("/tall.png")}, {"showImage", true}, {"orientation", 1},
         {"anchorProperties", {{"imageWidthInCm", 20}, {"isRequired", true}, {"spaceScale", 2.0}}}},
        {{"type", 14}, {"ImageUrl", ""}, {"showImage", false}, {"orientation", 0},
         {"buttonSpotsOn", {Guid::NewGuid().ToString()}}},
    });
    auto hung = As<AugmentedImageSpotModel>(spots[0]);
    auto lying = As<AugmentedImageSpotModel>(spots[1]);
    ASSERT_EQ(hung->LoadState().Value(), LoadStates::Loaded);
    ASSERT_TRUE(hung->Texture().Value());
    EXPECT_TRUE(hung->Texture().Value()->IsReadable());
    const auto reference = hung->ReferenceImage(nullptr);
    EXPECT_EQ(reference.Name, hung->Uuid().ToString());
    // 20 cm in the record becomes 0.2 m. The 100 x 200 picture doubles that for the height, hence
    // the 0.4 in the visual's scale.
    EXPECT_FLOAT_EQ(reference.PhysicalWidth, 0.2f);
    EXPECT_TRUE(reference.IsRequired);
    EXPECT_DOUBLE_EQ(reference.SpaceScale, 2.0);
    auto view = hung->SceneObject()->GetComponent<AugmentedImageSpotView>();
    const auto& visual = view->Visuals.front();
    EXPECT_TRUE(visual->ActiveSelf());
    EXPECT_TRUE(view->ImageRenderer->Enabled());
    EXPECT_TRUE(Approximately(visual->GetTransform().LocalScale(), Vector3(0.2f, 0.4f, 1)));  // 1:2 picture
    EXPECT_TRUE(Approximately(visual->GetTransform().LocalEulerAngles(), Vector3(0.0f)));
    EXPECT_FALSE(hung->HasTrackedAction().Value());

    // No url: the settings' default picture (none in this template), hidden, lying flat; a
    // show/hide button becomes the tracked action.
    EXPECT_EQ(lying->LoadState().Value(), LoadStates::Loaded);
    auto flat = lying->SceneObject()->GetComponent<AugmentedImageSpotView>()->Visuals.front();
    EXPECT_FALSE(flat->ActiveSelf());
    // Orientation 0 turns the visual 90 degrees about x; the first record's orientation 1 leaves
    // it unrotated.
    EXPECT_NEAR(flat->GetTransform().LocalEulerAngles().x, 90.0f, 1e-3f);
    EXPECT_TRUE(lying->HasTrackedAction().Value());
    EXPECT_TRUE(lying->Tracked().CanExecute().Value());
}

TEST_F(PictureAndTextSpotsTest, TextSpotsShowTheirHeaderAndBodyOrHideThem) {
    // The empty textBody makes the body fall back to textBlob.
    const auto spots = LoadAll({{{"type", 1}, {"header", "Hello"}, {"textBody", ""}, {"textBlob", "older body"}},
                                {{"type", 1}, {"header", ""}, {"textBody", "Body"}}});
    for (const auto& spot : spots) EXPECT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
    auto first = spots[0]->SceneObject()->GetComponent<TextSpotView>();
    auto second = spots[1]->SceneObject()->GetComponent<TextSpotView>();
    EXPECT_TRUE(first->Header->ActiveSelf());
    EXPECT_EQ(LabelText(first->Header), "Hello");
    EXPECT_EQ(LabelText(first->Body), "older body");
    // An empty header switches its object off instead of showing an empty label.
    EXPECT_FALSE(second->Header->ActiveSelf());
    EXPECT_TRUE(second->Body->ActiveSelf());
    EXPECT_EQ(LabelText(second->Body), "Body");
}

}  // namespace
