// Page videos on generated clips: start by visibility, fade in over the still image, pause while
// scrolled out of view, fade out at the end, one mute choice for all, errors and time-outs.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <vector>

#include "app/device/iOSMuteSwitchController.h"
#include "app/videos/AppPageVideo.h"
#include "platform/di/DiContainer.h"
#include "platform/native/MuteSwitchDetector.h"
#include "platform/native/fakes/FakeNative.h"
#include "platform/engine/Log.h"
#include "platform/media/tests/VideoTestClip.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/ui/Widgets.h"
#include "platform/ui/tests/UiFixture.h"

namespace korvan::app {
namespace {

using media::testing::TempFolder;
using media::testing::WriteRgbClip;
using Video = AppPageVideoWithMuteAndFades;

// One page video under a clipping viewport of a page canvas, with a record of its events.
struct PageVideo {
    engine::Ref<engine::GameObject> root, preview, picture, indicator;
    engine::Ref<ui::CanvasGroup> group, indicatorGroup;
    engine::Ref<ui::Image> indicatorImage;
    engine::Ref<ui::Graphic> maskable;
    engine::Ref<media::VideoPlayer> engine;
    engine::Ref<Video> video;
    std::vector<std::string> events;
    std::vector<float> progress;
    // Held here so that the fixture's destructor can end the subscriptions while the record they
    // write to still exists.
    std::vector<DisposablePtr> listeners;

    bool Playing() { return video->VideoPlayer()->IsPlaying(); }
    int Count(const std::string& name) const { return static_cast<int>(std::count(events.begin(), events.end(), name)); }
};

class PageVideoTest : public ::testing::Test {
protected:
    PageVideoTest() {
        // The mute choice is one static value for all videos and outlives the fixture, so it is
        // reset both here and in the destructor. A test that ends muted would otherwise change the
        // next.
        Video::VideosAreMuted().SetValue(false);
        page = ui.canvas->GetGameObject().AddComponent<ObservableCanvas>();
        // The clipping area is 200 by 200 on a canvas of 400, which leaves room to place a video
        // outside the viewport but still on the page.
        viewport = ui.Add<ui::Image>(ui.Root(), "viewport", 0, 0, 200, 200);
        viewport->GetGameObject().AddComponent<ui::ClipRect>();
        // A linear half-second fade makes alpha follow time directly: a quarter of a second in, it
        // is near one half. At 0.02 s a frame, the whole fade takes 25 frames.
        settings->VideoFadeTime = 0.5f;
        settings->VideoFadeEase = tween::Ease::Linear;
        ui.runtime.SetFrameSeconds(0.02);
    }
    ~PageVideoTest() override {
        // The records go before the runtime, whose end still stops the videos.
        for (auto& v : videos)
            for (auto& listener : v->listeners) listener->Dispose();
        Video::VideosAreMuted().SetValue(false);
    }

