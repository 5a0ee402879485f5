// Media spot objects: a video's time while the player seeks, the playback commands, and an audio
// spot playing a generated tone: pause and play, clamped levels and the spectrum bands.

#include <cmath>
#include <numbers>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "blocks/BlocksException.h"
#include "blocks/api/MediaSpots.h"
#include "blocks/api/SpaceModule.h"
#include "blocks/tests/TestHost.h"
#include "core/space/SpaceModel.h"
#include "core/tests/space/TestSpots.h"
#include "platform/engine/GameObject.h"
#include "platform/media/AudioOutput.h"
#include "spots/audio/AudioSpot.h"
#include "spots/video/VideoSpot.h"

using namespace korvan;
using namespace korvan::blocks;
using namespace korvan::blocks::testing;
using ::testing::HasSubstr;

namespace {

// Sets up video spots with a fake player and an audio spot with its real controller. The audio
// output is a single shared instance, so it is cleared before and after each test to keep one
// test's sound out of the next.
class MediaSpotsTest : public ::testing::Test {
protected:
    MediaSpotsTest() { media::AudioOutput::Instance().Clear(); }
    ~MediaSpotsTest() override {
        // The controller goes before the models, since it works on the audio spot's model. Tests
        // without a tone have no controller.
        if (audioController) audioController->Dispose();
        for (auto& model : models) model->Dispose();
        media::AudioOutput::Instance().Clear();
    }

    SpaceModule& Space() {
        for (const auto& module : host.modules())
            if (auto* space = dynamic_cast<SpaceModule*>(module.get())) return *space;
        throw std::logic_error("no Space module");
    }
    // The start script is empty: the tests add their spots first and then run their own scripts,
    // which look the spots up.
    BlocksEngine& Engine() { return host.Engine(nlohmann::json{{"globalEvents", {{"init", ""}}}}.dump(), "Player"); }
    // Gives an empty text when no error has been stored, so the checks can search it without
    // testing for null.
    std::string LastError() {
        auto error = BlocksException::LastError().Value();
        return error ? error->what() : "";
    }
    // Makes and initializes a spot model on a scene object of the same name, and records it in
    // 'models' so that the destructor disposes it whatever its type.
    template <class Model, class Record>
    std::shared_ptr<Model> Add(const std::string& name) {
        auto object = engine::GameObject::Create(name);
        auto model = std::make_shared<Model>(std::make_shared<engine::Ref<engine::GameObject>>(object),
                                             korvan::testing::Spot<Record>(name));
        model->Initialize();
        models.push_back(model);
        return model;
    }

    // A video player whose jumps take until the test finishes them.
    struct Player {
        double time = 5, length = 60;
        bool seeking = false, looping = false;
        std::vector<double> progressRequests;
        int pauses = 0, resumes = 0;
    };
    std::shared_ptr<VideoSpotModel> AddVideo(const std::shared_ptr<Player>& player, const std::string& name = "Clip") {
        auto video = Add<VideoSpotModel, VideoSpotResponse>(name);
        // Writing the time just marks the player as seeking and throws the value away, so its own
        // time stays at 5. A script that reads back its requested time can't have got it from the
        // player.
        video->DelegateTime(DelegatedProperty<double>([player] { return player->time; },
                                                      [player](double) { player->seeking = true; }),
                            DelegatedProperty<double>([player] { return player->time / player->length; },
                                                      [player](double progress) {
                                                          // Kept as received, so a test can tell whether the
                                                          // value was clamped before it reached the player.
                                                          player->progressRequests.push_back(progress);
                                                          player->seeking = true;
                                                      }),
                            DelegatedReadProperty<double>([player] { return player->length; }));
        video->DelegateLoopingAndSeeking(DelegatedProperty<bool>([player] { return player->looping; },
                                                                 [player](bool loop) { player->looping = loop; }),
                                         DelegatedReadProperty<bool>([player] { return player->seeking; }));
        // The commands are counted and don't change the player's state; a test that needs the
        // paused state sets it itself.
        subscriptions.Add(video->PauseVideo().Subscribe([player](rx::Unit) { ++player->pauses; }));
        subscriptions.Add(video->ResumeVideo().Subscribe([player](rx::Unit) { ++player->resumes; }));
        Space().AddSpots({video});
        return video;
    }

