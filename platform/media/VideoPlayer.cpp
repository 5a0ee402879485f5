/*
 * Plays a video file into a texture and its sound into the engine's audio output. A worker thread
 * reads and decodes, a second thread converts pictures to RGBA, and both post their results to the
 * main-thread queue, where OnOpened, OnFrame, OnSound and OnEnd store them and Update shows them
 * against the clock. Picture storage goes round in a circle: filled by the converter, swapped into
 * the texture, handed back through Release. A jump raises a generation number that travels with
 * the results, so that those from before the jump can be told apart and dropped.
 */
#include "platform/media/VideoPlayer.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/media/AudioOutput.h"
#include "platform/rx/FrameScheduler.h"

namespace korvan::media {

namespace {

// Frames decoded ahead of the play time: up to 8, within 64 MiB of pictures.
int FramesAhead(int width, int height) {
    // 1920 x 1080 takes 8294400 bytes, which gives 8 frames; 2560 x 1440 gives 4. The lower bound
    // of 2 wins over the memory limit for very large pictures.
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    return static_cast<int>(std::clamp<size_t>((size_t{64} << 20) / bytes, 2, 8));
}

// The libraries' own console lines stay quiet: every failure reaches the player's error event.
const bool kQuietLibraries = [] {
    // The level belongs to the library as a whole, so it holds for other users of it in this
    // process too.
    av_log_set_level(AV_LOG_QUIET);
    return true;
}();

std::string Reason(int error) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(error, text, sizeof text);
    return text;
}

}  // namespace

// What the main thread and the worker share. The worker reads and decodes; every result goes back
// through the main-thread queue and reaches the player only while this is still its worker.
struct VideoPlayer::Shared : std::enable_shared_from_this<Shared> {
    std::mutex mutex;
    std::condition_variable wake;
    // Atomic because Interrupted and the read loop look at it without the mutex. It is still set
    // under the mutex, so that a thread about to wait cannot miss it.
    std::atomic<bool> abort{false};
    // Holds one request: a newer jump overwrites one the worker has not taken yet.
    std::optional<std::pair<uint64_t, double>> seek;  // generation and target seconds
    // Raised by the converter before it posts and lowered by Release on the main thread; together
    // with the waiting pictures it limits how far decoding runs ahead.
    int inFlight = 0;                                 // frames posted and not yet shown or dropped
    std::vector<std::vector<Color32>> spare;          // picture storage handed back, to fill again
    rx::MainThreadQueuePtr queue;
    engine::Ref<VideoPlayer> owner;
    std::thread thread;

    // The queued action holds a weak pointer, so a forgotten one does not keep this object alive.
    // While it runs, `self` does keep it alive, which matters because OnError may drop the
    // player's own pointer. After Stop the comparison with shared_ fails and the action does
    // nothing.
    void Post(std::function<void(VideoPlayer&)> action) {
        queue->Post([weak = weak_from_this(), owner = owner, action = std::move(action)] {
            auto self = weak.lock();
            VideoPlayer* player = owner.Get();
            if (self && player && player->shared_ == self) action(*player);
        });
    }
    // A posted frame was shown or dropped: its slot frees up and `pixels` (its picture, or the
    // one the texture gave back for it) can be filled again.
    void Release(std::vector<Color32> pixels) {
        std::lock_guard lock(mutex);
        --inFlight;
        if (!pixels.empty()) spare.push_back(std::move(pixels));
        wake.notify_all();
    }
    void Run(const std::string& url);
};