    PageVideo& Make() {
        // Each record is allocated on its own, so references held by tests and the pointer in the
        // listeners stay valid when the vector grows with later calls.
        auto& v = *videos.emplace_back(std::make_unique<PageVideo>());
        v.root = ui.Add<ui::RaycastCatchGraphic>(ui::RectOf(viewport->GetGameObject()), "video", 0, 0, 100, 100)->GetGameObject();
        v.engine = v.root->AddComponent<media::VideoPlayer>();
        v.preview = ui.Add<ui::Image>(ui::RectOf(*v.root), "preview", 0, 0, 100, 100)->GetGameObject();
        auto raw = ui.Add<ui::RawImage>(ui::RectOf(*v.root), "picture", 0, 0, 100, 100);
        v.picture = raw->GetGameObject();
        v.group = v.picture->AddComponent<ui::CanvasGroup>();
        auto fitter = v.picture->AddComponent<ui::AspectRatioFitter>();
        v.maskable = ui.Add<ui::Image>(ui::RectOf(*v.root), "maskable", 0, 0, 100, 100);
        v.indicatorImage = ui.Add<ui::Image>(ui::RectOf(*v.root), "indicator", 80, 80, 20, 20);
        v.indicator = v.indicatorImage->GetGameObject();
        v.indicatorGroup = v.indicator->AddComponent<ui::CanvasGroup>();
        // The parts are matched by position, with the fade groups and the sprites side by side, so
        // the order has to follow the declaration of Parts.
        Video::Parts parts{v.engine, v.preview, raw, v.group, fitter, v.maskable, v.indicatorGroup, v.indicatorImage, onSprite, offSprite};
        v.video = v.root->AddComponent<Video>(parts, Video::Dependencies{page, settings, std::nullopt});
        auto* record = &v;
        // The listeners are in place before any test calls Initialize, so events raised within
        // that call are recorded too, such as the stop of a hidden page.
        v.listeners.push_back(v.video->OnPlay().Subscribe([record] { record->events.push_back("play"); }));
        v.listeners.push_back(v.video->OnStop().Subscribe([record] { record->events.push_back("stop"); }));
        v.listeners.push_back(v.video->OnLoopPointReached().Subscribe([record] { record->events.push_back("loop"); }));
        v.listeners.push_back(v.video->OnErrorReceived().Subscribe(
            [record](const std::string& message) { record->events.push_back("error " + message); }));
        v.listeners.push_back(v.video->OnProgress().Subscribe([record](float p) { record->progress.push_back(p); }));
        return v;
    }
    void MoveOutOfView(PageVideo& v, bool out) {
        // At x = 300 the video lies wholly beyond the 200 wide viewport; at 0 it is back inside.
        // The frame afterwards lets the culling be worked out anew, which the pause depends on.
        ui.Place(ui::RectOf(*v.root), out ? 300 : 0, 0, 100, 100);
        ui.Frame();
    }
    bool Until(const std::function<bool()>& condition) { return ui.runtime.RunUntil(condition); }

