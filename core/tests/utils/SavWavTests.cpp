/*
 * Checks how audio clips become 16-bit PCM WAV data, are saved as files and are trimmed of
 * silence. The header and sample tests decode the bytes themselves with small little-endian
 * readers, so they do not rely on the writer's own idea of the layout. The file tests run under a
 * runtime whose data folder is temporary, and compare each file with the bytes the in-memory form
 * of Save produces. The trimming tests work on raw samples as well as on clips, and count in
 * frames, one sample per channel.
 */
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "core/utils/SavWav.h"
#include "platform/crypto/Hash.h"
#include "platform/crypto/RandomBytes.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"

using namespace korvan;

namespace {

// Reads little-endian. The top byte is widened to unsigned first, since shifting a set high bit
// into an int's sign bit is not a clean conversion to rely on.
uint32_t U32(const std::vector<uint8_t>& b, size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
std::string Tag(const std::vector<uint8_t>& b, size_t at) { return std::string(b.begin() + at, b.begin() + at + 4); }

// Without samples the clip keeps the silence it was created with, which is enough where only sizes
// and headers matter.
std::shared_ptr<media::AudioClip> Clip(int frames, int channels, int frequency, std::vector<float> samples = {}) {
    auto clip = media::AudioClip::Create("clip", frames, channels, frequency, false, false);
    if (!samples.empty()) clip->SetData(samples, 0);
    return clip;
}

}  // namespace

TEST(SavWav, WritesTheHeaderForEveryChannelCount) {
    struct Case {
        int channels;
        size_t bytes;
        uint32_t byteRate;
        uint16_t blockAlign;
    };
    // The size is 44 header bytes plus frames × channels × 2: 1000 mono frames give 2044. The byte
    // rate is frequency × block alignment, so stereo gives 16000 × 4 = 64000.
    for (const Case c : {Case{1, 2044, 32000, 2}, Case{2, 4044, 64000, 4}}) {
        const auto wav = SavWav::Save(*Clip(1000, c.channels, 16000));
        ASSERT_EQ(wav.size(), c.bytes);
        EXPECT_EQ(Tag(wav, 0), "RIFF");
        // The RIFF size leaves out the tag and the size field itself, 8 bytes together.
        EXPECT_EQ(U32(wav, 4), c.bytes - 8);
        EXPECT_EQ(Tag(wav, 8), "WAVE");
        EXPECT_EQ(Tag(wav, 12), "fmt ");
        EXPECT_EQ(U32(wav, 16), 16u);
        EXPECT_EQ(U16(wav, 20), 1u);
        EXPECT_EQ(U16(wav, 22), c.channels);
        EXPECT_EQ(U32(wav, 24), 16000u);
        EXPECT_EQ(U32(wav, 28), c.byteRate);
        EXPECT_EQ(U16(wav, 32), c.blockAlign);
        EXPECT_EQ(U16(wav, 34), 16u);
        EXPECT_EQ(Tag(wav, 36), "data");
        EXPECT_EQ(U32(wav, 40), c.bytes - 44);
    }
}

TEST(SavWav, ScalesSamplesToSigned16BitAndClipsOutOfRangeValues) {
    const auto wav = SavWav::Save(*Clip(3, 2, 8000, {0.5f, -1.0f, 1.5f, -2.0f, std::nanf(""), 0.0f}));
    // Samples are scaled by 32767 and cut towards zero: 0.5 gives 16383.5, stored as 16383. Values
    // beyond ±1 are clipped first, so -32768 never occurs here, and NaN becomes 0.
    const int16_t expected[] = {16383, -32767, 32767, -32767, 0, 0};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(static_cast<int16_t>(U16(wav, 44 + 2 * i)), expected[i]) << "sample " << i;
}

// A runtime whose persistent data folder is a fresh temporary folder.
class SavWavFileTest : public testing::Test {
protected:
    // The random name keeps runs at the same time apart. `folder_` must stay declared before
    // `runtime_`, whose settings are built from it.
    SavWavFileTest()
        : folder_(std::filesystem::temp_directory_path() /
                  ("korvan-savwav-" + crypto::Sha256Hex(crypto::BytesToString(crypto::RandomBytes(8))).substr(0, 12))),
          runtime_(Settings(folder_)) {}
    ~SavWavFileTest() override { std::filesystem::remove_all(folder_); }