namespace {

// The threads of Run divide this between them: the converter thread alone uses scaler and
// converted, the worker the rest. That is why neither needs the mutex for it.
struct Demuxer {
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* converted = nullptr;  // wraps the storage a picture is converted into
    AVFrame* sound = nullptr;
    ~Demuxer() {
        av_frame_free(&sound);
        av_frame_free(&converted);
        av_frame_free(&frame);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

// Converts to RGBA, a large picture on a few threads (through sws_scale_frame: plain sws_scale uses
// one), so that conversion keeps pace with a threaded decoder without taking its cores.
SwsContext* MakeScaler(int width, int height, AVPixelFormat format, int targetWidth, int targetHeight) {
    SwsContext* scaler = sws_alloc_context();
    if (!scaler) return nullptr;
    // The context is built from options because the thread count has to be in place before
    // sws_init_context.
    av_opt_set_int(scaler, "srcw", width, 0);
    av_opt_set_int(scaler, "srch", height, 0);
    av_opt_set_int(scaler, "src_format", format, 0);
    av_opt_set_int(scaler, "dstw", targetWidth, 0);
    av_opt_set_int(scaler, "dsth", targetHeight, 0);
    av_opt_set_int(scaler, "dst_format", AV_PIX_FMT_RGBA, 0);
    av_opt_set_int(scaler, "sws_flags", SWS_BILINEAR, 0);
    const int threads = std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, 4);
    // From 230400 pixels up the work is shared between up to four threads; below that one does it.
    av_opt_set_int(scaler, "threads", width * height >= 640 * 360 ? threads : 1, 0);
    if (sws_init_context(scaler, nullptr, nullptr) < 0) {
        sws_freeContext(scaler);
        return nullptr;
    }
    return scaler;
}

// One audio stream of the clip, decoded into the output's rate: mono stays mono, anything else
// becomes stereo.
struct SoundDecoder {
    int stream = -1;
    int track = 0;
    int channels = 2;
    double nextTime = 0;  // where a frame without time stamp starts
    AVCodecContext* codec = nullptr;
    SwrContext* resampler = nullptr;
    SoundDecoder() = default;
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;
    ~SoundDecoder() {
        swr_free(&resampler);
        avcodec_free_context(&codec);
    }
};

// The converter writes into storage the player owns; the frame only borrows it.
void KeepStorage(void*, uint8_t*) {}

// The library calls this during blocking reads, and a result of 1 makes them fail. Without it
// Stop, which joins the worker, could wait for as long as a stalled source does.
int Interrupted(void* opaque) { return static_cast<std::atomic<bool>*>(opaque)->load() ? 1 : 0; }

}  // namespace

// Body of the worker thread. Up to the post of OnOpened every failure ends the function, which
// OnError relies on when it joins the thread; failures after that are reported and the loop goes
// on until abort is set.
void VideoPlayer::Shared::Run(const std::string& url) {
    auto fail = [this, &url](const std::string& what, int error) {
        std::string message = what + " '" + url + "'";
        if (error != 0) message += ": " + Reason(error);
        Post([message](VideoPlayer& player) { player.OnError(message); });
    };
    Demuxer d;
    // Allocated here rather than by avformat_open_input, so that the interrupt callback is already
    // in place while the file opens. If opening fails, that call frees the context and clears the
    // pointer.
    d.format = avformat_alloc_context();
    d.format->interrupt_callback = {&Interrupted, &abort};
    if (int error = avformat_open_input(&d.format, url.c_str(), nullptr, nullptr); error < 0) {
        // With abort set the error is merely the interruption Stop asked for, so nothing is
        // reported.
        if (!abort) fail("Cannot open video", error);
        return;
    }
    if (int error = avformat_find_stream_info(d.format, nullptr); error < 0) {
        if (!abort) fail("Cannot read the streams of video", error);
        return;
    }
    const int streamIndex = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (streamIndex < 0) return fail("No video stream in", 0);
    AVStream* stream = d.format->streams[streamIndex];
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder)
        return fail(std::string("No decoder for codec ") + avcodec_get_name(stream->codecpar->codec_id) + " of", 0);
    d.codec = avcodec_alloc_context3(decoder);
    avcodec_parameters_to_context(d.codec, stream->codecpar);
    d.codec->thread_count = 0;  // as many as the machine has
    if (int error = avcodec_open2(d.codec, decoder, nullptr); error < 0) return fail("Cannot decode video", error);
    const int width = d.codec->width, height = d.codec->height;
    // FramesAhead divides by the picture's size, and the texture has to be able to hold it.
    if (width <= 0 || height <= 0 || width > render::Texture2D::kMaxSize || height > render::Texture2D::kMaxSize)
        return fail("Unusable picture size in video", 0);

    const AVRational timeBase = stream->time_base;
    // Subtracted from every time stamp, so the player's time begins at 0 even for a stream whose
    // first stamp is, say, 1.4 seconds.
    const double startTime = stream->start_time != AV_NOPTS_VALUE ? stream->start_time * av_q2d(timeBase) : 0.0;
    double length = 0;
    if (stream->duration > 0 && stream->duration != AV_NOPTS_VALUE)
        length = stream->duration * av_q2d(timeBase);
    else if (d.format->duration > 0)
        length = static_cast<double>(d.format->duration) / AV_TIME_BASE;
    // 0 stands for an unknown rate: the length is then not corrected, pictures without a duration
    // get 0.04 seconds, and Show counts frames instead of computing their number.
    const AVRational guessed = av_guess_frame_rate(d.format, stream, nullptr);
    const double frameRate = guessed.num > 0 && guessed.den > 0 ? av_q2d(guessed) : 0.0;
    // Containers may leave out the last frame's duration; the frame count knows it.
    if (stream->nb_frames > 0 && frameRate > 0) length = std::max(length, stream->nb_frames / frameRate);
    int audioTracks = 0;
    // Counts the sound streams and has the demuxer skip streams that are neither sound nor the
    // chosen pictures.
    for (unsigned i = 0; i < d.format->nb_streams; ++i)
        if (d.format->streams[i]->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) ++audioTracks;
        else if (static_cast<int>(i) != streamIndex) d.format->streams[i]->discard = AVDISCARD_ALL;
    const int framesAhead = FramesAhead(width, height);
    const bool seekable = d.format->pb && (d.format->pb->seekable & AVIO_SEEKABLE_NORMAL);
    Post([=](VideoPlayer& player) { player.OnOpened(width, height, length, frameRate, audioTracks, seekable); });

