// Audio spots through the SDK: a generated WAV clip from a loopback server, played, paused,
// sought, muted and synchronised, and what the output recorded.

#include <chrono>
#include <cmath>
#include <numbers>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "core/json/JsonDotNetSerializer.h"
#include "core/spots/SpotStatesJsonConverter.h"
#include "core/tests/json/TestSerializers.h"
#include "core/tests/space/TestSpots.h"
#include "core/utils/SavWav.h"
#include "platform/media/AudioOutput.h"
#include "platform/testing/LoopbackServer.h"
#include "sdk/BuiltInSpotTemplates.h"
#include "sdk/tests/SpaceHarness.h"
#include "spots/audio/AudioSpot.h"

using namespace korvan;
using namespace korvan::testing;
using ::testing::HasSubstr;

namespace {

// A WAV file of a 440 Hz tone, mono at 8 kHz.
std::string ToneWav(float seconds) {
    // The length fixes the frame count, so 2.0 seconds gives 16000 frames at 8000 a second. The
    // tone swings to 0.5, and the peak checks further down start from that amplitude.
    const int rate = 8000;
    const int frames = static_cast<int>(seconds * rate);
    auto clip = media::AudioClip::Create("tone", frames, 1, rate, false, false);
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) samples[static_cast<size_t>(i)] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * 440 * i / rate);
    clip->SetData(samples, 0);
    const auto bytes = SavWav::Save(*clip);
    // The bytes are copied by range because a WAV file contains zero bytes, which would end a
    // string built from a plain character pointer.
    return {bytes.begin(), bytes.end()};
}

class AudioSpotTest : public ::testing::Test {
protected:
    // The noise route answers 200 with an audio content type, so its download succeeds and only
    // the decoding can fail. The audio output is one shared instance, so its recording is cleared
    // here and again in the destructor to keep one test's samples out of the next.
    AudioSpotTest() {
        server.On("GET", "/tone.wav").Reply(200, ToneWav(2.0f), "audio/wav");
        server.On("GET", "/long.wav").Reply(200, ToneWav(10.0f), "audio/wav");
        server.On("GET", "/noise.mp3").Reply(200, "no audio in here", "audio/mpeg");
        media::AudioOutput::Instance().Clear();
    }
    ~AudioSpotTest() override { media::AudioOutput::Instance().Clear(); }

    // Takes the record by value because it adds the type, a new guid and autoShow, so callers pass
    // only the fields they are testing. The spot is resolved from its own container, and `space`
    // points at the newest space after a second call.
    std::shared_ptr<AudioSpotModel> Load(nlohmann::json record) {
        record["type"] = 10;
        record["guid"] = Guid::NewGuid().ToString();
        record["autoShow"] = true;
        space = KorvanSDK::LoadSpace(Space({CoreSerializer().Deserialize<std::shared_ptr<SpotResponse>>(record.dump())}));
        space->SetViewState(KorvanSpace::ViewStates::Final);
        EXPECT_TRUE(space->Load());
        auto spot = SpaceHarness::ContainerOf(space->GetSpaceModel()->Spots()[0]->SceneObject())->Resolve<AudioSpotModel>();
        // The wait ends on whatever state follows None and Loading, so a failed load returns too,
        // and callers check for Loaded themselves.
        EXPECT_TRUE(harness.runtime.RunUntil([&] {
            return spot->LoadState().Value() != LoadStates::Loading && spot->LoadState().Value() != LoadStates::None;
        }));
        harness.Tick(2);
        return spot;
    }
    // The source is dereferenced without a check, so the spot must already have one; Load's
    // callers use it only after the wait is over.
    static media::AudioSource& SourceOf(const AudioSpotModel& spot) { return *spot.AudioSource().Value(); }
    // Takes the largest absolute sample since the last Clear, so a test clears the output before
    // measuring a new situation. An empty recording gives 0.
    static float RecordedPeak() {
        float peak = 0;
        for (float v : media::AudioOutput::Instance().Recorded()) peak = std::max(peak, std::abs(v));
        return peak;
    }

    // The server is declared before the harness and so is destroyed after it, which keeps it
    // answering while the harness shuts down.
    LoopbackServer server;
    SpaceHarness harness{BuiltInSpotTemplates()};
    engine::Ref<KorvanSpace> space;
};

