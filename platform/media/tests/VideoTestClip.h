#pragma once
// Test clips written by the test itself into its own temporary folder, and colour checks on
// the textures a player shows them on.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/media/VideoClipWriter.h"
#include "platform/render/Texture.h"

namespace korvan::media::testing {

inline const Color32 kRed{220, 30, 30, 255};
inline const Color32 kGreen{30, 200, 30, 255};
inline const Color32 kBlue{30, 30, 220, 255};

// A folder removed with the object.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "korvan-video-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// 1.5 s at 10 frames a second: 0.5 s red, 0.5 s green, 0.5 s blue, with a 440 Hz tone; 64 x 64
// unless told otherwise.
inline std::string WriteRgbClip(const TempFolder& folder, const std::string& name = "rgb.mp4", int width = 64,
                                int height = 64) {
    VideoClipSettings settings;
    settings.width = width;
    settings.height = height;
    for (const Color32& colour : {kRed, kGreen, kBlue})
        for (int i = 0; i < 5; ++i) settings.frames.push_back(colour);
    const std::string path = folder.File(name);
    WriteVideoClip(path, settings);
    return path;
}

// Whether the texel at (x, y) is within a lossy encoder's reach of `expected`.
inline ::testing::AssertionResult NearColour(const render::Texture2D& texture, int x, int y, Color32 expected,
                                             int tolerance = 24) {
    const Color c = texture.GetPixel(x, y);
    const int r = static_cast<int>(c.r * 255 + 0.5f), g = static_cast<int>(c.g * 255 + 0.5f),
              b = static_cast<int>(c.b * 255 + 0.5f);
    if (std::abs(r - expected.r) <= tolerance && std::abs(g - expected.g) <= tolerance &&
        std::abs(b - expected.b) <= tolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "texel (" << x << ", " << y << ") is (" << r << ", " << g << ", " << b
                                         << "), expected about (" << int(expected.r) << ", " << int(expected.g)
                                         << ", " << int(expected.b) << ")";
}

}  // namespace korvan::media::testing