    d.packet = av_packet_alloc();
    d.frame = av_frame_alloc();
    d.converted = av_frame_alloc();
    d.sound = av_frame_alloc();

    // A track that cannot be decoded is left silent and logged: the pictures play on, so it
    // raises no error.
    std::vector<std::unique_ptr<SoundDecoder>> sound;
    for (unsigned i = 0, track = 0; i < d.format->nb_streams; ++i) {
        const AVCodecParameters* parameters = d.format->streams[i]->codecpar;
        if (parameters->codec_type != AVMEDIA_TYPE_AUDIO) continue;
        auto decoder = std::make_unique<SoundDecoder>();
        decoder->stream = static_cast<int>(i);
        // Counted before it is known whether the track can be decoded, so a broken track keeps its
        // number and the ones after it do not move up.
        decoder->track = static_cast<int>(track++);
        const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
        // Stays in place when there is no decoder or no memory for its context; otherwise the
        // calls below overwrite it.
        int error = AVERROR_DECODER_NOT_FOUND;
        if (codec && (decoder->codec = avcodec_alloc_context3(codec)) &&
            (error = avcodec_parameters_to_context(decoder->codec, parameters)) >= 0)
            error = avcodec_open2(decoder->codec, codec, nullptr);
        if (error >= 0 && (decoder->codec->ch_layout.nb_channels <= 0 || decoder->codec->sample_rate <= 0))
            error = AVERROR_INVALIDDATA;
        if (error >= 0) {
            // The resampler mixes down as needed: a stream with 6 channels comes out with 2.
            decoder->channels = decoder->codec->ch_layout.nb_channels == 1 ? 1 : 2;
            AVChannelLayout layout;
            av_channel_layout_default(&layout, decoder->channels);
            error = swr_alloc_set_opts2(&decoder->resampler, &layout, AV_SAMPLE_FMT_FLT, AudioOutput::kSampleRate,
                                        &decoder->codec->ch_layout, decoder->codec->sample_fmt,
                                        decoder->codec->sample_rate, 0, nullptr);
            if (error >= 0) error = swr_init(decoder->resampler);
        }
        if (error < 0) {
            const std::string message = "Cannot decode audio track " + std::to_string(decoder->track) + " of video '" +
                                        url + "': " + Reason(error);
            Post([message](VideoPlayer&) { Log::Warning("{}", message); });
            continue;
        }
        sound.push_back(std::move(decoder));
    }
    const size_t pictureSize = static_cast<size_t>(width) * height;
    const double defaultDuration = frameRate > 0 ? 1.0 / frameRate : 0.04;

    // Decoding and conversion run on two threads, so that the decoder is fed while a picture
    // converts. Decoded pictures wait in `toConvert` (an entry without a picture marks the end of
    // its generation); the pictures waiting, converting and posted together stay within
    // framesAhead. `generation` is written under the mutex.
    struct Decoded {
        uint64_t generation = 0;
        double time = 0;
        double duration = 0;
        AVFrame* picture = nullptr;
    };
    std::deque<Decoded> toConvert;
    bool converting = false;
    // Changed by this worker thread alone, which may therefore read it without the mutex, as
    // decodeSound does; the converter reads it while holding the lock.
    uint64_t generation = 0;
    auto dropWaiting = [&] {
        for (Decoded& waiting : toConvert) av_frame_free(&waiting.picture);
        toConvert.clear();
    };

