/*
 * Turns an encoded audio file held in memory into an AudioClip. DecodeAudio lets libavformat read
 * the bytes through MemoryReader, picks the best audio stream, decodes it packet by packet and
 * converts the output to interleaved floats, which are copied into the clip at the end. Session
 * owns the library objects in between, so each failure can simply throw. The type guessed from a
 * file name is only a first hint for the container.
 */
#include "platform/media/AudioDecoder.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

namespace korvan::media {

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 127 may have.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// A null result means no hint, and the container is then probed from the bytes. The four tracker
// formats share one demuxer.
const char* ContainerOf(AudioType type) {
    switch (type) {
        case AudioType::AAC: return "aac";
        case AudioType::AIFF: return "aiff";
        case AudioType::MPEG: return "mp3";
        case AudioType::OGGVORBIS: return "ogg";
        case AudioType::WAV: return "wav";
        case AudioType::IT:
        case AudioType::MOD:
        case AudioType::S3M:
        case AudioType::XM: return "libopenmpt";
        default: return nullptr;
    }
}

std::string Error(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

// The bytes are borrowed, so they must outlive the reader. Both callbacks keep position within
// 0..bytes.size(), which is why the subtraction in Read cannot wrap.
struct MemoryReader {
    std::span<const std::uint8_t> bytes;
    size_t position = 0;

    static int Read(void* opaque, uint8_t* buffer, int size) {
        auto& self = *static_cast<MemoryReader*>(opaque);
        const size_t left = self.bytes.size() - self.position;
        // The end has to be reported as AVERROR_EOF; libavformat does not take a return of 0 as
        // the end of the data.
        if (left == 0) return AVERROR_EOF;
        const size_t n = std::min(left, static_cast<size_t>(size));
        std::memcpy(buffer, self.bytes.data() + self.position, n);
        self.position += n;
        return static_cast<int>(n);
    }
    static int64_t Seek(void* opaque, int64_t offset, int whence) {
        auto& self = *static_cast<MemoryReader*>(opaque);
        const auto size = static_cast<int64_t>(self.bytes.size());
        // AVSEEK_SIZE is a question about the total size, not a move, so position stays as it is.
        if (whence == AVSEEK_SIZE) return size;
        int64_t target = offset;
        // AVSEEK_FORCE is a flag that may be added to whence, so it is masked off before the
        // comparison. With neither SEEK_CUR nor SEEK_END the offset counts from the start.
        if ((whence & ~AVSEEK_FORCE) == SEEK_CUR) target += static_cast<int64_t>(self.position);
        else if ((whence & ~AVSEEK_FORCE) == SEEK_END) target += size;
        if (target < 0 || target > size) return -1;
        self.position = static_cast<size_t>(target);
        return target;
    }
};

// Everything the decode holds, released in reverse order whatever way it ends.
struct Session {
    // The io context holds a pointer to this member, so a Session must stay where it is once the
    // io is set up.
    MemoryReader reader;
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    ~Session() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        swr_free(&resampler);
        avcodec_free_context(&codec);
        if (format) avformat_close_input(&format);
        // libavformat may have replaced the buffer it was given, so the one to free is the one io
        // holds now. It goes after the format, which reads through io, and before io itself, which
        // does not free it. Closing the format leaves io alone because of AVFMT_FLAG_CUSTOM_IO.
        if (io) av_free(io->buffer);
        avio_context_free(&io);
    }
};

}  // namespace

AudioType AudioTypeFromFileName(std::string_view nameOrUrl) {
    // The query goes first, since it may itself hold slashes and dots: "music/Song.MP3?v=1.ogg"
    // becomes "music/Song.MP3", then "Song.MP3", then ".mp3", which is MPEG. Cutting the folders
    // before looking for the dot makes "v1.2/song" UNKNOWN.
    const auto query = nameOrUrl.find('?');
    if (query != std::string_view::npos) nameOrUrl = nameOrUrl.substr(0, query);
    const auto slash = nameOrUrl.find_last_of('/');
    if (slash != std::string_view::npos) nameOrUrl = nameOrUrl.substr(slash + 1);
    const auto dot = nameOrUrl.find_last_of('.');
    if (dot == std::string_view::npos) return AudioType::UNKNOWN;
    const std::string ext = Lower(nameOrUrl.substr(dot));
    if (ext == ".aac") return AudioType::AAC;
    if (ext == ".aif" || ext == ".aiff") return AudioType::AIFF;
    if (ext == ".it") return AudioType::IT;
    if (ext == ".mod") return AudioType::MOD;
    if (ext == ".mp2" || ext == ".mp3") return AudioType::MPEG;
    if (ext == ".ogg") return AudioType::OGGVORBIS;
    if (ext == ".s3m") return AudioType::S3M;
    if (ext == ".wav") return AudioType::WAV;
    if (ext == ".xm") return AudioType::XM;
    return AudioType::UNKNOWN;
}

