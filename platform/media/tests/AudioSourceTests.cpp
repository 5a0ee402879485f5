// Decoding files into clips, sources playing them with the frame clock into the null output, and
// the spectrum of what they play.

#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/media/AudioDecoder.h"
#include "platform/media/AudioOutput.h"
#include "platform/media/AudioSource.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::media {
namespace {

// A 16-bit PCM WAV file of a sine tone.
std::vector<std::uint8_t> ToneWav(double hertz, double seconds, int rate, int channels) {
    const int frames = static_cast<int>(seconds * rate);
    std::vector<std::uint8_t> out;
    auto put = [&](std::uint32_t value, int bytes) {
        // RIFF fields are little-endian, so the low byte goes first; the samples below use the
        // same helper.
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    };
    const std::uint32_t data = static_cast<std::uint32_t>(frames * channels * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size counts what follows this field: 36 bytes of headers plus the sample data.
    put(36 + data, 4);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    put(16, 4);
    // Format tag 1 is uncompressed PCM.
    put(1, 2);
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate * channels * 2), 4);
    put(static_cast<std::uint32_t>(channels * 2), 2);
    put(16, 2);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    put(data, 4);
    for (int i = 0; i < frames; ++i) {
        // A crest of 16000 out of 32768 decodes to about 0.488, the full level the tests below
        // calculate with. Every channel gets the same value.
        const auto v = static_cast<std::int16_t>(std::lround(16000 * std::sin(2 * std::numbers::pi * hertz * i / rate)));
        for (int c = 0; c < channels; ++c) put(static_cast<std::uint16_t>(v), 2);
    }
    return out;
}

TEST(AudioDecoderTest, WavFilesDecodeToClipsAndOtherBytesFailClearly) {
    auto clip = DecodeAudio(ToneWav(440, 0.5, 8000, 2), AudioType::WAV, "tone.wav");
    EXPECT_EQ(clip->Channels(), 2);
    EXPECT_EQ(clip->Frequency(), 8000);
    // Samples counts frames, not single values: 0.5 s at 8000 per second is 4000, although the
    // stereo data holds 8000 values.
    EXPECT_EQ(clip->Samples(), 4000);
    float frame[2];
    clip->GetData(frame, 5);  // a quarter period in at 400 samples per second
    EXPECT_NEAR(frame[0], 16000.0f / 32768.0f * std::sin(2 * std::numbers::pi * 440 * 5 / 8000.0), 1e-3);
    EXPECT_EQ(frame[0], frame[1]);

    const std::string junk = "this is no audio file";
    try {
        DecodeAudio(std::vector<std::uint8_t>(junk.begin(), junk.end()), AudioType::MPEG, "junk.mp3");
        FAIL() << "decoded junk";
    } catch (const std::runtime_error& error) {
        // The error has to name the file it was given, so that a failed load can be traced from
        // the message alone.
        EXPECT_NE(std::string(error.what()).find("junk.mp3"), std::string::npos);
    }
    EXPECT_THROW(DecodeAudio({}, AudioType::WAV, "empty.wav"), std::runtime_error);
}

TEST(AudioDecoderTest, TypesComeFromTheExtensionWithoutTheQuery) {
    // The first case needs both rules at once: the query is cut before the extension is looked
    // for, or .wav would win, and the extension is matched whatever its case.
    const std::pair<const char*, AudioType> cases[] = {
        {"http://x/a.MP3?v=.wav", AudioType::MPEG}, {"a.aif", AudioType::AIFF}, {"a.aiff", AudioType::AIFF},
        {"a.ogg", AudioType::OGGVORBIS},           {"a.xm", AudioType::XM},     {"a.flac", AudioType::UNKNOWN},
        {"noext", AudioType::UNKNOWN},             {"", AudioType::UNKNOWN},
    };
    for (const auto& [name, type] : cases) EXPECT_EQ(AudioTypeFromFileName(name), type) << name;
}