    // Converts the decoded pictures in order and posts them until the worker is told to stop.
    auto convert = [&] {
        int scaledWidth = 0, scaledHeight = 0, scaledFormat = -1;
        bool reportedConvertError = false;
        std::unique_lock lock(mutex);
        while (true) {
            wake.wait(lock, [&] { return abort || !toConvert.empty(); });
            if (abort) return;
            Decoded item = toConvert.front();
            toConvert.pop_front();
            // The end entry sits behind the last pictures, so OnEnd is posted after them. An
            // outdated one may go out too, since OnEnd compares the generation itself.
            if (!item.picture) {
                lock.unlock();
                Post([generation = item.generation](VideoPlayer& player) { player.OnEnd(generation); });
                lock.lock();
                continue;
            }
            if (item.generation != generation || seek) {
                // A jump came in: the main thread would drop it anyway.
                av_frame_free(&item.picture);
                // deliver may be waiting for the place this picture took up.
                wake.notify_all();
                continue;
            }
            std::vector<Color32> pixels;
            // Storage of another size is let go here. If nothing fits, the resize further down
            // makes it fit.
            while (!spare.empty() && pixels.size() != pictureSize) {
                pixels = std::move(spare.back());
                spare.pop_back();
            }
            // The picture has left toConvert and is not yet in inFlight; this flag keeps it
            // counted meanwhile, so deliver does not let one too many in.
            converting = true;
            lock.unlock();

            AVFrame* frame = item.picture;
            // A stream can change its picture size or format midway. The scaler is then rebuilt,
            // but its target stays the size announced by OnOpened, which the texture has.
            if (!d.scaler || frame->width != scaledWidth || frame->height != scaledHeight ||
                frame->format != scaledFormat) {
                sws_freeContext(d.scaler);
                d.scaler = MakeScaler(frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), width,
                                      height);
                scaledWidth = frame->width;
                scaledHeight = frame->height;
                scaledFormat = frame->format;
            }
            int converted = AVERROR(EINVAL);
            if (d.scaler) {
                if (pixels.size() != pictureSize) pixels.resize(pictureSize);
                // Written from the last row up, so the rows come out bottom first.
                d.converted->width = width;
                d.converted->height = height;
                d.converted->format = AV_PIX_FMT_RGBA;
                // A frame without a buffer would make sws_scale_frame allocate one of its own, so
                // the storage is wrapped in a buffer whose release does nothing.
                d.converted->buf[0] = av_buffer_create(reinterpret_cast<uint8_t*>(pixels.data()), pictureSize * 4,
                                                       &KeepStorage, nullptr, 0);
                // For a 4 x 3 picture this points at pixel 8 and the line size is -16 bytes, so
                // the rows land at pixels 8, 4 and 0.
                d.converted->data[0] =
                    reinterpret_cast<uint8_t*>(pixels.data() + static_cast<size_t>(width) * (height - 1));
                d.converted->linesize[0] = -4 * width;
                converted = d.converted->buf[0] ? sws_scale_frame(d.scaler, d.converted, frame) : AVERROR(ENOMEM);
                av_frame_unref(d.converted);
                if (converted < 0 && !reportedConvertError) {
                    reportedConvertError = true;
                    fail("Cannot convert a picture of video", converted);
                }
            }
            av_frame_free(&item.picture);

            lock.lock();
            converting = false;
            // A picture that failed gives its storage and its place back at once, as no Release
            // will follow for it.
            if (converted < 0) {
                if (!pixels.empty()) spare.push_back(std::move(pixels));
                wake.notify_all();
                continue;
            }
            // Done under the same lock as clearing `converting`, so the total never drops in
            // between. It also has to precede the post, because Release may run as soon as the
            // picture is queued.
            ++inFlight;
            lock.unlock();
            DecodedFrame out;
            out.generation = item.generation;
            out.time = item.time;
            out.duration = item.duration;
            out.pixels = std::move(pixels);
            Post([out = std::move(out)](VideoPlayer& player) mutable { player.OnFrame(std::move(out)); });
            lock.lock();
        }
    };
    // The thread works on local variables of this function, so it must be joined before they go.
    std::thread converter(convert);

    // Target of the latest jump in seconds; negative until there has been one.
    double discardBefore = -1;
    double nextTime = 0;
    bool ended = false;
    bool reportedDecodeError = false;

    // Decodes one packet of a sound track (none: the end) and posts what it gives; damaged
    // packets are skipped.
    auto decodeSound = [&](SoundDecoder& decoder, const AVPacket* packet) {
        if (avcodec_send_packet(decoder.codec, packet) < 0) return;
        const double base = av_q2d(d.format->streams[decoder.stream]->time_base);
        while (avcodec_receive_frame(decoder.codec, d.sound) == 0) {
            const int64_t stamp = d.sound->best_effort_timestamp;
            const double time = stamp != AV_NOPTS_VALUE ? stamp * base - startTime : decoder.nextTime;
            if (d.sound->sample_rate > 0)
                decoder.nextTime = time + static_cast<double>(d.sound->nb_samples) / d.sound->sample_rate;
            Sound out;
            out.generation = generation;
            out.track = decoder.track;
            out.channels = decoder.channels;
            out.first = std::llround(time * AudioOutput::kSampleRate);
            // An upper bound that includes what the resampler still holds from earlier; the vector
            // is cut to the real count after the conversion.
            const int room = swr_get_out_samples(decoder.resampler, d.sound->nb_samples);
            out.samples.resize(static_cast<size_t>(std::max(room, 0)) * decoder.channels);
            auto* target = reinterpret_cast<uint8_t*>(out.samples.data());
            const int got = room > 0 ? swr_convert(decoder.resampler, &target, room,
                                                   const_cast<const uint8_t**>(d.sound->extended_data),
                                                   d.sound->nb_samples)
                                     : 0;
            av_frame_unref(d.sound);
            if (got <= 0) continue;
            out.samples.resize(static_cast<size_t>(got) * decoder.channels);
            // After a jump, only what lies at or after its target.
            const int64_t skip =
                discardBefore >= 0 ? std::llround(discardBefore * AudioOutput::kSampleRate) - out.first : 0;
            // With a target at sample 5000 and 1000 samples starting at 4600, skip is 400: the
            // last 600 remain and start at 5000. A block that ends before the target is dropped
            // whole.
            if (skip >= got) continue;
            if (skip > 0) {
                out.samples.erase(out.samples.begin(), out.samples.begin() + skip * decoder.channels);
                out.first += skip;
            }
            Post([out = std::move(out)](VideoPlayer& player) mutable { player.OnSound(std::move(out)); });
        }
    };
    // `ended` puts the read loop to sleep until a jump or abort. The entry without a picture tells
    // the converter to post OnEnd.
    auto finish = [&] {
        std::lock_guard lock(mutex);
        ended = true;
        toConvert.push_back({generation, 0, 0, nullptr});
        wake.notify_all();
    };
    // Hands one decoded frame to the converter; false when a jump or the end came in meanwhile.
    auto deliver = [&](AVFrame* frame) {
        const int64_t stamp = frame->best_effort_timestamp;
        double time = stamp != AV_NOPTS_VALUE ? stamp * av_q2d(timeBase) - startTime : nextTime;
        double duration = frame->pkt_duration > 0 ? frame->pkt_duration * av_q2d(timeBase) : defaultDuration;
        nextTime = time + duration;
        // Drops pictures that are over by the jump's target but keeps the one on screen at that
        // moment. At 25 frames per second and a target of 1.03, the picture from 0.96 to 1.00 goes
        // and the one from 1.00 to 1.04 stays.
        if (time + duration <= discardBefore + 1e-9) return true;
        AVFrame* picture = av_frame_alloc();
        if (!picture) return true;
        av_frame_move_ref(picture, frame);
        std::unique_lock lock(mutex);
        // With a limit of 8, five posted, two waiting and one converting make it wait. A paused
        // player frees no places, so a jump must end the wait as well.
        wake.wait(lock, [&] {
            return abort || seek || inFlight + static_cast<int>(toConvert.size()) + (converting ? 1 : 0) < framesAhead;
        });
        if (abort || seek) {
            av_frame_free(&picture);
            return false;
        }
        toConvert.push_back({generation, std::max(0.0, time), duration, picture});
        wake.notify_all();
        return true;
    };
    auto drain = [&] {
        while (avcodec_receive_frame(d.codec, d.frame) == 0) {
            const bool go = deliver(d.frame);
            // deliver leaves the picture in the frame when it returns early, so the reference is
            // dropped here; after a move this does nothing.
            av_frame_unref(d.frame);
            if (!go) return false;
        }
        return true;
    };

    while (!abort) {
        {
            std::unique_lock lock(mutex);
            if (ended) wake.wait(lock, [&] { return abort || seek; });
            if (abort) break;
            if (seek) {
                // The new generation, the cleared request and the emptied queue change under one
                // lock, so the converter cannot take an old picture for a new one. The lock is
                // released before seeking, which may block.
                generation = seek->first;
                const double target = seek->second;
                seek.reset();
                dropWaiting();
                lock.unlock();
                // A target of 2 seconds, a start time of 0.5 and a time base of 1/1000 give tick
                // 2500. The backward flag lands on a key frame at or before it, and deliver throws
                // away what lies before the target.
                const int64_t at = static_cast<int64_t>((target + startTime) / av_q2d(timeBase));
                if (int error = av_seek_frame(d.format, streamIndex, at, AVSEEK_FLAG_BACKWARD); error < 0) {
                    fail("Cannot jump in video", error);
                    // The generation is already the new one, so the resulting OnEnd is accepted
                    // and lets Update complete the jump without a picture.
                    finish();
                    continue;
                }
                // Decoders keep pictures and sound from before the jump, which would otherwise
                // come out with the new generation.
                avcodec_flush_buffers(d.codec);
                for (auto& decoder : sound) {
                    avcodec_flush_buffers(decoder->codec);
                    swr_init(decoder->resampler);  // drops what it held back
                    decoder->nextTime = target;
                }
                discardBefore = target;
                nextTime = target;
                ended = false;
            }
        }
        const int read = av_read_frame(d.format, d.packet);
        if (read < 0) {
            if (abort) break;
            if (read != AVERROR_EOF) fail("Cannot read video", read);
            // A null packet makes the decoder release the pictures it held back. A read error
            // takes the same path as the regular end, so what was decoded still plays out.
            avcodec_send_packet(d.codec, nullptr);
            if (!drain()) continue;
            for (auto& decoder : sound) decodeSound(*decoder, nullptr);
            finish();
            continue;
        }
        if (d.packet->stream_index != streamIndex) {
            // Sound is decoded right here and posted at once; it takes no place among the frames
            // ahead. Tracks without a working decoder match nothing and are skipped.
            for (auto& decoder : sound)
                if (decoder->stream == d.packet->stream_index) decodeSound(*decoder, d.packet);
            av_packet_unref(d.packet);
            continue;
        }
        const int sent = avcodec_send_packet(d.codec, d.packet);
        av_packet_unref(d.packet);
        if (sent < 0 && sent != AVERROR(EAGAIN) && !reportedDecodeError) {
            // Damaged pictures are skipped; the clip goes on with the next one.
            reportedDecodeError = true;
            fail("Cannot decode a picture of video", sent);
        }
        // Emptying the decoder after each packet leaves it ready for the next. The result is not
        // needed: a jump or abort is picked up at the top of the loop.
        drain();
    }
    {
        // The loop is left only with abort set. The converter has to wake up to see it, or the
        // join would not return.
        std::lock_guard lock(mutex);
        wake.notify_all();
    }
    converter.join();
    dropWaiting();
}