TEST_F(AudioSpotTest, ALoadedClipPlaysByItselfWithTheRecordsVolumeAndLoop) {
    // The record asks for a blend of 0 while the source is expected to start at 1, so the test can
    // tell the moment at which the record's value is applied.
    auto spot = Load({{"textBlob", server.Url("/tone.wav")}, {"Volume", 0.5}, {"Loop", true}, {"SpatialBlend", 0}});
    ASSERT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
    ASSERT_TRUE(spot->AudioClip().Value());
    EXPECT_TRUE(spot->HasAudio().Value());
    auto& source = SourceOf(*spot);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_TRUE(source.Loop());
    EXPECT_FLOAT_EQ(source.Volume(), 0.5f);
    EXPECT_FLOAT_EQ(source.SpatialBlend(), 1.0f);  // the record's blend comes with a reset
    EXPECT_DOUBLE_EQ(spot->Playback().length.Value(), 2.0);
    harness.Tick(5);
    EXPECT_GT(source.Time(), 0.0f);
    // Fully positioned at a metre or less from the listener: half volume, split over two sides.
    EXPECT_NEAR(RecordedPeak(), 0.5f * 0.5f * std::sqrt(0.5f), 0.01f);

    // The reset brings in the record's blend of 0 without stopping playback, so the peak rises
    // from about 0.177 to 0.25.
    space->Reset();
    EXPECT_FLOAT_EQ(source.SpatialBlend(), 0.0f);
    EXPECT_TRUE(source.IsPlaying());
    media::AudioOutput::Instance().Clear();
    harness.Tick(3);
    EXPECT_NEAR(RecordedPeak(), 0.25f, 0.01f);  // flat: the clip at half volume on both sides

    space->SetAudioMuted(true);
    // Without this Clear the 0.25 peak recorded before muting would still be there and the check
    // for silence would fail. The position must keep moving meanwhile, which is what tells muting
    // from pausing.
    media::AudioOutput::Instance().Clear();
    const float before = source.Time();
    harness.Tick(3);
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_GT(source.Time(), before);
    EXPECT_EQ(RecordedPeak(), 0.0f);
    space->SetAudioMuted(false);
    EXPECT_FALSE(source.Mute());
}

TEST_F(AudioSpotTest, ScriptAndSpacePausesAddUpAndSeeksClampToTheClip) {
    auto spot = Load({{"textBlob", server.Url("/tone.wav")}});
    auto& source = SourceOf(*spot);
    ASSERT_TRUE(source.IsPlaying());
    // Two separate pauses are laid over each other. Resuming the space lifts only its own, so the
    // source stays stopped until ResumeAudio lifts the script's.
    spot->PauseAudio().Execute();
    space->Pause();
    space->Resume();
    EXPECT_TRUE(spot->IsAudioPaused().Value());
    EXPECT_FALSE(spot->IsPaused().Value());
    EXPECT_FALSE(source.IsPlaying());
    spot->ResumeAudio().Execute();
    EXPECT_TRUE(source.IsPlaying());

    // Progress is a fraction of the length, so 0.25 of the 2 second clip is 0.5 seconds.
    spot->Playback().timeProgress.Set(0.25);
    EXPECT_FLOAT_EQ(source.Time(), 0.5f);
    EXPECT_DOUBLE_EQ(spot->Playback().timeProgress.Value(), 0.25);
    // 30 seconds lies past the end and is clamped to 2.0, so the next tick finds the clip
    // finished.
    spot->Playback().time.Set(30);
    EXPECT_FLOAT_EQ(source.Time(), 2.0f);
    harness.Tick();
    EXPECT_FALSE(source.IsPlaying());  // not looping: the clip ended

    // Hidden: paused at the start and silent; shown again: reset and played from the start.
    space->GetSpaceModel()->Spots()[0]->SetActive().Execute(false);
    harness.Tick();
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 0.0f);
    EXPECT_TRUE(source.Mute());
    // A position set while hidden must not survive. If it did, the source would stand near 1.0
    // after showing instead of below 0.1, the small allowance being for the tick that has already
    // played.
    spot->Playback().time.Set(1.0);
    space->GetSpaceModel()->Spots()[0]->SetActive().Execute(true);
    harness.Tick();
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_LT(source.Time(), 0.1f);
    EXPECT_FALSE(source.Mute());
}