    // An audio spot with its real controller, holding a two-second tone of `hertz` at 48 kHz.
    std::shared_ptr<AudioSpotModel> AddTone(double hertz) {
        auto radio = Add<AudioSpotModel, AudioSpotResponse>("Radio");
        // The sound's object is a child of the spot's object.
        auto sourceObject = engine::GameObject::Create("sound", engine::Ref<engine::Transform>(&radio->SceneObject()->GetTransform()));
        auto source = std::make_shared<engine::Ref<media::AudioSource>>(sourceObject->AddComponent<media::AudioSource>());
        audioSpace = std::make_shared<SpaceModel>(std::make_shared<engine::Ref<engine::GameObject>>(engine::GameObject::Create("Space")));
        audioController = std::make_unique<AudioSpotController>(audioSpace, radio, source, nullptr);
        const int rate = 48000, frames = 2 * rate;
        // 96000 frames in one channel, which makes the length of two seconds that the time and
        // progress checks rely on.
        auto clip = media::AudioClip::Create("tone", frames, 1, rate, false, false);
        std::vector<float> samples(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i)
            samples[static_cast<size_t>(i)] = 0.5f * static_cast<float>(std::sin(2 * std::numbers::pi * hertz * i / rate));
        // The samples swing between -0.5 and 0.5, so the tone stays within full scale. At 1000 Hz
        // one period takes 48 samples.
        clip->SetData(samples, 0);
        radio->AudioClip().SetValue(clip);
        // Runs a frame with the clip in place before the spot is made active.
        host.runtime.Tick(1);
        radio->SetActive().Execute(true);  // heard only while active
        Space().AddSpots({radio});
        return radio;
    }

    TestHost host;
    std::vector<std::shared_ptr<IDisposable>> models;
    std::shared_ptr<SpaceModel> audioSpace;
    std::unique_ptr<AudioSpotController> audioController;
    CompositeDisposable subscriptions;
};

}  // namespace

// Each row writes one value and first reads while the player is still seeking, where the answer
// must be the request and not the player's 5 seconds. It then ends the jump and expects the
// player's own time.
TEST_F(MediaSpotsTest, VideoTimeAnswersTheRequestedTimeWhileThePlayerSeeks) {
    struct Case {
        const char* write;
        // Reads are held to the clip: a progress of 1.5 reads as 1, which is 60 of 60 seconds, and
        // -0.5 reads as 0. A time of 30 gives 30 / 60 = 0.5.
        double seekingTime, seekingProgress;
        // Empty for the time write and for rewind, which both reach the player through its time
        // and not its progress.
        std::vector<double> progressRequests;
    } cases[] = {
        {"video.time = 30", 30, 0.5, {}},
        {"video.timeProgress = 1.5", 60, 1, {1.5}},  // the player gets the value as written
        {"video.timeProgress = -0.5", 0, 0, {-0.5}},
        {"video.rewind()", 0, 0, {}},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        auto player = std::make_shared<Player>();
        // The spots of earlier rounds stay in the same Space module, so each round needs a name of
        // its own.
        const std::string name = "Clip" + std::to_string(++index);
        AddVideo(player, name);
        auto& engine = Engine();
        engine.ExecuteScript("var video = Space.getSpot('" + name + "').video; " + c.write + ";");
        EXPECT_TRUE(player->seeking);
        EXPECT_EQ(player->progressRequests, c.progressRequests);
        EXPECT_EQ(engine.Evaluate("video.time"), c.seekingTime);
        EXPECT_EQ(engine.Evaluate("video.timeProgress"), c.seekingProgress);
        // The jump ends a little off the request: from then on the player's own time.
        player->seeking = false;
        // Differs from all the requests, so a remembered request that was still in use would show.
        // The progress follows as 29.5 / 60, about 0.49.
        player->time = 29.5;
        EXPECT_EQ(engine.Evaluate("video.time"), 29.5);
        EXPECT_DOUBLE_EQ(engine.Evaluate("video.timeProgress").get<double>(), 29.5 / 60);
    }
}