VideoPlayer::VideoPlayer() = default;

// Joining in Stop is required: destroying a std::thread that is still joinable ends the program.
VideoPlayer::~VideoPlayer() { Stop(); }

void VideoPlayer::SetUrl(std::string url) {
    if (url == url_) return;
    // The running worker has the old url, so it is stopped first; the new one is opened by the
    // next Prepare or Play.
    if (preparing_ || prepared_) Stop();
    url_ = std::move(url);
}

void VideoPlayer::Prepare() {
    if (preparing_ || prepared_) return;
    preparing_ = true;
    // Matches the generation a new worker starts with; otherwise its pictures would be taken for
    // outdated ones.
    generation_ = 0;
    ended_ = false;
    seekPending_ = false;
    frames_.clear();
    shared_ = std::make_shared<Shared>();
    shared_->queue = rx::MainThread().Queue();
    shared_->owner = engine::Ref<VideoPlayer>(this);
    if (url_.empty()) {
        // Posted rather than called, so errorReceived fires after Prepare has returned, just as
        // for a file that fails to open.
        shared_->Post([](VideoPlayer& player) { player.OnError("Cannot open video '': no url is set"); });
        return;
    }
    // The thread gets its own copies of the pointer and the url, so it does not touch the player's
    // fields.
    shared_->thread = std::thread([shared = shared_, url = url_] { shared->Run(url); });
}

