// Image and video portals in a whole space through the SDK: door sizes from the records, the
// panorama on the bubble, walking through the door hides the rest of the space, stencil values,
// the scale commands, and the video portal's playback, sound and synchronised state.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include <fmt/format.h>

#include "core/data/ImageSpotResponse.h"
#include "core/json/JsonDotNetSerializer.h"
#include "core/spots/SpotStatesJsonConverter.h"
#include "core/tests/space/TestSpots.h"
#include "platform/media/tests/VideoTestClip.h"
#include "platform/testing/LoopbackServer.h"
#include "sdk/BuiltInSpotTemplates.h"
#include "sdk/tests/SpaceHarness.h"
#include "spots/portal/ImagePortalSpot.h"
#include "spots/portal/VideoPortalSpot.h"

using namespace korvan;
using namespace korvan::testing;
using namespace korvan::media::testing;

namespace {

// Opens image and video portals in complete spaces and walks a camera through their doors.
// ImagePortal and VideoPortal produce records from JSON, Open loads them as a space, and Loaded
// steps frames until a spot has finished loading. Walk moves the player's camera one small step
// per frame, which is how the tests make a portal notice that it was entered or left. The tests
// then look at the door, the two bubbles, the other spots and the video player. The spaces stay
// open until the fixture goes, so several can exist side by side.
std::string Png(int width, int height) {
    render::Texture2D image(width, height);
    const auto bytes = image.EncodeToPNG();
    return {bytes.begin(), bytes.end()};
}

class PortalSpotTest : public ::testing::Test {
protected:
    PortalSpotTest() : harness(BuiltInSpotTemplates()) {
        server.On("GET", "/pano.png").Reply(200, Png(64, 32), "image/png");
        server.On("GET", "/other.png").Reply(200, Png(32, 16), "image/png");
        server.On("GET", "/missing.png").Reply(404);
    }

    std::shared_ptr<SpotResponse> Read(const std::string& json) {
        return harness.Project().Resolve<IJsonSerializer>()->Deserialize<std::shared_ptr<SpotResponse>>(json);
    }
    // `fields` is pasted straight after the last property, so it must be empty or begin with a
    // comma.
    std::shared_ptr<SpotResponse> ImagePortal(const std::string& fields) {
        return Read(fmt::format(R"({{"type": 4, "guid": "{}", "autoShow": true{}}})", Guid::NewGuid().ToString(), fields));
    }
    // States pass between spots of the same uuid, in different spaces.
    std::shared_ptr<SpotResponse> VideoPortal(const std::string& clip, bool door) {
        return Read(fmt::format(R"({{"type": 15, "guid": "{}", "autoShow": true, "imageUrl": "{}", "usePortal": {}}})",
                                videoUuid.ToString(), clip, door));
    }
    std::shared_ptr<SpaceModel> Open(std::vector<std::shared_ptr<SpotResponse>> records) {
        auto space = KorvanSDK::LoadSpace(korvan::testing::Space(std::move(records)));
        // Keeps the space alive after only its model has been returned.
        spaces.push_back(space);
        space->SetViewState(KorvanSpace::ViewStates::Final);
        space->Load();
        harness.Tick();
        return space->GetSpaceModel();
    }
    template <typename TModel>
    std::shared_ptr<TModel> OpenOne(std::shared_ptr<SpotResponse> record) {
        auto spot = std::dynamic_pointer_cast<TModel>(Open({std::move(record)})->Spots()[0]);
        EXPECT_TRUE(spot);
        return spot;
    }
    bool Until(const std::function<bool()>& condition) { return harness.runtime.RunUntil(condition); }
    // Waits only for Loading to end, then asks for Loaded, so a failed load returns false and does
    // not run into the time limit. Open has already stepped a frame by the time this is called.
    bool Loaded(const ISpotModel& spot) {
        return Until([&] { return spot.LoadState().Value() != LoadStates::Loading; }) &&
               spot.LoadState().Value() == LoadStates::Loaded;
    }