    static engine::RuntimeSettings Settings(const std::filesystem::path& folder) {
        engine::RuntimeSettings settings;
        settings.persistentDataPath = (folder / "data").string();
        settings.temporaryCachePath = (folder / "cache").string();
        return settings;
    }
    static std::vector<uint8_t> Read(const std::filesystem::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path folder_;
    engine::Runtime runtime_;
};

TEST_F(SavWavFileTest, SavesUnderTheDataFolderWithTheWavExtension) {
    const auto data = folder_ / "data";
    const auto clip = Clip(10, 1, 8000);
    std::vector<std::string> logged;
    // The returned handle is kept so that listening lasts for the whole test. It is declared after
    // `logged` and so is destroyed before the vector its callback writes to.
    const auto listening = Log::OnMessage([&](const LogMessage& message) { logged.push_back(message.text); });
    struct Case {
        std::string name;
        std::string file;
    };
    // The extension is added only when missing, whatever its case, so "Take.WAV" stays as it is. A
    // name may contain a subfolder that does not exist yet.
    const Case cases[] = {{"question", "question.wav"}, {"Take.WAV", "Take.WAV"}, {"rec/q1", "rec/q1.wav"}};
    for (const auto& c : cases) {
        const auto path = SavWav::Save(c.name, *clip);
        EXPECT_EQ(path, data / c.file);
        EXPECT_EQ(Read(path), SavWav::Save(*clip)) << c.name;
        EXPECT_EQ(logged.back(), path.string());
    }
    // A second save replaces the file.
    SavWav::Save("question", *Clip(20, 1, 8000));
    // 20 mono frames of 2 bytes make 40 bytes after the header. Appending to the earlier file
    // would give a larger size.
    EXPECT_EQ(Read(data / "question.wav").size(), 44u + 40u);
}

TEST_F(SavWavFileTest, RefusesNamesThatLeaveTheDataFolder) {
    const auto clip = Clip(10, 1, 8000);
    // The second name starts inside the data folder but climbs out of it, so looking at the
    // beginning of a name is not enough. The empty one names no file.
    for (const std::string name : {"../escape", "a/../../escape", "/tmp/escape", ""})
        EXPECT_THROW(SavWav::Save(name, *clip), std::invalid_argument) << name;
    // This is where "../escape" would have landed, one level above the data folder.
    EXPECT_FALSE(std::filesystem::exists(folder_ / "escape.wav"));
}

TEST(SavWav, TrimSilenceCutsQuietFramesAtBothEnds) {
    struct Case {
        const char* name;
        std::vector<float> samples;
        int channels;
        float min;
        std::vector<float> trimmed;
    };
    // A sample exactly at the threshold counts as quiet: with 0.1 both outer samples go, while
    // -0.3 stays because its magnitude counts. Quiet samples between louder ones are kept.
    const Case cases[] = {
        {"exact zeros", {0, 0, 0.5f, 0, 0.2f, 0}, 1, 0, {0.5f, 0, 0.2f}},
        {"below a threshold", {0.1f, -0.3f, 0.05f, 0.2f, -0.1f}, 1, 0.1f, {-0.3f, 0.05f, 0.2f}},
        {"nothing quiet", {0.5f, -0.5f}, 1, 0, {0.5f, -0.5f}},
        // Frames are judged by their loudest channel and cut whole.
        {"stereo", {0, 0, 0, 0.3f, 0.1f, 0, 0, 0}, 2, 0, {0, 0.3f, 0.1f, 0}},
        {"all silent", {0, 0, 0, 0}, 2, 0, {}},
        {"empty", {}, 1, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto trimmed = SavWav::TrimSilence(c.samples, c.min, c.channels, 22050);
        EXPECT_EQ(trimmed->Name(), "TempClip");
        EXPECT_EQ(trimmed->Channels(), c.channels);
        EXPECT_EQ(trimmed->Frequency(), 22050);
        // Samples() counts frames, so the number of values is divided by the channel count: four
        // stereo values are 2.
        EXPECT_EQ(trimmed->Samples(), static_cast<int>(c.trimmed.size()) / c.channels);
        EXPECT_EQ(trimmed->GetData(), c.trimmed);
    }
}

TEST(SavWav, TrimSilenceOfAClipKeepsEveryChannel) {
    const auto clip = Clip(4, 2, 44100, {0, 0, 0.2f, -0.4f, 0.6f, 0.8f, 0, 0});
    const auto trimmed = SavWav::TrimSilence(*clip, 0);
    EXPECT_EQ(trimmed->GetData(), (std::vector<float>{0.2f, -0.4f, 0.6f, 0.8f}));
    EXPECT_EQ(trimmed->Frequency(), 44100);
    EXPECT_EQ(clip->Samples(), 4);  // the source is left as it was
    // A wholly silent clip trims to zero frames and can still be saved, as a header with no data.
    EXPECT_EQ(SavWav::Save(*SavWav::TrimSilence(*Clip(3, 1, 8000), 0)).size(), 44u);

    // Three values cannot be split into stereo frames, so the call is refused instead of dropping
    // the last one.
    const float partial[] = {0.1f, 0.2f, 0.3f};
    EXPECT_THROW(SavWav::TrimSilence(partial, 0, 2, 8000), std::invalid_argument);
}