void VideoPlayer::Play() {
    if (!prepared_) {
        // Remembered until OnOpened, which starts playing then; Pause takes the wish back.
        playWhenPrepared_ = true;
        Prepare();
        return;
    }
    // At the end of the clip, playing again starts from the beginning.
    if (!playing_ && atEnd_) {
        time_ = 0;
        if (seekable_) Seek(0, false);
    }
    playing_ = true;
}

void VideoPlayer::Pause() {
    playing_ = false;
    playWhenPrepared_ = false;
}

void VideoPlayer::Stop() {
    if (shared_) {
        {
            std::lock_guard lock(shared_->mutex);
            // Set while holding the mutex, since a thread that has just checked its condition but
            // does not sleep yet would miss the notification. The join comes after unlocking,
            // because the threads need the mutex to finish.
            shared_->abort = true;
            shared_->wake.notify_all();
        }
        if (shared_->thread.joinable()) shared_->thread.join();
        shared_.reset();
    }
    preparing_ = prepared_ = playing_ = playWhenPrepared_ = false;
    ended_ = seekPending_ = atEnd_ = false;
    // No Release here: the worker that would reuse the storage is gone. The texture and the track
    // settings are kept.
    frames_.clear();
    sound_.clear();
    time_ = 0;
    frame_ = -1;
    lastFrameEnd_ = 0;
}

void VideoPlayer::SetTime(double seconds) {
    if (!std::isfinite(seconds)) return;
    seconds = std::max(0.0, seconds);
    if (length_ > 0) seconds = std::min(seconds, length_);
    if (prepared_ && !seekable_) return;
    // Before the clip is open the time is just stored, and OnOpened jumps to it once the length is
    // known.
    time_ = seconds;
    if (prepared_) Seek(seconds, true);
}

void VideoPlayer::Seek(double seconds, bool announce) {
    // From here on, pictures, sound and an end still on their way carry an older number and are
    // ignored.
    ++generation_;
    // Must come before the lock below is taken: Release locks the same mutex, which is not
    // recursive.
    for (DecodedFrame& frame : frames_) shared_->Release(std::move(frame.pixels));
    frames_.clear();
    sound_.clear();
    ended_ = atEnd_ = false;
    seekPending_ = true;
    announceSeek_ = announce;
    std::lock_guard lock(shared_->mutex);
    shared_->seek = std::make_pair(generation_, seconds);
    shared_->wake.notify_all();
}

// Grows the list on demand, so a track can be set up before the clip is open. The getters do not
// grow it and report unknown tracks as unmuted at full volume.
VideoPlayer::Track& VideoPlayer::TrackAt(int track) {
    if (track < 0) throw std::out_of_range("audio track " + std::to_string(track) + " does not exist");
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(track + 1);
    return tracks_[track];
}

bool VideoPlayer::GetDirectAudioMute(int track) const {
    return track >= 0 && static_cast<size_t>(track) < tracks_.size() && tracks_[track].mute;
}
void VideoPlayer::SetDirectAudioMute(int track, bool mute) { TrackAt(track).mute = mute; }
float VideoPlayer::GetDirectAudioVolume(int track) const {
    return track >= 0 && static_cast<size_t>(track) < tracks_.size() ? tracks_[track].volume : 1.0f;
}
void VideoPlayer::SetDirectAudioVolume(int track, float volume) { TrackAt(track).volume = std::clamp(volume, 0.0f, 1.0f); }

