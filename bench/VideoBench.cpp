// Playing 10 s of a generated 1280 x 720 clip (H.264 when the machine's libraries can encode it,
// else MPEG-4 part 2) through the engine's video player into its texture, beside bare libavcodec
// decoding of the same file: with the player's decoder threads (one per core), at the library's
// default of one thread, and with the player's threads plus the single-threaded RGBA conversion
// every textured frame needs.

#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswscale/swscale.h>
}

#include "platform/engine/GameObject.h"
#include "platform/media/VideoClipWriter.h"
#include "platform/media/VideoPlayer.h"
#include "platform/testing/TestRuntime.h"

namespace {

using namespace korvan;
namespace fs = std::filesystem;

constexpr int kFps = 30;
constexpr int kFrames = 10 * kFps;

// The clip is made at the first call and its path kept for the process. The file stays in the
// temporary folder, so later runs skip the encoding.
const std::string& Clip() {
    static const std::string path = [] {
        const std::string codec = media::HasVideoEncoder("libx264") ? "libx264" : "mpeg4";
        const fs::path folder = fs::temp_directory_path() / "korvan-video-bench";
        fs::create_directories(folder);
        // The codec is part of the name, so a clip encoded with the other codec is not picked up
        // by mistake.
        const std::string file = (folder / ("clip-720p-" + codec + ".mp4")).string();
        // The clip is written under this name and renamed when complete, so an interrupted write
        // does not leave a half file under the final name.
        const std::string part = (folder / ("clip-720p-" + codec + ".part.mp4")).string();
        // Only the name is checked. After a change to the settings below, an existing clip is
        // still used until it is deleted or the name changes.
        if (!fs::exists(file)) {
            media::VideoClipSettings settings;
            settings.width = 1280;
            settings.height = 720;
            settings.framesPerSecond = kFps;
            settings.videoCodec = codec;
            settings.bitRate = 4000000;
            settings.toneHz = 0;
            settings.texture = true;
            // The casts wrap at 256, so the colour goes on changing through all 300 frames: at
            // frame 100 red is 300 - 256 = 44, and at frame 256 blue starts again at 255.
            for (int i = 0; i < kFrames; ++i)
                settings.frames.push_back(Color32(static_cast<uint8_t>(i * 3), 120, static_cast<uint8_t>(255 - i), 255));
            media::WriteVideoClip(part, settings);
            fs::rename(part, file);
        }
        return file;
    }();
    return path;
}

void BM_PlayerIntoTexture(benchmark::State& state) {
    const std::string& clip = Clip();
    korvan::testing::TestRuntime runtime;
    // Each tick moves the engine's time on by one clip frame, so playback is driven by ticks.
    runtime.SetFrameSeconds(1.0 / kFps);
    auto object = engine::GameObject::Create("Video");
    auto player = object->AddComponent<media::VideoPlayer>();
    player->SetUrl(clip);
    int64_t shown = 0;
    int ends = 0;
    auto frames = player->FrameReady().Subscribe([&](int64_t) { ++shown; });
    auto loops = player->LoopPointReached().Subscribe([&] { ++ends; });
    player->SetSendFrameReadyEvents(true);
    for (auto _ : state) {
        // Every round plays from the start with fresh counters, so the frame count reported at the
        // end is that of the last round. `ends` must be 0 before playing, or the wait below would
        // end at once.
        player->Stop();
        ends = 0;
        shown = 0;
        player->Play();
        while (ends == 0) runtime.Tick();
        benchmark::DoNotOptimize(player->Texture()->Texels().bytes);
    }
    state.counters["frames"] = static_cast<double>(shown);
}

void Decode(benchmark::State& state, bool threaded, bool convert) {
    const std::string& clip = Clip();
    int64_t frames = 0;
    // One RGBA picture of 1280 * 720 * 4 = 3,686,400 bytes, overwritten by each converted frame.
    std::vector<uint8_t> rgba(1280 * 720 * 4);
    for (auto _ : state) {
        // Opening the file, probing its streams and starting the decoder are done in every round
        // and are part of the measured time.
        AVFormatContext* format = nullptr;
        avformat_open_input(&format, clip.c_str(), nullptr, nullptr);
        avformat_find_stream_info(format, nullptr);
        const int index = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        const AVCodec* decoder = avcodec_find_decoder(format->streams[index]->codecpar->codec_id);
        AVCodecContext* codec = avcodec_alloc_context3(decoder);
        avcodec_parameters_to_context(codec, format->streams[index]->codecpar);
        // Zero lets libavcodec choose the number of threads from the machine's cores. It has to be
        // set before avcodec_open2, which starts them.
        if (threaded) codec->thread_count = 0;
        avcodec_open2(codec, decoder, nullptr);
        SwsContext* scaler = nullptr;
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        frames = 0;
        auto drain = [&] {
            // Takes out every frame that is ready; any other result, be it more input needed or
            // the end of the stream, ends the loop.
            while (avcodec_receive_frame(codec, frame) == 0) {
                if (convert) {
                    // Creates the scaler at the first frame and returns the same one while size
                    // and format stay the same.
                    scaler = sws_getCachedContext(scaler, frame->width, frame->height,
                                                  static_cast<AVPixelFormat>(frame->format), 1280, 720, AV_PIX_FMT_RGBA,
                                                  SWS_BILINEAR, nullptr, nullptr, nullptr);
                    // Starts at the last row and steps backwards, which stores the picture bottom
                    // row first: source row 0 lands at byte 3,681,280 and row 719 at byte 0.
                    uint8_t* target[4] = {rgba.data() + 1280 * 4 * 719};
                    int strides[4] = {-1280 * 4};
                    sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, target, strides);
                }
                ++frames;
                av_frame_unref(frame);
            }
        };
        while (av_read_frame(format, packet) >= 0) {
            // Packets of other streams are skipped but still released. Draining after each packet
            // keeps the decoder ready to accept the next.
            if (packet->stream_index == index) avcodec_send_packet(codec, packet);
            av_packet_unref(packet);
            drain();
        }
        // A null packet marks the end of the input. The decoder then hands out the frames it held
        // back for reordering or in its threads, which would otherwise be missing from the count.
        avcodec_send_packet(codec, nullptr);
        drain();
        av_frame_free(&frame);
        av_packet_free(&packet);
        sws_freeContext(scaler);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
    state.counters["frames"] = static_cast<double>(frames);
}

void BM_BareDecode(benchmark::State& state) { Decode(state, true, false); }
void BM_BareDecodeOneThread(benchmark::State& state) { Decode(state, false, false); }
void BM_BareDecodeAndConvert(benchmark::State& state) { Decode(state, true, true); }

// Wall time is used because the decoder's threads do much of the work, which the main thread's CPU
// time would not show.
BENCHMARK(BM_PlayerIntoTexture)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_BareDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_BareDecodeOneThread)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(BM_BareDecodeAndConvert)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