    // Moves the player's camera from z = `fromZ` to `toZ` in steps of 5 cm, a frame each, at the
    // door's middle height and `x` to the side, looking along `look`.
    void Walk(float x, float fromZ, float toZ, const Vector3& look = Vector3(0, 0, 1)) {
        auto camera = harness.Project().Resolve<IPlayerCamera>()->transform();
        ASSERT_TRUE(camera);
        // From -1 to 1 this gives about 40 steps. The two ends must lie at least one step apart,
        // because the count is a divisor below.
        const int steps = static_cast<int>(std::abs(toZ - fromZ) / 0.05f);
        // Running up to and including `steps` puts the camera exactly on both ends.
        for (int i = 0; i <= steps; ++i) {
            const float z = fromZ + (toZ - fromZ) * static_cast<float>(i) / static_cast<float>(steps);
            // 0.9 m is half the default door height of 180 cm.
            camera->SetPosition(Vector3(x, 0.9f, z));
            // The target is relative to the camera, so `look` is a pure direction and the view
            // does not swing as the camera moves.
            camera->LookAt(camera->Position() + look);
            // A frame for each position lets the portal see the crossing between two neighbouring
            // points and not as one jump.
            harness.Tick();
        }
    }

    LoopbackServer server;
    SpaceHarness harness;
    TempFolder folder;
    // One uuid for all video portals of a test, so that a state taken from one can be applied to
    // another.
    Guid videoUuid = Guid::NewGuid();
    std::vector<engine::Ref<KorvanSpace>> spaces;
};

TEST_F(PortalSpotTest, TheDoorIsSizedFromTheRecordAndStandsOnTheOrigin) {
    struct Case {
        std::string fields;
        float width, height;
        std::string text;
    };
    // The rows cover explicit sizes, zeros that fall back to 90 x 180 cm, and imageSub, whose
    // "200;100" is read as height before width.
    for (const Case& c : std::vector<Case>{
             {R"(, "imageWidth": 120, "imageHeight": 240)", 1.2f, 2.4f, "120x240cm"},
             {R"(, "imageWidth": 0, "imageHeight": 0)", 0.9f, 1.8f, "90x180cm"},
             {R"(, "imageSub": "200;100")", 1.0f, 2.0f, "100x200cm"},
         }) {
        auto spot = OpenOne<ImagePortalSpotModel>(ImagePortal(c.fields));
        auto view = spot->SceneObject()->GetComponent<ImagePortalSpotView>();
        const auto& door = view->Portal->GetTransform();
        EXPECT_EQ(door.LocalScale(), Vector3(c.width, c.height, 1)) << c.fields;
        // The door quad is centred on its own position, so lifting it by half its height puts the
        // lower edge on the origin: 1.2 m for a 2.4 m door.
        EXPECT_EQ(door.LocalPosition(), Vector3(0, c.height / 2, 0)) << c.fields;
        EXPECT_EQ(view->DoorCentre->LocalPosition(), Vector3(0, c.height / 2, 0)) << c.fields;
        EXPECT_EQ(view->PreviewBounds->LocalScale(), Vector3(c.width, c.height, 1)) << c.fields;
        std::string text;
        spot->GetScaleString().Execute([&](std::string value) { text = std::move(value); });
        EXPECT_EQ(text, c.text);
    }
}

TEST_F(PortalSpotTest, AnImagePortalPutsItsPanoramaOnTheBubbleAndDestroysTheOneItReplaces) {
    auto spot = OpenOne<ImagePortalSpotModel>(ImagePortal(fmt::format(R"(, "bubbleUrl": "{}")", server.Url("/pano.png"))));
    ASSERT_TRUE(Loaded(*spot));
    auto texture = spot->Texture().Value();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 64);
    auto view = spot->SceneObject()->GetComponent<ImagePortalSpotView>();
    EXPECT_EQ(view->Bubble->GetMaterial()->GetMainTexture(), texture);
    EXPECT_EQ(view->MaskedBubble->GetMaterial()->GetMainTexture(), texture);
    // The door and the masked bubble must carry the same stencil value, or the panorama would not
    // be limited to the door's area.
    EXPECT_EQ(view->MaskedBubble->GetMaterial()->GetInt("_Stencil"), spot->StencilId().Value());
    EXPECT_EQ(view->Portal->GetMaterial()->GetInt("_Stencil"), spot->StencilId().Value());
    // Outside the door: the panorama shows only through it.
    EXPECT_FALSE(view->Bubble->Enabled());
    EXPECT_TRUE(view->MaskedBubble->Enabled());
    EXPECT_TRUE(view->PortalBack->ActiveSelf());
    EXPECT_FALSE(view->PortalExit->ActiveSelf());

