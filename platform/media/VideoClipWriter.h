#pragma once
// Writes short synthetic clips: solid-colour frames and a sine tone, encoded by the ffmpeg
// libraries. Tests and benchmarks make their own video files with it.

#include <string>
#include <vector>

#include "platform/engine/Math.h"

namespace korvan::media {

struct VideoClipSettings {
    int width = 64;                   // pixels, even
    int height = 64;                  // pixels, even
    int framesPerSecond = 10;
    std::vector<Color32> frames;      // one solid colour per frame, shown in this order
    int toneHz = 440;                 // 0: no audio stream
    std::string videoCodec = "mpeg4"; // an encoder name, e.g. "mpeg4" or "libx264"
    int bitRate = 400000;             // bits per second of the video stream
    bool texture = false;             // a moving pattern over the colour, so frames cost what
                                      // filmed ones do to code
};

// Whether the ffmpeg libraries of this machine have an encoder of that name.
bool HasVideoEncoder(const std::string& name);

// Writes the clip to `path`, its container chosen by the extension (".mp4", ".webm", ...).
// Fails with std::runtime_error naming the step and the library's reason.
void WriteVideoClip(const std::string& path, const VideoClipSettings& settings);

}  // namespace korvan::media
