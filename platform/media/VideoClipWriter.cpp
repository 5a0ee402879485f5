/*
 * Encodes a list of colours as video frames and, if asked, a sine tone as AAC, and writes both
 * into one container file. The streams and their encoders are set up first, since the header
 * describes them; then the pictures are encoded, then the sound, then the trailer is written. Both
 * encoders hand their packets to the file through Flush. A failing library call becomes an
 * exception, and Output's destructor releases whatever had been created by then.
 */
#include "platform/media/VideoClipWriter.h"

#include <cmath>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace korvan::media {

namespace {

// Library calls report failure as a negative number; zero and positive results, which some calls
// use for counts or states, pass.
void Check(int result, const std::string& what) {
    if (result >= 0) return;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, text, sizeof text);
    throw std::runtime_error(what + ": " + text);
}

struct Output {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    // The free functions accept null, so this works however far WriteVideoClip got. The file is
    // closed before the format context, because the context holds the pointer to it.
    ~Output() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        if (format && format->pb) avio_closep(&format->pb);
        avformat_free_context(format);
    }
};

// Sends one frame and writes whatever packets are ready. EAGAIN means the encoder wants more input
// first, so a call may write nothing; a null frame makes it give up what it held back until
// AVERROR_EOF.
void Flush(Output& out, AVCodecContext* codec, AVStream* stream, const AVFrame* frame) {
    Check(avcodec_send_frame(codec, frame), "encoding");
    for (;;) {
        const int got = avcodec_receive_packet(codec, out.packet);
        if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return;
        Check(got, "encoding");
        // One tick of the video encoder's time base is one frame, so this has to happen before the
        // rescaling. At 10 frames per second and a stream time base of 1/10240, the 1 becomes
        // 1024.
        if (out.packet->duration == 0 && codec->codec_type == AVMEDIA_TYPE_VIDEO) out.packet->duration = 1;
        av_packet_rescale_ts(out.packet, codec->time_base, stream->time_base);
        out.packet->stream_index = stream->index;
        Check(av_interleaved_write_frame(out.format, out.packet), "writing");
    }
}

}  // namespace

bool HasVideoEncoder(const std::string& name) { return avcodec_find_encoder_by_name(name.c_str()) != nullptr; }