    // The state is already Loaded and a picture is there, so the same texture has to remain.
    spot->Load().Execute();
    EXPECT_EQ(spot->Texture().Value(), texture) << "a loaded portal with a picture loads nothing again";
    auto replacement = std::make_shared<render::Texture2D>(2, 2);
    // Setting the property by hand is enough to trigger the clean-up; no load is involved.
    spot->Texture().SetValue(replacement);
    EXPECT_TRUE(texture->IsDestroyed()) << "a replaced panorama is destroyed";

    // A picture that is not there (or a server that does not answer) is no picture: an empty portal.
    auto missing = OpenOne<ImagePortalSpotModel>(ImagePortal(fmt::format(R"(, "bubbleUrl": "{}")", server.Url("/missing.png"))));
    // A 404 still ends in Loaded, only without a texture.
    ASSERT_TRUE(Loaded(*missing));
    EXPECT_FALSE(missing->Texture().Value());

    // The blank url has nothing to fetch, yet the progress must reach 1 so that anything waiting
    // on it can finish.
    auto empty = OpenOne<ImagePortalSpotModel>(ImagePortal(R"(, "bubbleUrl": "  ")"));
    ASSERT_TRUE(Loaded(*empty));
    EXPECT_FALSE(empty->Texture().Value());
    EXPECT_EQ(empty->LoadProgress().Value(), 1.0f);
}

TEST_F(PortalSpotTest, WalkingThroughTheDoorHidesTheRestOfTheSpaceUntilOneWalksBackOut) {
    auto other = Spot<ImageSpotResponse>("Statue");
    // A second spot in the same space, there to show what entering the portal does to its
    // neighbours.
    auto space = Open({ImagePortal(""), other});
    auto portal = std::dynamic_pointer_cast<ImagePortalSpotModel>(space->Spots()[0]);
    auto statue = space->Spots()[1];
    ASSERT_TRUE(Loaded(*portal));
    auto view = portal->SceneObject()->GetComponent<ImagePortalSpotView>();

    // The default door is 90 cm wide and so reaches 45 cm to either side; 60 cm misses it.
    Walk(0.6f, -1, 1);  // through the plane 60 cm beside the door's centre
    EXPECT_FALSE(portal->Entered().Value());
    // The path is right but the camera faces away from its direction of travel, which must not
    // count as entering.
    Walk(0, -1, 1, Vector3(0, 0, -1));  // through the door, looking back
    EXPECT_FALSE(portal->Entered().Value());

    Walk(0, -1, 1);
    ASSERT_TRUE(portal->Entered().Value());
    // Muting is what takes the statue out of the scene: it becomes inactive, while the portal
    // itself stays unmuted.
    EXPECT_TRUE(statue->IsMuted().Value());
    EXPECT_FALSE(statue->IsActive().Value());
    EXPECT_FALSE(portal->IsMuted().Value());
    EXPECT_TRUE(view->Bubble->Enabled());
    EXPECT_FALSE(view->MaskedBubble->Enabled());
    EXPECT_TRUE(view->PortalExit->ActiveSelf());

    // Leaving is less strict than entering: at x = 3 the camera is far from the door, and crossing
    // its plane is enough.
    Walk(3, 1, -1);  // back through the plane anywhere
    EXPECT_FALSE(portal->Entered().Value());
    EXPECT_FALSE(statue->IsMuted().Value());

    // Hiding the portal while inside leaves it.
    Walk(0, -1, 1);
    ASSERT_TRUE(portal->Entered().Value());
    // The portal reacts in the next frame, and the statue has to come back with it.
    portal->IsActiveSelf().SetValue(false);
    harness.Tick();
    EXPECT_FALSE(portal->Entered().Value());
    EXPECT_FALSE(statue->IsMuted().Value());

    // A moved door is where one has to walk through.
    portal->IsActiveSelf().SetValue(true);
    // The door now stands at x = 5, so the walk along x = 0 misses it by 5 m.
    portal->SceneObject()->GetTransform().SetPosition(Vector3(5, 0, 0));
    harness.Tick();
    Walk(0, -1, 1);
    EXPECT_FALSE(portal->Entered().Value());
    Walk(5, -1, 1);
    EXPECT_TRUE(portal->Entered().Value());
    // Goes back out, so that the last walk starts with the portal not entered.
    Walk(5, 1, -1);

    // A door scaled to nothing cannot be walked through.
    portal->SceneObject()->GetTransform().SetLocalScale(Vector3(0.0f));
    harness.Tick();
    Walk(5, -1, 1);
    EXPECT_FALSE(portal->Entered().Value());
}

