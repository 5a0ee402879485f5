#include "core/utils/SavWav.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"

namespace korvan {
namespace {

void PutU16(std::vector<uint8_t>& out, size_t at, uint16_t value) {
    out[at] = static_cast<uint8_t>(value);
    out[at + 1] = static_cast<uint8_t>(value >> 8);
}

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

void PutTag(std::vector<uint8_t>& out, size_t at, const char (&tag)[5]) { std::copy_n(tag, 4, out.begin() + at); }

int16_t ToPcm16(float sample) {
    // Out-of-range values are clipped: converting them unclamped would wrap around into noise.
    if (std::isnan(sample)) return 0;
    return static_cast<int16_t>(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
}

bool EndsWithWav(std::string_view name) {
    if (name.size() < 4) return false;
    std::string tail(name.substr(name.size() - 4));
    std::transform(tail.begin(), tail.end(), tail.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return tail == ".wav";
}

}  // namespace

std::vector<uint8_t> SavWav::Save(const media::AudioClip& clip) {
    const auto channels = static_cast<uint64_t>(clip.Channels());
    const uint64_t dataSize = static_cast<uint64_t>(clip.Samples()) * channels * 2;
    if (dataSize > std::numeric_limits<uint32_t>::max() - (HEADER_SIZE - 8))
        throw std::length_error(fmt::format("audio clip \"{}\" is too long for a WAV file", clip.Name()));

    std::vector<uint8_t> wav(HEADER_SIZE + dataSize);
    size_t at = HEADER_SIZE;
    for (float sample : clip.GetData()) {
        PutU16(wav, at, static_cast<uint16_t>(ToPcm16(sample)));
        at += 2;
    }

    const auto frequency = static_cast<uint32_t>(clip.Frequency());
    PutTag(wav, 0, "RIFF");
    PutU32(wav, 4, static_cast<uint32_t>(wav.size() - 8));
    PutTag(wav, 8, "WAVE");
    PutTag(wav, 12, "fmt ");
    PutU32(wav, 16, 16);
    PutU16(wav, 20, 1);
    PutU16(wav, 22, static_cast<uint16_t>(channels));
    PutU32(wav, 24, frequency);
    PutU32(wav, 28, static_cast<uint32_t>(frequency * channels * 2));
    PutU16(wav, 32, static_cast<uint16_t>(channels * 2));
    PutU16(wav, 34, 16);
    PutTag(wav, 36, "data");
    PutU32(wav, 40, static_cast<uint32_t>(dataSize));
    return wav;
}

std::filesystem::path SavWav::Save(std::string_view fileName, const media::AudioClip& clip) {
    std::filesystem::path relative{std::string(fileName)};
    const bool escapes = std::any_of(relative.begin(), relative.end(), [](const auto& part) { return part == ".."; });
    if (fileName.empty() || relative.is_absolute() || escapes)
        throw std::invalid_argument(
            fmt::format("\"{}\" is not a file name inside the persistent data folder", fileName));
    if (!EndsWithWav(fileName)) relative += ".wav";

    const auto path = std::filesystem::path(engine::Application::PersistentDataPath()) / relative;
    Log::Info("{}", path.string());
    const auto wav = Save(clip);
    engine::Files::WriteAllTextAtomically(path.string(), std::string(wav.begin(), wav.end()));
    return path;
}

std::shared_ptr<media::AudioClip> SavWav::TrimSilence(const media::AudioClip& clip, float min) {
    const auto samples = clip.GetData();
    return TrimSilence(samples, min, clip.Channels(), clip.Frequency());
}

std::shared_ptr<media::AudioClip> SavWav::TrimSilence(std::span<const float> samples, float min, int channels,
                                                      int frequency, bool is3D, bool stream) {
    if (channels <= 0 || frequency <= 0 || samples.size() % static_cast<size_t>(channels) != 0)
        throw std::invalid_argument(fmt::format("{} samples are not whole frames of {} channels at {} Hz",
                                                samples.size(), channels, frequency));
    const size_t width = static_cast<size_t>(channels);
    const size_t frames = samples.size() / width;
    const auto loud = [&](size_t frame) {
        for (size_t c = 0; c < width; ++c)
            if (std::abs(samples[frame * width + c]) > min) return true;
        return false;
    };
    size_t first = 0;
    while (first < frames && !loud(first)) ++first;
    size_t end = frames;
    while (end > first && !loud(end - 1)) --end;

    auto trimmed = media::AudioClip::Create("TempClip", static_cast<int>(end - first), channels, frequency, is3D, stream);
    trimmed->SetData(samples.subspan(first * width, (end - first) * width), 0);
    return trimmed;
}

}  // namespace korvan