TEST_F(MediaSpotsTest, VideoPlaybackMembersDriveTheSpotsCommandsAndProperties) {
    auto player = std::make_shared<Player>();
    auto video = AddVideo(player);
    auto& engine = Engine();
    engine.ExecuteScript(R"(var video = Space.getSpot('Clip').video;
        video.isPausing = true; video.resume(); video.pause();
        video.isLooping = true; video.pauseOnClick = false;)");
    // Setting isPausing to true sends the same command as pause(), so the two together count as 2.
    EXPECT_EQ(player->pauses, 2);
    EXPECT_EQ(player->resumes, 1);
    EXPECT_TRUE(player->looping);
    // pauseOnClick is stored as the spot's click action.
    EXPECT_FALSE(video->HasClickAction().Value());
    // isPausing reads this property of the model. The fake player doesn't set it on a command, so
    // the test does.
    video->IsVideoPaused().SetValue(true);
    EXPECT_EQ(engine.Evaluate("[video.isPausing, video.isLooping, video.length, video.pauseOnClick]"),
              ScriptValue::parse("[true, true, 60, false]"));
}

// Plays a 1 kHz tone and checks where its energy lands, then the limits on the number of bands,
// and last that a paused source shows nothing.
TEST_F(MediaSpotsTest, TheSpectrumOfAToneShowsInItsLogarithmicBand) {
    AddTone(1000);
    auto& engine = Engine();
    engine.ExecuteScript("var radio = Space.getSpot('Radio'); radio.playAudio();");
    // Lets the source play for a few frames, so there is sound to analyse.
    host.runtime.Tick(5);
    engine.ExecuteScript(R"(var bands = radio.getSpectrum();
        var peak = 0; for (var i = 1; i < bands.length; i++) if (bands[i] > bands[peak]) peak = i;)");
    // 1 kHz falls in sample 43 of 1024 (23.4 Hz each), which the logarithmic scale puts in band
    // floor(ln 42 / ln 1022 x 63) = 33 of 64.
    EXPECT_EQ(engine.Evaluate("bands.length"), 64);
    EXPECT_EQ(engine.Evaluate("peak"), 33);
    EXPECT_GT(engine.Evaluate("bands[33]").get<double>(), 0.05);
    // Bands well away from the tone on both sides must together stay below one hundredth of the
    // peak.
    EXPECT_LT(engine.Evaluate("bands[20] + bands[50]").get<double>(), engine.Evaluate("bands[33]").get<double>() * 0.01);
    // At most one band per sample; a single band holds the loudest sample of all.
    EXPECT_EQ(engine.Evaluate("radio.getSpectrum(5000).length"), 1024);
    EXPECT_EQ(engine.Evaluate("radio.getSpectrum(1).length"), 1);
    EXPECT_EQ(engine.Evaluate("radio.getSpectrum(1)[0] >= bands[33]"), true);

    engine.ExecuteScript("radio.getSpectrum(0);");
    // Zero bands is an error the script gets, whereas 5000 above is quietly reduced to 1024.
    EXPECT_THAT(LastError(), HasSubstr("getSpectrum takes a number of bands of at least 1."));
    // Silence once paused: the spectrum follows what the source plays.
    engine.ExecuteScript("radio.pauseAudio();");
    // The largest band being exactly 0 means that all of them are, since none is negative.
    EXPECT_EQ(engine.Evaluate("Math.max.apply(null, radio.getSpectrum())"), 0);
}