TEST_F(PortalSpotTest, StencilValuesAreReusedAndScaleCommandsAnswerOnlyWithADoor) {
    // A separate pool, so these numbers do not depend on portals opened elsewhere. Values start at
    // 11, and a returned one is given out before a new one: after 12 comes back, the next two are
    // 12 and 14.
    StencilIdPool pool;
    EXPECT_EQ(pool.Spawn(), 11);
    EXPECT_EQ(pool.Spawn(), 12);
    EXPECT_EQ(pool.Spawn(), 13);
    pool.Despawn(12);
    EXPECT_EQ(pool.Spawn(), 12);
    EXPECT_EQ(pool.Spawn(), 14);

    auto first = OpenOne<ImagePortalSpotModel>(ImagePortal(""));
    auto second = OpenOne<ImagePortalSpotModel>(ImagePortal(R"(, "usePortal": false)"));
    // Two portals opened one after the other get neighbouring values, even though the second has
    // no door.
    EXPECT_EQ(second->StencilId().Value(), first->StencilId().Value() + 1) << "one pool for the app";

    std::any state;
    first->GetScaleState().Execute([&](std::any value) { state = std::move(value); });
    // The pointer form of any_cast gives null for another type instead of throwing, so the
    // assertion can report it.
    const auto* start = std::any_cast<ScaleStartState>(&state);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->ToString(), "[ScaleStartState (90x180)]");
    // Doubling the start size 90 x 180 gives 180 x 360 cm, and the door quad follows at once.
    first->UpdateScale().Execute(SpotUpdateScaleArgs{ScaleStartState{90, 180}, 2});
    auto record = std::dynamic_pointer_cast<ImagePortalSpotResponse>(first->Response());
    EXPECT_EQ(record->Width(), 180);
    EXPECT_EQ(record->Height(), 360);
    EXPECT_EQ(first->SceneObject()->GetComponent<ImagePortalSpotView>()->Portal->GetTransform().LocalScale(),
              Vector3(1.8f, 3.6f, 1));
    // A Vector2 is not the state type this command works with; an exception from the call would
    // fail the test.
    first->UpdateScale().Execute(SpotUpdateScaleArgs{Vector2(1, 1), 2});
    // A factor of 0 would make both sizes 0, so this reaches the lower limit.
    first->UpdateScale().Execute(SpotUpdateScaleArgs{ScaleStartState{90, 180}, 0});
    EXPECT_EQ(record->Width(), 1) << "at least 1 cm";
    EXPECT_EQ(record->Height(), 1);

    // The command must not run the callback at all, which is why a flag is checked and not a
    // value.
    bool called = false;
    second->GetScaleState().Execute([&](std::any) { called = true; });
    EXPECT_FALSE(called) << "a portal without a door has no scale state";
    auto view = second->SceneObject()->GetComponent<ImagePortalSpotView>();
    // Without a door there is nothing to look through: the plain bubble is shown, and the masked
    // one and the door are off.
    EXPECT_TRUE(view->Bubble->Enabled());
    EXPECT_FALSE(view->MaskedBubble->Enabled());
    EXPECT_FALSE(view->Portal->Enabled());
}