    ui::tests::UiFixture ui{400, 400};
    engine::Ref<ObservableCanvas> page;
    engine::Ref<ui::Image> viewport;
    std::shared_ptr<DetailPageSettings> settings = std::make_shared<DetailPageSettings>();
    ui::SpritePtr onSprite = std::make_shared<ui::Sprite>(), offSprite = std::make_shared<ui::Sprite>();
    std::vector<std::unique_ptr<PageVideo>> videos;
    TempFolder folder;
};

TEST_F(PageVideoTest, WithoutAnAddressTheVideoIsHiddenAndSilent) {
    auto& v = Make();
    v.video->Initialize({"", false, false, 0});
    EXPECT_FALSE(v.root->ActiveSelf());
    // The first call had no address but still counts as the initialisation, so this good clip must
    // not bring the video to life.
    v.video->Initialize({WriteRgbClip(folder), false, false, 0});  // a second call does nothing
    ui.runtime.TickSeconds(1);
    EXPECT_FALSE(v.root->ActiveSelf());
    EXPECT_TRUE(v.events.empty());
    EXPECT_TRUE(v.engine->Url().empty());
}

TEST_F(PageVideoTest, PlaysOnlyWhileShownFadesInAndPausesOutOfView) {
    // Disabled before the video is made, so the video never sees a visible page until the test
    // enables it.
    ui.canvas->SetEnabled(false);
    auto& v = Make();
    v.video->Initialize({WriteRgbClip(folder, "rgb.mp4", 64, 32), true, false, 0});
    EXPECT_EQ(v.events, std::vector<std::string>{"stop"}) << "a hidden page runs the stop steps at once";
    ui.runtime.TickSeconds(0.5);
    // Applying the mute state may prepare the player, which runs silently up to its first frame
    // and waits there; the video itself does not start.
    EXPECT_EQ(v.Count("play"), 0) << "nothing plays while the page is hidden";

    ui.canvas->SetEnabled(true);
    ASSERT_TRUE(Until([&] { return v.Count("play") == 1; }));
    EXPECT_TRUE(v.picture->ActiveSelf());
    auto raw = v.picture->GetComponent<ui::RawImage>();
    EXPECT_EQ(raw->Texture(), v.engine->Texture());
    // The clip is 64 by 32, and 64 / 32 = 2.
    EXPECT_FLOAT_EQ(v.picture->GetComponent<ui::AspectRatioFitter>()->AspectRatio(), 2.0f);
    EXPECT_TRUE(v.group->BlocksRaycasts());
    // The still image stays under the picture during the fade, otherwise the half-transparent
    // picture would show the page behind it.
    EXPECT_TRUE(v.preview->ActiveSelf());
    ui.runtime.TickSeconds(0.25);
    const float alpha = v.group->Alpha();
    // Half of the fade has passed, so alpha should be about 0.5. The wide limits allow for the
    // frames between the play event and this point.
    EXPECT_GT(alpha, 0.2f);
    EXPECT_LT(alpha, 0.8f);
    EXPECT_FLOAT_EQ(v.engine->GetDirectAudioVolume(0), alpha) << "the sound fades in with the picture";
    // 0.25 + 0.35 = 0.6 seconds since the start, just beyond the half-second fade.
    ui.runtime.TickSeconds(0.35);
    EXPECT_EQ(v.group->Alpha(), 1.0f);
    EXPECT_FALSE(v.preview->ActiveSelf()) << "the still image goes once the fade ends";
    EXPECT_TRUE(v.Playing());

    MoveOutOfView(v, true);
    // The video watches the culling of this child graphic rather than comparing positions itself.
    // Culled means paused, not stopped, so it plays on at once when it returns.
    EXPECT_TRUE(v.maskable->IsCulled());
    EXPECT_FALSE(v.Playing());
    MoveOutOfView(v, false);
    EXPECT_TRUE(v.Playing());

    // Progress runs from 0 towards 1 and wraps with the loop.
    ASSERT_TRUE(Until([&] { return v.Count("loop") >= 1; }));
    ui.runtime.TickSeconds(0.3);
    ASSERT_FALSE(v.progress.empty());
    for (float p : v.progress) {
        EXPECT_GE(p, 0.0f);
        EXPECT_LE(p, 1.0f);
    }
    EXPECT_TRUE(std::any_of(v.progress.begin(), v.progress.end(), [](float p) { return p > 0.5f; }));
    EXPECT_LT(v.progress.back(), 0.5f) << "looping starts the progress again";
    EXPECT_TRUE(v.Playing()) << "a looping clip plays on";

    // Hiding the page, here by deactivating the video's object, stops it.
    v.root->SetActive(false);
    // The first stop came from Initialize on the hidden page, the second from this deactivation.
    // Leaving the view in between paused the video and added none.
    EXPECT_EQ(v.Count("stop"), 2);
    EXPECT_TRUE(v.preview->ActiveSelf());
    // Stopping gives up the prepared player, so showing the video again goes through preparing and
    // a second play event.
    EXPECT_FALSE(v.engine->IsPrepared());
    v.root->SetActive(true);
    ASSERT_TRUE(Until([&] { return v.Count("play") == 2; })) << "showing it again starts again";
}

TEST_F(PageVideoTest, AClipThatDoesNotLoopFadesOutAtItsEnd) {
    auto& v = Make();
    v.video->Initialize({WriteRgbClip(folder), false, false, 0});
    ASSERT_TRUE(Until([&] { return v.Count("loop") == 1; }));
    // The still image has to be back before the picture fades, so that there is something beneath
    // it to fade to.
    EXPECT_TRUE(v.preview->ActiveSelf());
    EXPECT_TRUE(v.picture->ActiveSelf());
    // Longer than the fade of 0.5 s; the picture is switched off only once its alpha has reached
    // 0.
    ui.runtime.TickSeconds(0.6);
    EXPECT_EQ(v.group->Alpha(), 0.0f);
    EXPECT_FALSE(v.picture->ActiveSelf());
    // The end of the culling watch: scrolling no longer plays the ended clip.
    MoveOutOfView(v, true);
    MoveOutOfView(v, false);
    ui.runtime.TickSeconds(0.2);
    EXPECT_FALSE(v.Playing());
    EXPECT_EQ(v.Count("loop"), 1);
}

TEST_F(PageVideoTest, ATapMutesEveryPageVideoAndTheIndicatorLeavesAfterUnmuting) {
    // One file serves all three videos, so they differ in nothing but when they were made.
    const std::string clip = WriteRgbClip(folder);
    auto& a = Make();
    auto& b = Make();
    a.video->Initialize({clip, true, false, 0});
    b.video->Initialize({clip, true, false, 0});
    EXPECT_FALSE(a.indicator->ActiveSelf()) << "an unmuted indicator is hidden at once";
    EXPECT_EQ(a.indicatorGroup->Alpha(), 0.0f);

    // The picture takes taps once it shows.
    ASSERT_TRUE(Until([&] { return a.Count("play") == 1 && b.Count("play") == 1; }));
    // The tap is on `a` alone. The shared value changes, and each video follows it within the same
    // call, without a frame in between.
    a.picture->GetComponent<ui::Button>()->Press();
    EXPECT_TRUE(Video::VideosAreMuted().Value());
    for (auto* v : {&a, &b}) {
        EXPECT_TRUE(v->video->VideoPlayer()->IsMuted());
        EXPECT_TRUE(v->indicator->ActiveSelf());
        EXPECT_EQ(v->indicatorGroup->Alpha(), 1.0f);
        EXPECT_EQ(v->indicatorImage->GetSprite(), onSprite);
    }
    auto& later = Make();
    later.video->Initialize({clip, true, false, 0});
    EXPECT_TRUE(later.video->VideoPlayer()->IsMuted()) << "a video made later follows the choice";
    ASSERT_TRUE(Until([&] { return later.Count("play") == 1; }));
    // Checked again after preparing, since a mute set on an unprepared player has to be applied
    // once its audio track exists.
    EXPECT_TRUE(later.video->VideoPlayer()->IsMuted()) << "and keeps it once prepared";

    // Unmuting through the other video shows that the choice belongs to neither of them.
    b.picture->GetComponent<ui::Button>()->Press();
    EXPECT_FALSE(Video::VideosAreMuted().Value());
    EXPECT_FALSE(a.video->VideoPlayer()->IsMuted());
    EXPECT_EQ(a.indicatorImage->GetSprite(), offSprite);
    // The indicator stays fully visible for 2.9 seconds after unmuting and is gone by 2.9 + 0.4 =
    // 3.3, so its leaving and any fade have to fall between the two.
    ui.runtime.TickSeconds(2.9);
    EXPECT_TRUE(a.indicator->ActiveSelf());
    EXPECT_EQ(a.indicatorGroup->Alpha(), 1.0f);
    ui.runtime.TickSeconds(0.4);
    EXPECT_FALSE(a.indicator->ActiveSelf());
    EXPECT_EQ(a.indicatorGroup->Alpha(), 0.0f);
}

TEST_F(PageVideoTest, WithTheMuteSwitchOnATapExplainsTheSwitch) {
    // The switch as an iOS build binds it; the video finds it in its container.
    native::fakes::FakeNative fake;
    auto container = di::DiContainer::Create();
    container->Bind<iOSMuteSwitchController>().AsSingle();
    auto muteSwitch = container->Resolve<iOSMuteSwitchController>();
    // Reported before the video exists, so the video has to read the switch's present state and
    // cannot rely on hearing a change.
    muteSwitch->Detector()->Report(true);
    auto& v = Make();
    di::InjectContext context(*container, std::nullopt);
    // Injection is done by hand here and must come before Initialize, which applies the mute state
    // and would not know of the switch otherwise.
    v.video->Construct(context);
    v.video->Initialize({WriteRgbClip(folder), true, false, 0});
    EXPECT_TRUE(v.video->VideoPlayer()->IsMuted());
    EXPECT_EQ(v.indicatorImage->GetSprite(), onSprite);
    EXPECT_TRUE(v.indicator->ActiveSelf());

    ASSERT_TRUE(Until([&] { return v.Count("play") == 1; }));
    v.picture->GetComponent<ui::Button>()->Press();
    EXPECT_EQ(fake.alerts->All().size(), 1u) << "the tap explains the switch";
    // Only the switch silences the video. The shared choice is untouched, so nothing stays muted
    // once the switch is turned off.
    EXPECT_FALSE(Video::VideosAreMuted().Value());
    EXPECT_TRUE(v.video->VideoPlayer()->IsMuted());

    muteSwitch->Detector()->Report(false);
    EXPECT_FALSE(v.video->VideoPlayer()->IsMuted());
    v.picture->GetComponent<ui::Button>()->Press();
    // Still the one alert from before: this tap changed the mute and explained nothing.
    EXPECT_EQ(fake.alerts->All().size(), 1u);
    EXPECT_TRUE(Video::VideosAreMuted().Value()) << "with the switch off a tap is the shared mute";
    // The video is stopped while the switch it found in the container still exists.
    v.root->SetActive(false);
    container->Dispose();
}

TEST_F(PageVideoTest, FailuresAndTimeOutsRetryAfterADelayAFewTimes) {
    {
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before a player opens it.
        std::ofstream(folder.File("broken.mp4")) << "not a video";
    }
    testing::LoopbackServer server;
    // One byte a second: the player never gets far enough to prepare.
    server.On("GET", "/slow.mp4").Reply(200, std::string(4096, 'x'), "video/mp4").SlowBody(1, std::chrono::seconds(1));
    struct Case {
        std::string url;
        bool retry;
        float timeout;
        std::string error;
    } cases[] = {
        {folder.File("broken.mp4"), false, 0, ""},
        {folder.File("broken.mp4"), true, 0, ""},
        {server.Url("/slow.mp4"), false, 1, "error timeout"},
        {server.Url("/slow.mp4"), true, 1, "error timeout"},
    };
    // An empty `error` means that only the "error " prefix is checked, because the text for a
    // broken file comes from the player. The time-out text is compared in full.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url + (c.retry ? " with retries" : " without retries"));
        auto& v = Make();
        std::vector<std::string> warnings;
        // Only the warnings about giving up are gathered. The listener refers to locals of this
        // round, so it is disposed before the round ends.
        auto log = Log::OnMessage([&](const LogMessage& m) {
            if (m.level == LogLevel::Warning && m.text.find("gave up") != std::string::npos) warnings.push_back(m.text);
        });
        v.video->Initialize({c.url, false, c.retry, c.timeout});
        ASSERT_TRUE(Until([&] { return !v.events.empty(); }));
        // One failure gives one event, and neither play nor stop is reported with it.
        ASSERT_EQ(v.events.size(), 1u);
        EXPECT_EQ(v.events[0].rfind("error ", 0), 0u);
        if (!c.error.empty()) {
            EXPECT_EQ(v.events[0], c.error);
        }
        ui.runtime.TickSeconds(0.5);
        EXPECT_EQ(v.events.size(), 1u) << "no retry at once";

        // The first attempt plus the retries, or just the first. Each failed attempt adds one
        // error event, so the number of events is the number of attempts.
        const int attempts = c.retry ? 1 + Video::kMaxRetries : 1;
        ASSERT_TRUE(ui.runtime.RunUntil([&] { return static_cast<int>(v.events.size()) >= attempts; }, 100000, 30));
        // Time for one more delay, one more time-out and a second to spare, turned into frames.
        // With a time-out of 1 and frames of 0.02 s that is the delay's frames plus 100, enough
        // for an unwanted attempt to show up.
        const int frames = static_cast<int>((Video::kRetryDelaySeconds + c.timeout + 1) / ui.runtime.FrameSeconds());
        // The condition never holds, so this simply runs all of the frames.
        ui.runtime.RunUntil([] { return false; }, frames);
        EXPECT_EQ(static_cast<int>(v.events.size()), attempts) << "a limited number of attempts";
        EXPECT_EQ(v.Count("play"), 0);
        EXPECT_TRUE(v.preview->ActiveSelf()) << "the still image stays";
        EXPECT_FALSE(v.picture->ActiveSelf());
        // Without retries there is nothing to give up, so a warning is expected only in the cases
        // that retry, and once rather than for each attempt.
        EXPECT_EQ(warnings.size(), c.retry ? 1u : 0u) << "giving up is logged: " << ::testing::PrintToString(warnings);
        // Takes this video out of play so that it does no work during the next case, which makes a
        // video of its own in the same viewport.
        v.root->SetActive(false);
        log->Dispose();
    }
}

}  // namespace
}  // namespace korvan::app