void VideoPlayer::Start() {
    if (playOnAwake_ && !url_.empty()) Play();
}

void VideoPlayer::OnDestroy() { Stop(); }

void VideoPlayer::OnOpened(int width, int height, double length, double frameRate, int audioTracks, bool seekable) {
    preparing_ = false;
    prepared_ = true;
    width_ = width;
    height_ = height;
    length_ = length;
    frameRate_ = frameRate;
    seekable_ = seekable;
    // Grows but does not shrink, so volumes and mutes set beforehand survive.
    if (tracks_.size() < static_cast<size_t>(audioTracks)) tracks_.resize(audioTracks);
    // A texture of the right size is kept, so those already displaying it need not fetch another.
    if (!texture_ || texture_->IsDestroyed() || texture_->Width() != width || texture_->Height() != height) {
        texture_ = std::make_shared<render::Texture2D>(width, height);
        texture_->SetName("VideoTexture");
    }
    if (length_ > 0) time_ = std::min(time_, length_);
    if (time_ > 0 && seekable_) Seek(time_, false);
    playing_ = playWhenPrepared_;
    playWhenPrepared_ = false;
    // Comes last, when the state is complete, because a handler may call Play, SetTime or Stop.
    prepared.Invoke();
}

void VideoPlayer::OnFrame(DecodedFrame frame) {
    if (frame.generation != generation_) {
        // Even an unwanted picture has to be released, or its place would stay taken and the
        // worker would eventually stall.
        shared_->Release(std::move(frame.pixels));
        return;
    }
    lastFrameEnd_ = frame.time + frame.duration;
    frames_.push_back(std::move(frame));
}

void VideoPlayer::OnSound(Sound sound) {
    if (sound.generation != generation_ || sound.samples.empty()) return;
    if (sound_.size() <= static_cast<size_t>(sound.track)) sound_.resize(sound.track + 1);
    Sound& kept = sound_[sound.track];
    const int64_t expected = kept.first + static_cast<int64_t>(kept.samples.size()) / std::max(kept.channels, 1);
    // In samples per channel. If the kept stereo sound starts at 1000 and holds 2000 values, 2000
    // is expected next: a block starting at 2100 gets 200 zeros before it, one starting at 1900
    // loses its first 200 values. After a hole of more than a second the old sound is replaced.
    const int64_t gap = sound.first - expected;
    if (kept.samples.empty() || kept.channels != sound.channels || gap > AudioOutput::kSampleRate) {
        kept = std::move(sound);
        return;
    }
    if (gap > 0) {
        kept.samples.resize(kept.samples.size() + static_cast<size_t>(gap) * kept.channels, 0.0f);
    } else if (gap < 0) {
        // Overlaps what came before: the earlier samples stay.
        const size_t overlap = std::min(sound.samples.size(), static_cast<size_t>(-gap) * sound.channels);
        sound.samples.erase(sound.samples.begin(), sound.samples.begin() + static_cast<std::ptrdiff_t>(overlap));
    }
    kept.samples.insert(kept.samples.end(), sound.samples.begin(), sound.samples.end());
}

void VideoPlayer::MixSound(double from, double to) {
    if (sound_.empty()) return;
    auto& output = AudioOutput::Instance();
    // The cursor runs on by whole output frames and comes back to the clock after a jump or hold.
    const int64_t at = std::llround(from * AudioOutput::kSampleRate);
    // Frame times and output blocks do not match exactly, so drift up to a twentieth of a second
    // is tolerated; correcting it each time would cause audible jumps.
    if (std::llabs(soundCursor_ - at) > AudioOutput::kSampleRate / 20) soundCursor_ = at;
    bool audible = false;
    if (audioOutputMode_ == VideoAudioOutputMode::Direct && !output.Paused())
        for (size_t track = 0; track < sound_.size(); ++track)
            audible = audible || (!sound_[track].samples.empty() && !GetDirectAudioMute(static_cast<int>(track)));
    if (audible) {
        std::vector<float>& buffer = output.FrameBuffer();
        const int64_t count = static_cast<int64_t>(buffer.size() / AudioOutput::kChannels);
        for (size_t track = 0; track < sound_.size(); ++track) {
            const Sound& s = sound_[track];
            if (GetDirectAudioMute(static_cast<int>(track))) continue;
            const float volume = GetDirectAudioVolume(static_cast<int>(track));
            const int64_t frames = static_cast<int64_t>(s.samples.size()) / s.channels;
            // With the cursor at 1000, 800 frames to fill and 500 frames of sound starting at
            // 1200, k runs from 200 to 699. Parts of the buffer without sound stay as they are.
            const int64_t begin = std::max<int64_t>(0, s.first - soundCursor_);
            const int64_t end = std::min(count, s.first + frames - soundCursor_);
            for (int64_t k = begin; k < end; ++k) {
                const size_t i = static_cast<size_t>(soundCursor_ + k - s.first) * s.channels;
                // Added rather than assigned, so tracks and other sources mix. A mono sample goes
                // to both sides.
                buffer[static_cast<size_t>(k) * 2] += volume * s.samples[i];
                buffer[static_cast<size_t>(k) * 2 + 1] += volume * s.samples[i + (s.channels == 2 ? 1 : 0)];
            }
        }
        soundCursor_ += count;
    } else {
        // Nothing was mixed, so the cursor simply follows the clock; sound that passes unheard is
        // discarded below like played sound.
        soundCursor_ = std::llround(to * AudioOutput::kSampleRate);
    }
    // What was played goes, a tenth of a second at a time.
    for (Sound& s : sound_) {
        const int64_t frames = static_cast<int64_t>(s.samples.size()) / s.channels;
        const int64_t played = std::min(soundCursor_ - s.first, frames);
        // Erasing at the front moves the rest of the vector, so it is done in larger steps; a
        // block played to its end is cleared at once.
        if (played > 0 && (played >= AudioOutput::kSampleRate / 10 || played == frames)) {
            s.samples.erase(s.samples.begin(), s.samples.begin() + static_cast<std::ptrdiff_t>(played * s.channels));
            s.first += played;
        }
    }
}