TEST_F(PortalSpotTest, AVideoPortalPlaysOnItsBubbleIsHeardOnlyInsideAndCarriesItsState) {
    {
        // The clip is read into memory here; the block closes the file before the portal is
        // opened.
        std::ifstream in(WriteRgbClip(folder), std::ios::binary);
        server.On("GET", "/rgb.mp4").Reply(200, std::string(std::istreambuf_iterator<char>(in), {}), "video/mp4");
    }
    const std::string clip = server.Url("/rgb.mp4");  // records name their clips by http url
    auto space = Open({VideoPortal(clip, true)});
    auto spot = std::dynamic_pointer_cast<VideoPortalSpotModel>(space->Spots()[0]);
    ASSERT_TRUE(spot);
    ASSERT_TRUE(Loaded(*spot));
    // The player comes from the spot's own container, so it is the one this portal drives.
    auto player = harness.ContainerOf(spot->SceneObject())->Resolve<IVideoPlayer>();
    EXPECT_TRUE(player->IsLooping());
    EXPECT_TRUE(spot->HasAudio().Value());
    EXPECT_FALSE(spot->HasClickAction().Value());
    auto view = spot->SceneObject()->GetComponent<VideoPortalSpotView>();
    ASSERT_TRUE(Until([&] { return spot->Time().Get() >= 0.65; }));
    auto picture = std::dynamic_pointer_cast<render::Texture2D>(spot->Texture().Value());
    ASSERT_TRUE(picture);
    EXPECT_EQ(view->MaskedBubble->GetMaterial()->GetMainTexture(), spot->Texture().Value());
    EXPECT_TRUE(NearColour(*picture, 10, 10, kGreen));
    EXPECT_TRUE(player->IsMuted()) << "outside the door it plays silently";

    Walk(0, -1, 1);
    ASSERT_TRUE(spot->Entered().Value());
    EXPECT_FALSE(player->IsMuted());
    // The space-wide mute also applies inside the door, and lifting it brings the sound back
    // because the camera is still inside.
    space->IsAudioMuted().SetValue(true);
    EXPECT_TRUE(player->IsMuted());
    space->IsAudioMuted().SetValue(false);
    EXPECT_FALSE(player->IsMuted());
    Walk(0, 1, -1);
    EXPECT_TRUE(player->IsMuted());

    // Pause, then jump without marking a seek.
    spot->PauseVideo().Execute();
    EXPECT_FALSE(player->IsPlaying());
    spot->Time().Set(0.2);
    EXPECT_NEAR(spot->Time().Get(), 0.2, 0.05);
    // Setting the time directly is not a user's drag, so the seeking flag stays off.
    EXPECT_FALSE(spot->IsSeeking().Get());
    // Progress is a fraction of the length, so 2 lies past the end and is limited to 1.
    spot->TimeProgress().Set(2);
    EXPECT_NEAR(spot->Time().Get(), spot->Length().Get(), 0.05) << "clamped to the end";
    // Leaves a known position for the state that is read next.
    spot->Time().Set(0.3);
    harness.Tick(2);

    auto types = std::make_shared<SpotStateTypes>();
    // The converter picks the concrete state class by the "type" number, so the video portal's
    // state must be registered before anything is read back.
    RegisterVideoPortalSpotStates(*types);
    const JsonDotNetSerializer serializer(
        std::vector<std::shared_ptr<IJsonConverter>>{std::make_shared<SpotStatesJsonConverter>(types)});
    auto result = std::make_shared<SpotStateResult>();
    spot->GetState().Execute(result);
    ASSERT_TRUE(result->Value());
    const std::string json = serializer.Serialize(result->Value());
    EXPECT_THAT(json, ::testing::HasSubstr("\"type\":15"));
    auto received =
        std::dynamic_pointer_cast<VideoPortalSpotState>(serializer.Deserialize<std::shared_ptr<SpotStateBase>>(json));
    ASSERT_TRUE(received);
    EXPECT_FALSE(received->IsPlaying);
    // The state stores time as a fraction of the length, so it is multiplied back to seconds
    // before the comparison.
    EXPECT_NEAR(received->Time * spot->Length().Get(), 0.3, 0.05);

    // Same uuid and clip, but in another space and without a door: the receiving side of the
    // state.
    auto other = std::dynamic_pointer_cast<VideoPortalSpotModel>(Open({VideoPortal(clip, false)})->Spots()[0]);
    ASSERT_TRUE(Loaded(*other));
    auto otherPlayer = harness.ContainerOf(other->SceneObject())->Resolve<IVideoPlayer>();
    EXPECT_FALSE(otherPlayer->IsMuted()) << "without a door it is heard wherever it is shown";
    // Applying the paused state has to stop this player and move it to the same position.
    other->SetState().Execute(SpotSetStateArgs(received));
    EXPECT_FALSE(otherPlayer->IsPlaying());
    EXPECT_NEAR(other->Time().Get(), 0.3, 0.05);
    // Only the flag is changed, so the same state object now tests the way back to playing.
    received->IsPlaying = true;
    other->SetState().Execute(SpotSetStateArgs(received));
    EXPECT_TRUE(otherPlayer->IsPlaying());
}

}  // namespace
