/*
 * Checks that a clip keeps interleaved float samples addressed by frame offset, gives its length
 * in seconds as frames over rate, and refuses bad shapes and ranges by throwing.
 */
#include <gtest/gtest.h>

#include "platform/media/AudioClip.h"

using namespace korvan::media;

TEST(AudioClip, HoldsInterleavedFramesAndItsLength) {
    auto clip = AudioClip::Create("voice", 4, 2, 8, false, false);
    EXPECT_EQ(clip->Name(), "voice");
    // 4 frames at 8 per second last 0.5 s; the channel count does not enter into it.
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
    EXPECT_EQ(clip->GetData(), std::vector<float>(8, 0.0f));

    const float frames23[] = {0.1f, -0.1f, 0.2f, -0.2f};
    clip->SetData(frames23, 2);
    EXPECT_EQ(clip->GetData(), (std::vector<float>{0, 0, 0, 0, 0.1f, -0.1f, 0.2f, -0.2f}));
    float frame3[2];
    clip->GetData(frame3, 3);
    EXPECT_EQ(frame3[0], 0.2f);
    EXPECT_EQ(frame3[1], -0.2f);
}

TEST(AudioClip, RefusesInvalidShapesAndOutOfRangeData) {
    EXPECT_THROW(AudioClip::Create("x", -1, 1, 8, false, false), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("x", 1, 0, 8, false, false), std::invalid_argument);
    EXPECT_THROW(AudioClip::Create("x", 1, 1, 0, false, false), std::invalid_argument);
    EXPECT_EQ(AudioClip::Create("empty", 0, 1, 8, false, false)->Length(), 0.0f);

    auto clip = AudioClip::Create("x", 2, 2, 8, false, false);
    float three[3] = {};
    // From frame 1 of a 2-frame stereo clip only 2 floats remain, so 3 overrun it while exactly 2
    // fit.
    EXPECT_THROW(clip->SetData(three, 1), std::out_of_range);
    EXPECT_THROW(clip->GetData(three, -1), std::out_of_range);
    EXPECT_NO_THROW(clip->GetData(std::span<float>(three, 2), 1));
}
