/*
 * Plays small generated clips through a VideoPlayer and checks the time, frame, texture colours,
 * events and sound that result. The fixture creates the player on a new object and turns its
 * events into counters and lists, which tests wait on by running frames until a condition holds.
 * Clips hold 15 frames at 10 a second, so frames 0 to 4 are red, 5 to 9 green and 10 to 14 blue,
 * and a colour tells which part of the clip is on show. Sound goes to one shared output, which the
 * audio test empties around every case.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/VideoPlayer.h"
#include "platform/media/tests/VideoTestClip.h"
#include "platform/testing/TestRuntime.h"

using namespace korvan;
using namespace korvan::media;
using namespace korvan::media::testing;

namespace {

class VideoPlayerTest : public ::testing::Test {
protected:
    VideoPlayerTest() {
        auto object = engine::GameObject::Create("Video");
        player = object->AddComponent<VideoPlayer>();
        subscriptions.push_back(player->Prepared().Subscribe([this] { ++prepares; }));
        subscriptions.push_back(player->ErrorReceived().Subscribe([this](const std::string& e) { errors.push_back(e); }));
        subscriptions.push_back(player->LoopPointReached().Subscribe([this] { ++loops; }));
        subscriptions.push_back(player->SeekCompleted().Subscribe([this] { ++seeks; }));
        subscriptions.push_back(player->FrameReady().Subscribe([this](int64_t frame) { frames.push_back(frame); }));
    }

    // The wait ends on success or on a recorded error, and the second check tells the two apart.
    // An error left from earlier would also end it, so errors must be empty on entry.
    bool PrepareClip(const std::string& path) {
        player->SetUrl(path);
        player->Prepare();
        return runtime.RunUntil([&] { return player->IsPrepared() || !errors.empty(); }) && player->IsPrepared();
    }
    // Plays until the play time reaches `seconds` and a frame of that time is shown.
    void PlayTo(double seconds) {
        // The product is cut to a whole frame: 0.65 gives 6, a green frame, and 0.05 gives 0,
        // which still demands a picture because Frame is -1 until one is shown.
        ASSERT_TRUE(runtime.RunUntil([&] { return player->Time() >= seconds && player->Frame() >= int64_t(seconds * 10); }));
    }
    const render::Texture2D& Texture() const { return *player->Texture(); }

    korvan::testing::TestRuntime runtime;
    TempFolder folder;
    engine::Ref<VideoPlayer> player;
    std::vector<DisposablePtr> subscriptions;
    int prepares = 0, loops = 0, seeks = 0;
    std::vector<std::string> errors;
    std::vector<int64_t> frames;
};

TEST_F(VideoPlayerTest, PreparesAClipAndShowsItsColoursAsItPlays) {
    ASSERT_TRUE(PrepareClip(WriteRgbClip(folder, "rgb.mp4", 64, 48)));
    EXPECT_EQ(prepares, 1);
    EXPECT_NEAR(player->Length(), 1.5, 0.05);
    EXPECT_EQ(player->Width(), 64);
    EXPECT_EQ(player->Height(), 48);
    EXPECT_EQ(player->AudioTrackCount(), 1);
    ASSERT_TRUE(player->Texture());
    EXPECT_EQ(player->Texture()->Width(), 64);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Frame(), -1);

    runtime.Tick(5);
    EXPECT_EQ(player->Time(), 0.0) << "a prepared player waits for Play";

    player->Play();
    PlayTo(0.05);
    EXPECT_TRUE(NearColour(Texture(), 3, 3, kRed));
    PlayTo(0.65);
    EXPECT_TRUE(NearColour(Texture(), 60, 40, kGreen));
    PlayTo(1.15);
    EXPECT_TRUE(NearColour(Texture(), 32, 24, kBlue));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(frames.empty()) << "no frame events unless asked for";
}

TEST_F(VideoPlayerTest, PauseHoldsTheFrameAndTheTime) {
    ASSERT_TRUE(PrepareClip(WriteRgbClip(folder)));
    player->Play();
    PlayTo(0.2);
    player->Pause();
    const double time = player->Time();
    const int64_t frame = player->Frame();
    runtime.TickSeconds(1.0);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Time(), time);
    EXPECT_EQ(player->Frame(), frame);
    EXPECT_TRUE(NearColour(Texture(), 10, 10, kRed));

    player->Play();
    PlayTo(0.7);
    EXPECT_TRUE(NearColour(Texture(), 10, 10, kGreen));
}

TEST_F(VideoPlayerTest, SeekingShowsTheFrameAtTheNewTimeAndAnnouncesIt) {
    ASSERT_TRUE(PrepareClip(WriteRgbClip(folder)));
    // Turned on before the seek, so the list shows that one seek yields exactly one frame event,
    // for 1.2 x 10 = 12.
    player->SetSendFrameReadyEvents(true);
    ASSERT_TRUE(player->CanSetTime());
    player->SetTime(1.2);  // paused: the frame still changes
    ASSERT_TRUE(runtime.RunUntil([&] { return seeks == 1; }));
    EXPECT_DOUBLE_EQ(player->Time(), 1.2);
    EXPECT_EQ(player->Frame(), 12);
    EXPECT_TRUE(NearColour(Texture(), 5, 5, kBlue));
    EXPECT_EQ(frames, std::vector<int64_t>{12});

    player->SetTime(0.3);
    // Play is called before the seek has completed; the picture must still be a red one when the
    // seek is announced.
    player->Play();
    ASSERT_TRUE(runtime.RunUntil([&] { return seeks == 2; }));
    EXPECT_TRUE(NearColour(Texture(), 5, 5, kRed));
    PlayTo(0.6);
    EXPECT_TRUE(NearColour(Texture(), 5, 5, kGreen));

    // Times out of range are clamped, and the result can be read back at once, with no frame in
    // between.
    player->SetTime(-4);
    EXPECT_EQ(player->Time(), 0.0);
    player->SetTime(99);
    EXPECT_DOUBLE_EQ(player->Time(), player->Length());
}

TEST_F(VideoPlayerTest, ATimeWrittenBeforePreparationIsWhereItStarts) {
    player->SetTime(0.8);
    player->SetUrl(WriteRgbClip(folder));
    // Play without Prepare prepares the clip itself, and the time survives SetUrl. The first frame
    // seen is already 0.8 x 10 = 8, not 0.
    player->Play();
    ASSERT_TRUE(runtime.RunUntil([&] { return player->Frame() >= 0; }));
    EXPECT_EQ(player->Frame(), 8);
    EXPECT_TRUE(NearColour(Texture(), 5, 5, kGreen));
}

TEST_F(VideoPlayerTest, TheEndOfTheClipStopsOrLoops) {
    ASSERT_TRUE(PrepareClip(WriteRgbClip(folder)));
    player->Play();
    // The event fires at the end even with looping off; playback then stops and the last, blue
    // frame stays.
    ASSERT_TRUE(runtime.RunUntil([&] { return loops == 1; }));
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_NEAR(player->Time(), 1.5, 0.05);
    EXPECT_TRUE(NearColour(Texture(), 5, 5, kBlue));

    // Playing again from the end starts over; looping keeps going.
    player->SetLooping(true);
    // Switched on only now, so frames is still empty after the first pass and its first entry
    // marks the new start.
    player->SetSendFrameReadyEvents(true);
    player->Play();
    ASSERT_TRUE(runtime.RunUntil([&] { return !frames.empty(); }));
    EXPECT_TRUE(NearColour(Texture(), 5, 5, kRed));
    ASSERT_TRUE(runtime.RunUntil([&] { return loops == 2; }));
    // The loop event alone does not show that the picture has wrapped, so this waits for both the
    // frame and the time.
    ASSERT_TRUE(runtime.RunUntil([&] { return player->Frame() == 0 && player->Time() < 0.5; }));
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_TRUE(NearColour(Texture(), 5, 5, kRed));
}

TEST_F(VideoPlayerTest, StopEndsDecodingAndAnotherPrepareStartsAgain) {
    ASSERT_TRUE(PrepareClip(WriteRgbClip(folder)));
    player->Play();
    PlayTo(0.6);
    player->Stop();
    EXPECT_FALSE(player->IsPrepared());
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(player->Time(), 0.0);
    const auto texture = player->Texture();
    player->Prepare();
    ASSERT_TRUE(runtime.RunUntil([&] { return player->IsPrepared(); }));
    EXPECT_EQ(prepares, 2);
    EXPECT_EQ(player->Texture(), texture) << "a clip of the same size keeps its texture";
    player->Play();
    PlayTo(0.05);
    EXPECT_TRUE(NearColour(Texture(), 5, 5, kRed));
}

TEST_F(VideoPlayerTest, FilesThatAreNotPlayableVideosFailWithTheDecodersReason) {
    const std::string clip = WriteRgbClip(folder);
    std::ifstream in(clip, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    {
        // Both streams close at the end of this block, which flushes them before the player opens
        // the files.
        std::ofstream truncated(folder.File("truncated.mp4"), std::ios::binary);
        truncated.write(bytes.data(), static_cast<std::streamsize>(bytes.size() / 2));
        std::ofstream text(folder.File("notes.mp4"));
        text << "these are not moving pictures\n";
    }
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {folder.File("notes.mp4"), "Invalid data found when processing input"},
        {folder.File("truncated.mp4"), "'" + folder.File("truncated.mp4") + "'"},
        {folder.File("missing.mp4"), "No such file or directory"},
        {"", "no url"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Cleared for each case, or the wait below would end on the previous case's error.
        errors.clear();
        player->Stop();
        player->SetUrl(c.path);
        player->Play();
        const int64_t before = runtime.Runtime().FrameCount();
        ASSERT_TRUE(runtime.RunUntil([&] { return !errors.empty(); }));
        EXPECT_GT(runtime.Runtime().FrameCount(), before) << "the error arrives in a later frame";
        EXPECT_NE(errors[0].find(c.reason), std::string::npos) << errors[0];
        EXPECT_FALSE(player->IsPrepared());
        EXPECT_FALSE(player->IsPlaying());
    }
    EXPECT_EQ(prepares, 0);
}

TEST_F(VideoPlayerTest, DirectAudioPlaysTheClipsToneAtTheTracksVolume) {
    const std::string clip = WriteRgbClip(folder);  // a 440 Hz mono tone at half scale
    struct Case {
        const char* name;
        VideoAudioOutputMode mode;
        bool mute;
        float volume;
        float peak;
    };
    // The tone peaks at 0.5, so direct output should peak at 0.5 times the volume (0.5 x 0.5 =
    // 0.25), and a muted track or another mode at 0.
    const Case cases[] = {
        {"direct", VideoAudioOutputMode::Direct, false, 1.0f, 0.5f},
        {"half volume", VideoAudioOutputMode::Direct, false, 0.5f, 0.25f},
        {"muted", VideoAudioOutputMode::Direct, true, 1.0f, 0.0f},
        {"through sources", VideoAudioOutputMode::AudioSource, false, 1.0f, 0.0f},
        {"none", VideoAudioOutputMode::None, false, 1.0f, 0.0f},
    };
    auto& output = AudioOutput::Instance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stop comes before Clear, so the previous case is no longer playing when the recording is
        // emptied.
        player->Stop();
        output.Clear();
        player->SetAudioOutputMode(c.mode);
        player->SetDirectAudioMute(0, c.mute);
        player->SetDirectAudioVolume(0, c.volume);
        ASSERT_TRUE(PrepareClip(clip));
        player->Play();
        PlayTo(1.2);
        const std::vector<float>& recorded = output.Recorded();
        float peak = 0;
        for (float v : recorded) peak = std::max(peak, std::abs(v));
        EXPECT_NEAR(peak, c.peak, 0.08f);
        if (c.peak == 0) continue;
        // At least the second of sound played, the same on both sides, at the tone's pitch.
        const size_t frames = recorded.size() / 2;
        EXPECT_GE(frames, size_t{AudioOutput::kSampleRate});
        int crossings = 0, uneven = 0;
        // Only the middle half is measured, away from the start and end of the sound. The extra 1
        // keeps i - 1 inside it, as each step compares with the frame before.
        for (size_t i = frames / 4 + 1; i < frames * 3 / 4; ++i) {
            if (recorded[i * 2] != recorded[i * 2 + 1]) ++uneven;
            if ((recorded[i * 2] < 0) != (recorded[(i - 1) * 2] < 0)) ++crossings;
        }
        EXPECT_EQ(uneven, 0);
        // A tone crosses zero twice a cycle, so half the crossings divided by the window's seconds
        // is its pitch. With two seconds recorded the window is one second, and 880 crossings give
        // 440 Hz.
        EXPECT_NEAR(crossings / 2.0 / (frames / 2.0 / AudioOutput::kSampleRate), 440.0, 20.0);
    }
    player->Stop();
    output.Clear();
}

TEST_F(VideoPlayerTest, DestroyingThePlayerWhileItDecodesEndsItsWorker) {
    player->SetUrl(WriteRgbClip(folder, "big.mp4", 320, 240));
    player->Play();
    runtime.Tick();
    engine::Object::Destroy(engine::Ref<engine::Object>(&player->GetGameObject()));
    // These frames let the destruction take effect; the reference then tests false.
    runtime.Tick(3);
    EXPECT_FALSE(player);
}

}  // namespace