// The output is one shared instance that keeps what it recorded, so it is cleared before and after
// each test. A tick lasts 0.02 s, which is 960 output frames at 48000 per second.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        AudioOutput::Instance().Clear();
        runtime.SetFrameSeconds(0.02);
    }
    ~AudioSourceTest() override { AudioOutput::Instance().Clear(); }

    // Play is not called here: a source with a clip starts by itself on the first tick.
    engine::Ref<AudioSource> Source(std::shared_ptr<AudioClip> clip, Vector3 at = Vector3(0.0f)) {
        auto object = engine::GameObject::Create("Source");
        object->GetTransform().SetPosition(at);
        auto source = object->AddComponent<AudioSource>();
        source->SetClip(std::move(clip));
        return source;
    }
    // Peak levels of the left and right channels recorded so far.
    static std::pair<float, float> Peaks() {
        // Covers everything since the last Clear, so an earlier loud passage hides a later quiet
        // one. With nothing recorded both peaks are 0.
        float left = 0, right = 0;
        const auto& recorded = AudioOutput::Instance().Recorded();
        for (size_t i = 0; i + 1 < recorded.size(); i += 2) {
            left = std::max(left, std::abs(recorded[i]));
            right = std::max(right, std::abs(recorded[i + 1]));
        }
        return {left, right};
    }

    testing::TestRuntime runtime;
    std::shared_ptr<AudioClip> tone = DecodeAudio(ToneWav(1000, 1.0, 48000, 1), AudioType::WAV, "tone.wav");
};

TEST_F(AudioSourceTest, PlaysWithTheFrameClockPausesSeeksAndEnds) {
    auto source = Source(tone);
    source->SetLoop(false);
    runtime.Tick();
    ASSERT_TRUE(source->IsPlaying());  // plays on start
    runtime.Tick(10);
    // The tolerance is just over one tick, so both 0.20 and 0.22 pass, whether or not the starting
    // tick moves the time.
    EXPECT_NEAR(source->Time(), 0.2, 0.021);
    // All 11 ticks, the starting one included, write 960 stereo frames.
    EXPECT_EQ(AudioOutput::Instance().Recorded().size(), 11u * 960 * 2);

    source->Pause();
    const float paused = source->Time();
    runtime.Tick(5);
    EXPECT_FLOAT_EQ(source->Time(), paused);
    source->Play();  // continues where it was
    runtime.Tick();
    EXPECT_NEAR(source->Time(), paused + 0.02, 1e-4);

    source->SetTime(30);  // clamped to the length, then it ends
    EXPECT_FLOAT_EQ(source->Time(), 1.0f);
    // Setting the time to the end does not stop the source; the next tick finds the end, stops it
    // and rewinds to 0.
    runtime.Tick();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_FLOAT_EQ(source->Time(), 0.0f);

    source->SetLoop(true);
    source->Play();
    source->SetTime(0.99f);
    runtime.Tick(2);
    EXPECT_TRUE(source->IsPlaying());
    // 0.99 plus two ticks is 1.03, which wraps round the 1 s clip to 0.03; the overshoot is kept,
    // not dropped.
    EXPECT_NEAR(source->Time(), 0.03, 1e-3);
}

TEST_F(AudioSourceTest, FlatSoundIsEvenPositionedSoundIsPannedAndFadesWithDistance) {
    // Expected peaks at volume 1; the checks halve them for the volume of 0.5.
    struct Case {
        float blend;
        Vector3 at;
        float left, right;
    };
    const float full = 16000.0f / 32768.0f;
    // Blend 0 ignores the position. At blend 1 the level falls as one over the distance, so 4
    // units away leaves a quarter, and a sound straight ahead gives each side the square root of a
    // half.
    const Case cases[] = {
        {0.0f, Vector3(10, 0, 0), full, full},
        {1.0f, Vector3(0, 0, 1), full * std::sqrt(0.5f), full * std::sqrt(0.5f)},
        {1.0f, Vector3(4, 0, 0), 0.0f, full / 4},
        {1.0f, Vector3(-2, 0, 0), full / 2, 0.0f},
    };
    for (const auto& c : cases) {
        AudioOutput::Instance().Clear();
        auto source = Source(tone, c.at);
        source->SetSpatialBlend(c.blend);
        source->SetVolume(0.5f);
        // A 1000 Hz period is 48 samples, so sample 12 falls exactly on the crest and the peak can
        // be compared closely.
        runtime.Tick(3);
        const auto [left, right] = Peaks();
        EXPECT_NEAR(left, 0.5f * c.left, 2e-3f) << c.blend << " at x " << c.at.x;
        EXPECT_NEAR(right, 0.5f * c.right, 2e-3f) << c.blend << " at x " << c.at.x;
        // Without this the source would go on playing into the next case's recording.
        engine::Object::DestroyImmediate(engine::Ref<engine::Object>(&source->GetGameObject()));
    }
}