TEST_F(AudioSpotTest, StatesRoundTripAndAStoppedOneKeepsItsPosition) {
    auto spot = Load({{"textBlob", server.Url("/long.wav")}, {"Volume", 0.8}});
    auto& source = SourceOf(*spot);
    auto types = std::make_shared<SpotStateTypes>();
    RegisterAudioSpotStates(*types);
    const JsonDotNetSerializer serializer(
        std::vector<std::shared_ptr<IJsonConverter>>{std::make_shared<SpotStatesJsonConverter>(types)});

    // A state stores its time as a fraction of the clip, so 2.5 of 10 seconds is written as 0.25.
    spot->Playback().time.Set(2.5);
    auto result = std::make_shared<SpotStateResult>();
    spot->GetState().Execute(result);
    const std::string json = serializer.Serialize(result->Value());
    EXPECT_THAT(json, HasSubstr("\"type\":10"));
    EXPECT_THAT(json, HasSubstr("\"playing\":true"));
    EXPECT_THAT(json, HasSubstr("\"time\":0.25"));
    EXPECT_THAT(json, HasSubstr("\"volume\":0.8"));

    // Reading through the base type and casting shows that the type number in the JSON selected
    // the audio state class.
    auto stopped = std::dynamic_pointer_cast<AudioSpotState>(serializer.Deserialize<std::shared_ptr<SpotStateBase>>(json));
    ASSERT_TRUE(stopped);
    stopped->IsPlaying = false;
    // Half of the 10 second clip, so the source is expected at 5.0 and must still be there after
    // three ticks.
    stopped->Time = 0.5f;
    stopped->Volume = 0.3f;
    stopped->Loop = true;
    spot->SetState().Execute(SpotSetStateArgs(stopped));
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_FLOAT_EQ(source.Time(), 5.0f);
    EXPECT_FLOAT_EQ(source.Volume(), 0.3f);
    EXPECT_TRUE(source.Loop());
    harness.Tick(3);
    EXPECT_FLOAT_EQ(source.Time(), 5.0f);
    spot->ResumeAudio().Execute();  // plays on from where the state left it
    harness.Tick();
    EXPECT_GT(source.Time(), 5.0f);

    auto playing = std::make_shared<AudioSpotState>(spot->Uuid().ToString());
    playing->Time = 0.1f;
    // The state says 0.1 of 10 seconds, which is 1.0, and was stamped 3 seconds ago. With
    // corrected times that elapsed span is added, giving 4.0; the tolerance covers the time spent
    // between stamping and applying.
    playing->Timestamp = SpotStateClockNow() - std::chrono::seconds(3);
    SetStateOptions corrected;
    corrected.UseCorrectedTimes = true;
    spot->SetState().Execute(SpotSetStateArgs(playing, corrected));
    EXPECT_NEAR(source.Time(), 4.0f, 0.05f);
    EXPECT_TRUE(source.IsPlaying());
}

TEST_F(AudioSpotTest, UndecodableAudioLoadsWithoutAClipAndASecondClipReplacesTheFirst) {
    // A body that cannot be decoded still ends in Loaded, so Loaded alone does not promise a clip
    // and code must check AudioClip before using it.
    auto noise = Load({{"textBlob", server.Url("/noise.mp3")}});
    EXPECT_EQ(noise->LoadState().Value(), LoadStates::Loaded);
    EXPECT_FALSE(noise->AudioClip().Value());
    EXPECT_FALSE(SourceOf(*noise).IsPlaying());
    auto none = std::make_shared<SpotStateResult>();
    noise->GetState().Execute(none);
    EXPECT_FALSE(std::dynamic_pointer_cast<AudioSpotState>(none->Value()));  // no state without a clip

    auto spot = Load({{"textBlob", server.Url("/tone.wav")}});
    // Kept from before the replacement, so that the old clip can still be asked whether it was
    // destroyed.
    auto first = spot->AudioClip().Value();
    ASSERT_TRUE(first);
    // Puts the spot back to its unloaded state before the second load, so that the wait below is
    // for the new clip and not satisfied by the first one.
    spot->LoadState().SetValue(LoadStates::None);
    spot->Response()->AudioClipUrl = server.Url("/long.wav");
    spot->Load().Execute();
    ASSERT_TRUE(harness.runtime.RunUntil([&] { return spot->IsLoaded().Value(); }));
    EXPECT_TRUE(first->IsDestroyed());
    EXPECT_FLOAT_EQ(spot->AudioClip().Value()->Length(), 10.0f);
}

}  // namespace