void VideoPlayer::OnEnd(uint64_t generation) {
    // An end from before a jump must not count, or the clip would stop as soon as the new pictures
    // run out.
    if (generation == generation_) ended_ = true;
}

void VideoPlayer::OnError(const std::string& message) {
    Log::Warning("{}", message);
    // Once OnOpened has run, preparing_ is false and the worker carries on after an error, so it
    // is left alone.
    if (preparing_) {
        // Nothing was opened: the worker has ended.
        if (shared_ && shared_->thread.joinable()) shared_->thread.join();
        shared_.reset();
        preparing_ = playWhenPrepared_ = false;
    }
    errorReceived.Invoke(message);
}

void VideoPlayer::Show(DecodedFrame& frame) {
    // The picture becomes the texture's storage; the storage it replaces goes back to the worker.
    if (texture_ && !texture_->IsDestroyed() && frame.pixels.size() == static_cast<size_t>(width_) * height_)
        frame.pixels = texture_->SwapPixels32(std::move(frame.pixels));
    // A picture at 2.0 seconds and 25 frames per second is number 50. Without a known rate the
    // number just counts up.
    frame_ = frameRate_ > 0 ? std::llround(frame.time * frameRate_) : frame_ + 1;
    shared_->Release(std::move(frame.pixels));
}

void VideoPlayer::Update() {
    if (!prepared_) return;
    // A jump shows its first picture even while paused, and the clock does not move in that
    // update. When the target lies behind the last picture, ended_ completes the jump without one.
    if (seekPending_) {
        if (!frames_.empty()) {
            Show(frames_.front());
            frames_.pop_front();
        } else if (!ended_) {
            return;
        }
        seekPending_ = false;
        // Copied first, because a handler of seekCompleted may jump again or stop the player.
        // Comparing the worker keeps frameReady from firing for a clip that is gone.
        const int64_t shown = frame_;
        const bool announce = announceSeek_;
        const auto worker = shared_;
        if (announce) seekCompleted.Invoke();
        if (sendFrameReadyEvents_ && shared_ == worker && shown >= 0) frameReady.Invoke(shown);
        return;
    }
    if (!playing_) return;
    // Buffering: the clock waits for the decoder rather than running ahead of its frames.
    if (frames_.empty() && !ended_) return;
    const double from = time_;
    time_ += engine::Runtime::Current().UnscaledDeltaTime();
    MixSound(from, time_);
    std::optional<DecodedFrame> due;
    // When several pictures are due, the newest is shown and the others are released. At a time of
    // 0.10 with pictures at 0.04, 0.08 and 0.12, the first is dropped, the second shown and the
    // third kept.
    while (!frames_.empty() && frames_.front().time <= time_ + 1e-6) {
        if (due) shared_->Release(std::move(due->pixels));
        due = std::move(frames_.front());
        frames_.pop_front();
    }
    if (due) {
        Show(*due);
        if (sendFrameReadyEvents_) frameReady.Invoke(frame_);
        return;
    }
    // The last picture stays for its full duration before the end is declared.
    if (ended_ && frames_.empty() && time_ >= lastFrameEnd_ - 1e-6) {
        if (looping_ && seekable_) {
            time_ = 0;
            // The jump is not announced, so looping raises loopPointReached but not seekCompleted.
            Seek(0, false);
        } else {
            playing_ = false;
            atEnd_ = true;
            time_ = length_ > 0 ? length_ : lastFrameEnd_;
        }
        loopPointReached.Invoke();
    }
}

}  // namespace korvan::media