void WriteVideoClip(const std::string& path, const VideoClipSettings& settings) {
    Output out;
    Check(avformat_alloc_output_context2(&out.format, nullptr, nullptr, path.c_str()), "choosing a container for " + path);
    const AVCodec* videoCodec = avcodec_find_encoder_by_name(settings.videoCodec.c_str());
    if (!videoCodec) throw std::runtime_error("no encoder " + settings.videoCodec);
    AVStream* videoStream = avformat_new_stream(out.format, nullptr);
    out.video = avcodec_alloc_context3(videoCodec);
    out.video->width = settings.width;
    out.video->height = settings.height;
    out.video->time_base = AVRational{1, settings.framesPerSecond};
    out.video->framerate = AVRational{settings.framesPerSecond, 1};
    out.video->pix_fmt = AV_PIX_FMT_YUV420P;
    out.video->bit_rate = settings.bitRate;
    // A key frame at least once a second, so that a jump in the clip has little to decode. Without
    // B-frames, packets leave the encoder in the order they are shown.
    out.video->gop_size = settings.framesPerSecond;
    out.video->max_b_frames = 0;
    // Such containers keep the codec's headers in their own header rather than in the packets. The
    // flag must be set before the encoder opens, because avcodec_parameters_from_context copies
    // the headers it produced.
    if (out.format->oformat->flags & AVFMT_GLOBALHEADER) out.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (settings.videoCodec == "libx264") av_opt_set(out.video->priv_data, "preset", "veryfast", 0);
    Check(avcodec_open2(out.video, videoCodec, nullptr), "opening encoder " + settings.videoCodec);
    Check(avcodec_parameters_from_context(videoStream->codecpar, out.video), "video parameters");
    // A wish only: writing the header may replace it, which is why Flush reads the stream's time
    // base anew for each packet.
    videoStream->time_base = out.video->time_base;

    AVStream* audioStream = nullptr;
    if (settings.toneHz > 0) {
        const AVCodec* audioCodec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!audioCodec) throw std::runtime_error("no AAC encoder");
        audioStream = avformat_new_stream(out.format, nullptr);
        out.audio = avcodec_alloc_context3(audioCodec);
        out.audio->sample_fmt = AV_SAMPLE_FMT_FLTP;
        out.audio->sample_rate = 44100;
        av_channel_layout_default(&out.audio->ch_layout, 1);
        out.audio->bit_rate = 64000;
        out.audio->time_base = AVRational{1, 44100};
        if (out.format->oformat->flags & AVFMT_GLOBALHEADER) out.audio->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        Check(avcodec_open2(out.audio, audioCodec, nullptr), "opening the AAC encoder");
        Check(avcodec_parameters_from_context(audioStream->codecpar, out.audio), "audio parameters");
        audioStream->time_base = out.audio->time_base;
    }

    // Both streams must exist by now, since the header lists them.
    Check(avio_open(&out.format->pb, path.c_str(), AVIO_FLAG_WRITE), "creating " + path);
    Check(avformat_write_header(out.format, nullptr), "writing the header of " + path);
    out.packet = av_packet_alloc();
    out.frame = av_frame_alloc();

    // Video: every frame one colour, converted from RGBA as a player converts back.
    out.frame->format = AV_PIX_FMT_YUV420P;
    out.frame->width = settings.width;
    out.frame->height = settings.height;
    Check(av_frame_get_buffer(out.frame, 0), "a video frame");
    out.scaler = sws_getContext(settings.width, settings.height, AV_PIX_FMT_RGBA, settings.width, settings.height,
                                AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    std::vector<Color32> rgba(static_cast<size_t>(settings.width) * settings.height);
    for (size_t i = 0; i < settings.frames.size(); ++i) {
        // Refilled for each frame, so the pattern below is laid over the plain colour and does not
        // build up from frame to frame.
        std::fill(rgba.begin(), rgba.end(), settings.frames[i]);
        if (settings.texture)
            for (int y = 0; y < settings.height; ++y)
                for (int x = 0; x < settings.width; ++x) {
                    const unsigned n = static_cast<unsigned>(x * 7 + y * 3 + i * 5) ^ static_cast<unsigned>((x * y + i * 13) >> 3);
                    Color32& p = rgba[static_cast<size_t>(y) * settings.width + x];
                    // v is at most 63 and half a channel at most 127, so the sum stays within 190
                    // and cannot wrap around.
                    const uint8_t v = static_cast<uint8_t>(n & 0x3f);
                    p.r = static_cast<uint8_t>(p.r / 2 + v);
                    p.g = static_cast<uint8_t>(p.g / 2 + v);
                    p.b = static_cast<uint8_t>(p.b / 2 + v);
                }
        // The encoder may still hold a reference to the previous picture's buffer; this gives the
        // frame a buffer of its own in that case, instead of painting over it.
        Check(av_frame_make_writable(out.frame), "a video frame");
        const uint8_t* source[4] = {reinterpret_cast<const uint8_t*>(rgba.data())};
        const int strides[4] = {4 * settings.width};
        sws_scale(out.scaler, source, strides, 0, settings.height, out.frame->data, out.frame->linesize);
        // Counted in the encoder's time base, where frame i starts at tick i.
        out.frame->pts = static_cast<int64_t>(i);
        Flush(out, out.video, videoStream, out.frame);
    }
    Flush(out, out.video, videoStream, nullptr);

    if (out.audio) {
        AVFrame* samples = av_frame_alloc();
        samples->format = out.audio->sample_fmt;
        // The encoder dictates how many samples a frame holds, so the tone is generated in blocks
        // of that size.
        samples->nb_samples = out.audio->frame_size;
        samples->sample_rate = out.audio->sample_rate;
        av_channel_layout_copy(&samples->ch_layout, &out.audio->ch_layout);
        // Output does not own this frame, so it is freed here on failure as well as after success.
        try {
            Check(av_frame_get_buffer(samples, 0), "an audio frame");
            // 25 pictures at 10 per second give 110250 samples. The last block is filled up: with
            // 1024 samples a block, 108 blocks or 110592 samples are written.
            const int64_t total = static_cast<int64_t>(settings.frames.size()) * 44100 / settings.framesPerSecond;
            for (int64_t at = 0; at < total; at += samples->nb_samples) {
                Check(av_frame_make_writable(samples), "an audio frame");
                auto* data = reinterpret_cast<float*>(samples->data[0]);
                // The phase comes from the absolute position at + s, so the sine runs on without a
                // click from block to block.
                for (int s = 0; s < samples->nb_samples; ++s)
                    data[s] = 0.5f * static_cast<float>(std::sin(2 * M_PI * settings.toneHz * (at + s) / 44100.0));
                samples->pts = at;
                Flush(out, out.audio, audioStream, samples);
            }
            Flush(out, out.audio, audioStream, nullptr);
        } catch (...) {
            av_frame_free(&samples);
            throw;
        }
        av_frame_free(&samples);
    }
    // Both encoders have been drained by now; the trailer also writes out packets still held for
    // interleaving.
    Check(av_write_trailer(out.format), "finishing " + path);
}

}  // namespace korvan::media