// Separates the two ways to start: resumeAudio goes on from the paused position, while playAudio
// begins again at 0 even when the sound was paused.
TEST_F(MediaSpotsTest, AudioPlaysFromTheStartResumesWhereItWasAndClampsItsLevels) {
    auto radio = AddTone(440);
    auto& source = *radio->AudioSource().Value();
    auto& engine = Engine();
    engine.ExecuteScript("var radio = Space.getSpot('Radio'); radio.playAudio();");
    host.runtime.TickSeconds(0.5);
    engine.ExecuteScript("radio.pauseAudio(); var pausedAt = radio.time;");
    EXPECT_FALSE(source.IsPlaying());
    EXPECT_EQ(engine.Evaluate("radio.isAudioPausing"), true);
    // Half a second was played; the lower bound leaves room for a late start.
    EXPECT_GT(engine.Evaluate("pausedAt").get<double>(), 0.3);
    engine.ExecuteScript("radio.resumeAudio();");
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(engine.Evaluate("radio.time >= pausedAt"), true);
    engine.ExecuteScript("radio.pauseAudio(); radio.playAudio();");
    EXPECT_TRUE(source.IsPlaying());
    // Well below the paused position of over 0.3, so the sound must have gone back to the start
    // and not just resumed.
    EXPECT_LT(engine.Evaluate("radio.time").get<double>(), 0.05);

    // The rows run in order on the same playing sound. With a clip of 2 seconds, progress 0.5 is
    // second 1 and time 0.5 is progress 0.25. No frame passes between a write and its read, which
    // allows the small tolerance.
    struct Case {
        const char* write;
        const char* read;
        double expected;
    } cases[] = {
        {"radio.volume = 2", "radio.volume", 1},
        {"radio.volume = -1", "radio.volume", 0},
        {"radio.volume = 0.25", "radio.volume", 0.25},
        {"radio.spatialization = 7", "radio.spatialization", 1},
        {"radio.spatialization = -3", "radio.spatialization", 0},
        {"radio.timeProgress = 0.5", "radio.time", 1},
        {"radio.time = 0.5", "radio.timeProgress", 0.25},
        {"radio.rewindAudio()", "radio.time", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.write);
        engine.ExecuteScript(std::string(c.write) + ";");
        EXPECT_NEAR(engine.Evaluate(c.read).get<double>(), c.expected, 1e-6);
    }
    EXPECT_EQ(engine.Evaluate("radio.length"), 2);
}

// Pausing applies to the sound alone. The move takes one second to x = 2, and after half of it the
// spot must be clearly on its way; the bound of 0.2 is loose, so it doesn't depend on how the
// movement is eased.
TEST_F(MediaSpotsTest, PausingTheSoundLeavesTheSpotsMovementGoing) {
    AddTone(440);
    auto& engine = Engine();
    engine.ExecuteScript(R"(var radio = Space.getSpot('Radio'); radio.playAudio();
        radio.moveTo(new Vector3(2, 0, 0), 1); radio.pauseAudio();)");
    host.runtime.TickSeconds(0.5);
    EXPECT_EQ(engine.Evaluate("radio.isAudioPausing"), true);
    EXPECT_GT(engine.Evaluate("radio.position.x").get<double>(), 0.2);
}

// A trigger fires when the medium's time passes its mark between two runs of the trigger manager.
// The first run sees 0.95 and 9.9, just before the marks at 1 and 10, and fires nothing; the
// second sees 1.01 and 10.01 and fires both.
TEST_F(MediaSpotsTest, TimedTriggersFollowTheTimeOfTheAudioSpotOrTheVideo) {
    auto player = std::make_shared<Player>();
    AddVideo(player);
    AddTone(440);
    auto& engine = Engine();
    // The radio is paused so that its time moves by the script's writes and not by playing.
    engine.ExecuteScript(R"(var fired = [];
        var radio = Space.getSpot('Radio'), video = Space.getSpot('Clip').video;
        radio.addTrigger(function () { fired.push('audio'); }, 1);
        var h = video.addTrigger(function () { fired.push('video'); }, 10);
        radio.time = 0.95; radio.pauseAudio();)");
    player->time = 9.9;
    const double frame = 1.0 / 60;
    // Run by hand and not through host ticks, so the test decides which times two successive runs
    // see.
    engine.triggerManager().Execute(frame);
    EXPECT_EQ(engine.Evaluate("fired"), ScriptValue::parse("[]"));
    engine.ExecuteScript("radio.time = 1.01;");
    player->time = 10.01;
    engine.triggerManager().Execute(frame);
    // Sorted, because the order in which the two triggers fire isn't part of the check.
    EXPECT_EQ(engine.Evaluate("fired.sort()"), ScriptValue::parse(R"(["audio", "video"])"));

    // Resetting would let the trigger fire again, so passing 10 a second time shows that the
    // removal took effect.
    engine.ExecuteScript("video.resetTrigger(h); video.removeTrigger(h); fired = [];");
    player->time = 9.9;
    engine.triggerManager().Execute(frame);
    player->time = 10.01;
    engine.triggerManager().Execute(frame);
    EXPECT_EQ(engine.Evaluate("fired"), ScriptValue::parse("[]"));
}