TEST_F(AudioSourceTest, MutedSourcesKeepPlayingSilently) {
    auto source = Source(tone);
    source->SetMute(true);
    runtime.Tick(3);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_GT(source->Time(), 0.0f);
    EXPECT_EQ(Peaks().first, 0.0f);
    source->SetMute(false);
    runtime.Tick();
    // Peaks still spans the muted ticks, but those were silent, so this level can only come from
    // the tick after unmuting.
    EXPECT_GT(Peaks().first, 0.4f);
}

TEST_F(AudioSourceTest, OneShotsSoundOverTheClipAtTheirScaleAndEndByThemselves) {
    auto constant = AudioClip::Create("constant", 4800, 1, 48000, false, false);  // 0.1 s
    constant->SetData(std::vector<float>(4800, 0.5f), 0);
    auto source = Source(nullptr);
    source->SetVolume(0.5f);
    source->PlayOneShot(constant, 2.0f);
    source->PlayOneShot(constant, 1.0f);
    EXPECT_FALSE(source->IsPlaying());  // the source's own clip is not playing
    runtime.Tick();
    // One-shots add up, and a scale above 1 is not cut: samples of 0.5 times scales 2 + 1 times
    // volume 0.5 give 0.75.
    EXPECT_NEAR(Peaks().first, 0.5f * (2.0f + 1.0f) * 0.5f, 1e-5);
    // Six ticks in all make 0.12 s, past the 0.1 s clip.
    runtime.Tick(5);
    EXPECT_FALSE(source->IsPlayingOneShot());

    source->PlayOneShot(constant);
    source->Stop();
    EXPECT_FALSE(source->IsPlayingOneShot());
}

TEST_F(AudioSourceTest, TheSpectrumOfAOneKilohertzTonePeaksInItsBand) {
    auto source = Source(tone);
    // 4800 samples have played by now, more than the 2048 that 1024 bins span.
    runtime.Tick(5);
    std::vector<float> bins(1024);
    source->GetSpectrumData(bins, 0, FFTWindow::BlackmanHarris);
    const auto peak = static_cast<size_t>(std::max_element(bins.begin(), bins.end()) - bins.begin());
    const double binHertz = 48000.0 / (2 * bins.size());
    // Bin k is centred on k x binHertz.
    EXPECT_LE(std::abs(static_cast<double>(peak) * binHertz - 1000.0), binHertz / 2);
    EXPECT_GT(bins[peak], 0.1f);
    // Half the peak's index is near 492 Hz, where the window must keep leakage under a hundredth
    // of the peak.
    EXPECT_LT(bins[peak / 2], bins[peak] * 0.01f);

    source->Stop();
    // A stopped source reports silence, not the last spectrum it had.
    source->GetSpectrumData(bins, 0, FFTWindow::BlackmanHarris);
    EXPECT_EQ(*std::max_element(bins.begin(), bins.end()), 0.0f);
    // 100 is not a power of two; such a size is refused, not rounded.
    std::vector<float> odd(100);
    EXPECT_THROW(source->GetSpectrumData(odd, 0, FFTWindow::Rectangular), std::invalid_argument);
}

}  // namespace
}  // namespace korvan::media
