// The rasteriser's faster paths against its plain ones, pixel for pixel: 64-bit against 128-bit
// edge arithmetic, and a target drawn in bands of rows against the same target drawn whole.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <random>
#include <stdexcept>
#include <vector>

#include "platform/render/Texture.h"
#include "platform/render/detail/BandWorkers.h"
#include "platform/render/detail/Rasterizer.h"

namespace korvan::render::detail {
namespace {

constexpr int kWidth = 97, kHeight = 61;

// One triangle in clip space, before division by w, with the pass that draws it.
struct Draw {
    ClipVertex a, b, c;
    PassState state;
};

// Starts as a cleared target: black, with every depth at 1, the farthest value.
struct Image {
    std::vector<Color> color = std::vector<Color>(kWidth * kHeight, Color::Black());
    std::vector<float> depth = std::vector<float>(kWidth * kHeight, 1.0f);
    int fragments = 0;

    // Compares the raw bytes of the floats, so a difference in the last bit fails. The fragment
    // count catches overdraw that leaves the same pixels.
    bool operator==(const Image& other) const {
        return fragments == other.fragments &&
               std::memcmp(color.data(), other.color.data(), color.size() * sizeof(Color)) == 0 &&
               std::memcmp(depth.data(), other.depth.data(), depth.size() * sizeof(float)) == 0;
    }
};

// Triangles across and beyond the target, some crossing the near or far plane or reaching far
// off-screen, in every kind of pass: flat, flat with depth as alpha, vertex-coloured, textured
// with an alpha clip, blended, and with either culling.
std::vector<Draw> RandomDraws(unsigned seed, const Texture* texture) {
    // A given seed repeats its scene from run to run. The generator's output is fixed by the
    // standard but the float distribution's is not, so scenes may differ between standard
    // libraries.
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto vertex = [&] {
        ClipVertex v;
        const float w = 0.2f + unit(random) * 10.0f;
        // Far-off vertices now and then, some beyond what 64-bit edge values could hold.
        const unsigned kind = random() % 16;
        const float reach = kind == 0 ? 3e6f : kind == 1 ? 5000.0f : 1.4f;
        // Scaling by w makes the projected x and y fall within plus or minus reach, whatever w is.
        // z / w ranges from -1.2 to 1.2, past the clip limits, and about one vertex in 20 gets a
        // negative w, which puts it behind the eye.
        v.clip = {(unit(random) * 2 - 1) * reach * w, (unit(random) * 2 - 1) * reach * w,
                  (unit(random) * 2.4f - 1.2f) * w, random() % 20 == 0 ? -w : w};
        v.uv = {unit(random), unit(random)};
        v.color = {unit(random), unit(random), unit(random), unit(random)};
        v.viewZ = v.clip.w;
        return v;
    };
    std::vector<Draw> draws;
    for (int i = 0; i < 160; ++i) {
        Draw d{vertex(), vertex(), vertex(), {}};
        d.state.color = {unit(random), unit(random), unit(random), unit(random)};
        // Relies on CullMode having the values 0, 1 and 2.
        d.state.cull = static_cast<CullMode>(random() % 3);
        switch (random() % 5) {
            case 0: break;
            case 1: d.state.alphaFromDepth = true; break;
            case 2: d.state.useVertexColor = true; break;
            case 3:
                d.state.texture = texture;
                d.state.alphaClip = 0.4f;
                break;
            case 4:
                d.state.blend = BlendMode::Alpha;
                // Blended triangles leave depth alone, so the result depends on the order of the
                // draws.
                d.state.depthWrite = false;
                break;
        }
        draws.push_back(d);
    }
    return draws;
}

// Draws the whole list once for each pair of neighbouring bandEdges, the first row included and
// the last excluded. The edges must ascend from 0 to kHeight; a gap would leave rows cleared and
// an overlap would draw them twice.
Image DrawAll(const std::vector<Draw>& draws, const Texture& texture, bool eightBit, float depthLevels,
              bool wideEdges, const std::vector<int>& bandEdges) {
    Image image;
    for (size_t band = 0; band + 1 < bandEdges.size(); ++band) {
        RasterTarget target;
        // Width and height stay those of the full image in every band, and all bands share its
        // buffers; just the row range changes, so a triangle projects to the same place each time.
        target.width = kWidth;
        target.height = kHeight;
        target.color = image.color.data();
        target.depth = image.depth.data();
        target.eightBit = eightBit;
        target.depthLevels = depthLevels;
        target.wideEdges = wideEdges;
        target.rowBegin = bandEdges[band];
        target.rowEnd = bandEdges[band + 1];
        Rasterizer rasterizer(target);
        for (const auto& d : draws) {
            const Sampler sampler = d.state.texture ? Sampler(texture.Texels(), TextureWrapMode::Repeat, FilterMode::Bilinear)
                                                    : Sampler();
            image.fragments += rasterizer.DrawTriangle(d.a, d.b, d.c, d.state, sampler, 8.0f);
        }
    }
    return image;
}

TEST(RasterizerPathTest, NarrowEdgesAndBandsGiveTheSamePixelsAsWideEdgesOverTheWholeTarget) {
    Texture2D texture(2, 2);
    // The alphas 0, 1, 0.50 and 0.35 lie on both sides of the 0.4 alpha clip used by the textured
    // draws.
    texture.SetPixels32(std::vector<Color32>{{255, 0, 0, 0}, {0, 255, 0, 255}, {0, 0, 255, 128}, {255, 255, 0, 90}});
    struct Case {
        const char* name;
        bool eightBit;
        float depthLevels;
    };
    const Case cases[] = {{"8-bit colour, 24-bit depth", true, 16777215.0f},
                          {"8-bit colour, 16-bit depth", true, 65535.0f},
                          {"float colour and depth", false, 0.0f}};
    const std::vector<int> whole = {0, kHeight};
    const std::vector<int> bands = {0, 1, 7, 8, 30, 31, 45, kHeight};  // one-row bands among them
    for (const auto& c : cases) {
        for (unsigned seed = 1; seed <= 6; ++seed) {
            SCOPED_TRACE(testing::Message() << c.name << ", scene " << seed);
            const auto draws = RandomDraws(seed, &texture);
            const Image reference = DrawAll(draws, texture, c.eightBit, c.depthLevels, true, whole);
            // Guards against an empty scene, for which the comparisons below would pass without
            // testing anything.
            EXPECT_GT(reference.fragments, 0);
            // The first comparison changes the edge arithmetic alone and the second adds the
            // bands, so which of them fails tells the two causes apart.
            EXPECT_TRUE(DrawAll(draws, texture, c.eightBit, c.depthLevels, false, whole) == reference);
            EXPECT_TRUE(DrawAll(draws, texture, c.eightBit, c.depthLevels, false, bands) == reference);
        }
    }
}

TEST(BandWorkersTest, RunsEveryIndexOnceAndRethrowsAFailureAfterAllAreDone) {
    auto& workers = BandWorkers::Shared();
    for (int count : {1, 3, 64}) {
        // The counters are atomic because Run may call the function from several threads at once.
        // The vector gets its final size here, as atomics cannot be moved.
        std::vector<std::atomic<int>> calls(count);
        workers.Run(count, [&](int i) { ++calls[i]; });
        for (int i = 0; i < count; ++i) EXPECT_EQ(calls[i].load(), 1) << "index " << i << " of " << count;
    }
    std::atomic<int> done{0};
    EXPECT_THROW(workers.Run(40,
                             [&](int i) {
                                 // Throws before the increment, so 39 of the 40 calls are counted.
                                 // Reading 39 after the exception shows that the failure stopped
                                 // no other index and that Run waited for them; the lambda refers
                                 // to locals, so a call outliving Run would touch dead variables.
                                 if (i == 5) throw std::runtime_error("band 5 failed");
                                 ++done;
                             }),
                 std::runtime_error);
    EXPECT_EQ(done.load(), 39);
}

}  // namespace
}  // namespace korvan::render::detail