std::shared_ptr<AudioClip> DecodeAudio(std::span<const std::uint8_t> bytes, AudioType type, std::string name) {
    if (bytes.empty()) throw std::runtime_error("the audio file '" + name + "' is empty");
    Session s;
    s.reader.bytes = bytes;
    constexpr int kBuffer = 1 << 15;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBuffer));
    if (!buffer) throw std::bad_alloc();
    s.io = avio_alloc_context(buffer, kBuffer, 0, &s.reader, &MemoryReader::Read, nullptr, &MemoryReader::Seek);
    // Until io exists Session does not know the buffer, so it is freed by hand here.
    if (!s.io) {
        av_free(buffer);
        throw std::bad_alloc();
    }
    s.format = avformat_alloc_context();
    s.format->pb = s.io;
    s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
    const AVInputFormat* hint = nullptr;
    if (const char* container = ContainerOf(type)) hint = av_find_input_format(container);
    int rc = avformat_open_input(&s.format, nullptr, hint, nullptr);
    if (rc < 0 && hint) {
        // The extension may lie: let the bytes tell.
        avio_seek(s.io, 0, SEEK_SET);
        // A failed avformat_open_input has freed the context and set the pointer to null, so the
        // second try needs a new one. The io is not freed with it and only has to be rewound.
        s.format = avformat_alloc_context();
        s.format->pb = s.io;
        s.format->flags |= AVFMT_FLAG_CUSTOM_IO;
        rc = avformat_open_input(&s.format, nullptr, nullptr, nullptr);
    }
    if (rc < 0) throw std::runtime_error("'" + name + "' is not an audio file that can be read: " + Error(rc));
    if ((rc = avformat_find_stream_info(s.format, nullptr)) < 0)
        throw std::runtime_error("'" + name + "' has no readable streams: " + Error(rc));
    const AVCodec* decoder = nullptr;
    const int stream = av_find_best_stream(s.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (stream < 0 || !decoder) throw std::runtime_error("'" + name + "' has no audio stream");
    s.codec = avcodec_alloc_context3(decoder);
    if (!s.codec || avcodec_parameters_to_context(s.codec, s.format->streams[stream]->codecpar) < 0 ||
        (rc = avcodec_open2(s.codec, decoder, nullptr)) < 0)
        throw std::runtime_error("the audio of '" + name + "' cannot be decoded");
    const int channels = s.codec->ch_layout.nb_channels;
    const int rate = s.codec->sample_rate;
    if (channels <= 0 || rate <= 0) throw std::runtime_error("the audio of '" + name + "' has no channels or rate");

    AVChannelLayout layout;
    // The output uses the default layout for the same number of channels and the same rate, so
    // only the sample format and, where they differ, the channel order change.
    av_channel_layout_default(&layout, channels);
    if (swr_alloc_set_opts2(&s.resampler, &layout, AV_SAMPLE_FMT_FLT, rate, &s.codec->ch_layout, s.codec->sample_fmt,
                            rate, 0, nullptr) < 0 ||
        swr_init(s.resampler) < 0)
        throw std::runtime_error("the samples of '" + name + "' cannot be converted");
    s.packet = av_packet_alloc();
    s.frame = av_frame_alloc();

    std::vector<float> samples;
    // Takes all the frames the decoder has ready and appends them to samples; one packet may give
    // none or several.
    auto drain = [&]() {
        while (avcodec_receive_frame(s.codec, s.frame) == 0) {
            // The room is an upper bound. The vector grows by that much, swr_convert writes
            // straight into it, and the second resize cuts it back to the frames really written,
            // or to the old size if the conversion failed.
            const int room = swr_get_out_samples(s.resampler, s.frame->nb_samples);
            const size_t start = samples.size();
            samples.resize(start + static_cast<size_t>(room) * channels);
            // Interleaved output has a single plane, so one pointer is enough. It must be taken
            // after the resize, which can move the data.
            auto* out = reinterpret_cast<uint8_t*>(samples.data() + start);
            const int got = swr_convert(s.resampler, &out, room, const_cast<const uint8_t**>(s.frame->extended_data),
                                        s.frame->nb_samples);
            samples.resize(start + static_cast<size_t>(std::max(got, 0)) * channels);
            av_frame_unref(s.frame);
        }
    };
    while (av_read_frame(s.format, s.packet) >= 0) {
        // Packets of other streams, and those the decoder refuses, are passed over without ending
        // the decode.
        if (s.packet->stream_index == stream && avcodec_send_packet(s.codec, s.packet) >= 0) drain();
        av_packet_unref(s.packet);
    }
    // A null packet tells the decoder that the input is over, so it hands out the frames it still
    // holds back; without it the end of the sound could be lost.
    avcodec_send_packet(s.codec, nullptr);
    drain();
    if (samples.empty()) throw std::runtime_error("'" + name + "' holds no audio samples");
    const int frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    // name is moved away here, so messages that use it have to come earlier.
    auto clip = AudioClip::Create(std::move(name), frames, channels, rate, true, false);
    clip->SetData(std::span<const float>(samples.data(), static_cast<size_t>(frames) * channels), 0);
    return clip;
}

}  // namespace korvan::media
