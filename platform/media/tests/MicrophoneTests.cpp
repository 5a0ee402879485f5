// The microphone: recordings fill their clip with what the input hears against the frame clock,
// end by themselves when full, and need an input and access.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/media/Microphone.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::media {
namespace {

// Feeds known samples into the microphone, advances the runtime by frames of a set length and
// reads back the clip that Start returned. The microphone is one shared instance that outlives
// each test, so the fixture plugs in its own input before the test body and afterwards removes it
// and grants access again. Without that, a test that denied access would make later recordings
// fail.
class MicrophoneTest : public ::testing::Test {
protected:
    MicrophoneTest() { microphone.SetInput(input); }
    ~MicrophoneTest() override {
        microphone.SetInput(nullptr);
        microphone.SetAccessGranted(true);
    }

    testing::TestRuntime runtime;
    Microphone& microphone = Microphone::Instance();
    std::shared_ptr<SampleMicrophoneInput> input = std::make_shared<SampleMicrophoneInput>(1000);
};

TEST_F(MicrophoneTest, ARecordingFillsItsClipAsTimePassesAndEndsWhenFull) {
    runtime.SetFrameSeconds(0.25);
    const std::vector<float> heard(500, 0.5f);
    input->Push(heard);
    // Two seconds at 1000 samples a second give 2000 samples. Two ticks of 0.25 s fill 500 of
    // them; six more reach 2.0 s, where the recording ends by itself.
    auto clip = microphone.Start({}, false, 2, 1000);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->Samples(), 2000);
    EXPECT_EQ(clip->Channels(), 1);
    runtime.Tick(2);
    EXPECT_TRUE(microphone.IsRecording({}));
    EXPECT_EQ(microphone.GetPosition({}), 500);
    runtime.Tick(6);
    EXPECT_FALSE(microphone.IsRecording(Microphone::kDeviceName));
    const auto samples = clip->GetData();
    EXPECT_EQ(samples[499], 0.5f);
    EXPECT_EQ(samples[500], 0.0f);  // silence once nothing more was heard
}

TEST_F(MicrophoneTest, TheInputIsResampledToTheRecordingsRate) {
    runtime.SetFrameSeconds(0.5);
    std::vector<float> heard(1000);
    for (size_t i = 0; i < heard.size(); ++i) heard[i] = static_cast<float>(i) / 1000.0f;
    input->Push(heard);
    auto clip = microphone.Start({}, false, 1, 2000);
    runtime.Tick(2);
    microphone.End({});
    const auto samples = clip->GetData();
    EXPECT_FLOAT_EQ(samples[0], 0.0f);
    EXPECT_FLOAT_EQ(samples[2], 0.001f);   // every second sample is the next one heard
    // 1998 / 2 = 999, the last sample pushed.
    EXPECT_FLOAT_EQ(samples[1998], 0.999f);
}

TEST_F(MicrophoneTest, NothingIsRecordedWithoutAccessInputOrAKnownDevice) {
    microphone.SetAccessGranted(false);
    EXPECT_EQ(microphone.Start({}, false, 1, 1000), nullptr);
    // Access is restored first, so the next two refusals come from the unknown name and the zero
    // length.
    microphone.SetAccessGranted(true);
    EXPECT_EQ(microphone.Start("Another device", false, 1, 1000), nullptr);
    EXPECT_EQ(microphone.Start({}, false, 0, 1000), nullptr);
    microphone.SetInput(nullptr);
    EXPECT_TRUE(microphone.Devices().empty());
    EXPECT_EQ(microphone.Start({}, false, 1, 1000), nullptr);
    EXPECT_FALSE(microphone.IsRecording({}));
}

}  // namespace
}  // namespace korvan::media
