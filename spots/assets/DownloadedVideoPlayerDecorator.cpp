/*
 * Plays a video from its downloaded copy when there is one, and otherwise passes calls on to the
 * inner player. The first SetUrl decides between the two, through Initialize. With a local file,
 * pausing or stopping copies the current frame into a still texture, sends it out through
 * prepareCompleted_ and stops the inner player. targetTime_ remembers the position, and a later
 * Play() prepares again if needed and seeks there. A preparation counts as finished only once a
 * frame at that position has arrived.
 */
#include "spots/assets/DownloadedVideoPlayerDecorator.h"

#include <cmath>
#include <filesystem>
#include <limits>

#include "platform/engine/Log.h"
#include "spots/assets/AssetDownloaderUtils.h"
#include "spots/video/VideoPlayerExtensions.h"

namespace korvan {

namespace fs = std::filesystem;

namespace {

// About 1.4e-45, far smaller than any step between frame times, so comparing against it only asks
// whether the time changed at all.
constexpr double kEpsilon = std::numeric_limits<float>::denorm_min();

// Gives `stored` a second name `named`; a name left by an earlier run is replaced. False, with a
// warning, when neither a link nor a copy could be made.
bool NameCopy(const fs::path& stored, const fs::path& named) {
    std::error_code error;
    // create_hard_link fails if the name exists, so it is removed first. The error of a failed
    // removal is overwritten by the link's own result.
    fs::remove(named, error);
    fs::create_hard_link(stored, named, error);
    if (!error) return true;
    // Hard links work only within one file system that supports them; the copy covers the rest at
    // the cost of a second file's space.
    fs::copy_file(stored, named, fs::copy_options::overwrite_existing, error);
    if (!error) return true;
    Log::Warning("Cannot name the downloaded video {} as {}: {}", stored.string(), named.string(), error.message());
    return false;
}

}  // namespace

DownloadedVideoPlayerDecorator::DownloadedVideoPlayerDecorator(std::shared_ptr<IVideoPlayer> inner,
                                                               std::shared_ptr<LocalAssetsDownloaders> local,
                                                               std::shared_ptr<SerialDisposable> disposable)
    : inner_(std::move(inner)), local_(std::move(local)), disposable_(std::move(disposable)) {}

DownloadedVideoPlayerDecorator::~DownloadedVideoPlayerDecorator() { disposables_->Dispose(); }

void DownloadedVideoPlayerDecorator::SetUrl(const std::string& url) {
    originalUrl_ = url;
    std::string played = url;
    bool localFile = false;
    if (local_ && !local_->SpaceUuid().IsEmpty()) {
        const fs::path stored = local_->GetLocalAssetPath(AssetDownloaderUtils::StripQueryFromUri(url));
        std::error_code error;
        // The error_code overload makes an unreadable path count as no local file and not as an
        // exception.
        if (!stored.empty() && fs::is_regular_file(stored, error)) {
            const VideoType type = local_->GetVideoTypeFromFileName(stored.stem().string());
            fs::path named = stored;
            // Appends to the whole name and replaces nothing: "clip" with ".mp4" becomes
            // "clip.mp4".
            named += VideoTypeExtensions::ToFileExtension(type);
            if (NameCopy(stored, named)) {
                Initialize(true);
                localFile = true;
                played = playedPath_ = named.string();
                // Removes only the added name; the stored download stays.
                disposables_->Add(Disposable::Create([named] {
                    std::error_code ignored;
                    fs::remove(named, ignored);
                }));
            }
        }
    }
    // Either way Initialize comes before the inner SetUrl, so the subscriptions exist before the
    // inner player learns its source.
    if (!localFile) Initialize(false);
    inner_->SetUrl(played);
}

void DownloadedVideoPlayerDecorator::Initialize(bool enabled) {
    if (initialized_) return;
    initialized_ = true;
    enabled_ = enabled;
    // A SerialDisposable disposes of its previous content when given a new one, so this ends
    // whatever it held before.
    if (disposable_) disposable_->Set(disposables_);
    // Reads the members at disposal time, because the waits and the still texture are created only
    // later.
    disposables_->Add(Disposable::Create([this] {
        if (frameWait_) frameWait_->Dispose();
        if (playWait_) playWait_->Dispose();
        if (textureCopy_) textureCopy_->Destroy();
    }));
    if (!enabled_) {
        disposables_->Add(inner_->PrepareCompleted().Subscribe(
            [this](const std::shared_ptr<render::Texture>& texture) { prepareCompleted_.Invoke(texture); }));
        return;
    }
    disposables_->Add(inner_->PrepareCompleted().Subscribe(
        [this](const std::shared_ptr<render::Texture>& texture) { OnInnerPrepared(texture); }));
    disposables_->Add(inner_->LoopPointReached().Subscribe([this] {
        // A looping video runs on. Otherwise its last frame stays as a still and the position
        // returns to the start.
        if (inner_->IsLooping()) return;
        CopyCurrentFrame();
        targetTime_ = 0;
        inner_->Stop();
    }));
}

void DownloadedVideoPlayerDecorator::OnInnerPrepared(const std::shared_ptr<render::Texture>& texture) {
    if (!texture) return;
    frameReady_ = false;
    isPrepared_ = true;
    videoLength_ = inner_->Length();
    // The player is run muted below just to reach the wanted frame, so the caller's settings are
    // saved here and restored afterwards.
    const bool muted = inner_->IsMuted(), playing = inner_->IsPlaying(), sendFrames = inner_->SendFrameReadyEvents();
    inner_->SetSendFrameReadyEvents(true);
    inner_->Mute();
    if (inner_->CanSetTime()) inner_->SetTime(targetTime_);
    inner_->Play();
    // The lambda's copied captures are const, so the first frame's time lives behind a pointer.
    auto recorded = std::make_shared<std::optional<double>>();
    if (frameWait_) frameWait_->Dispose();  // a newer preparation replaces an unfinished one
    frameWait_ = inner_->FrameReady().Subscribe([=, this](int64_t) {
        const double time = inner_->Time();
        if (!*recorded) {
            *recorded = time;
            return;
        }
        // Waits for a frame that differs from the first one and has reached the target. With
        // targetTime_ 5 and a first frame at 0, a frame at 0.04 is passed over and one at 5.0
        // accepted. The negated form also rejects NaN.
        if (!(std::abs(time - **recorded) > kEpsilon && time >= targetTime_)) return;
        frameWait_->Dispose();
        VideoPlayerExtensions::SetIsMuted(*inner_, muted);
        VideoPlayerExtensions::SetIsPlaying(*inner_, playing);
        inner_->SetSendFrameReadyEvents(sendFrames);
        videoTexture_ = texture;
        frameReady_ = true;
        if (!textureCopy_ && texture->Width() > 0) {
            textureCopy_ = std::make_shared<render::Texture2D>(texture->Width(), texture->Height());
            textureCopy_->SetName("VideoStillFrame");
        }
        // Must precede the event below: a waiting Play() runs inside it and returns early if the
        // inner player is already playing.
        inner_->Pause();
        prepareCompleted_.Invoke(videoTexture_);
    });
}

void DownloadedVideoPlayerDecorator::CopyCurrentFrame() {
    auto frame = std::dynamic_pointer_cast<render::Texture2D>(videoTexture_);
    if (!frame || !textureCopy_ || frame->IsDestroyed() || textureCopy_->IsDestroyed()) return;
    // The still must match the frame's size before it takes its pixels, as the video's size can
    // differ from the one it was made for.
    if (frame->Width() != textureCopy_->Width() || frame->Height() != textureCopy_->Height())
        textureCopy_->Resize(frame->Width(), frame->Height());
    textureCopy_->SetPixels32(frame->GetPixels32());
    // The still goes out through the same event as a prepared texture, so receivers switch to it
    // without a separate path.
    prepareCompleted_.Invoke(textureCopy_);
}

void DownloadedVideoPlayerDecorator::Prepare() {
    if (!enabled_) return inner_->Prepare();
    // Pause() leaves isPrepared_ set, so preparing a paused video does nothing; Stop() during
    // playback clears it.
    if (isPrepared_) return;
    frameReady_ = false;
    inner_->Prepare();
}

void DownloadedVideoPlayerDecorator::Play() {
    if (!enabled_) return inner_->Play();
    if (inner_->IsPlaying()) return;
    if (inner_->IsPrepared() && frameReady_) {
        inner_->Play();
        if (inner_->CanSetTime()) inner_->SetTime(targetTime_);
        return;
    }
    // Replaces an earlier wait, so calling Play() twice before the video is ready starts it once.
    if (playWait_) playWait_->Dispose();
    // Subscribed before Prepare() so that the event cannot be missed, and ended on its first call
    // so that later stills do not start playback.
    playWait_ = prepareCompleted_.Subscribe([this](const std::shared_ptr<render::Texture>&) {
        playWait_->Dispose();
        Play();
    });
    frameReady_ = false;
    inner_->Prepare();
}

void DownloadedVideoPlayerDecorator::Pause() {
    if (!enabled_) return inner_->Pause();
    if (!inner_->IsPlaying()) return;
    CopyCurrentFrame();
    // The frame and time are read before Stop(). Paused at 12.5, Time() keeps returning 12.5 and
    // the next Play() resumes there.
    targetTime_ = inner_->Time();
    inner_->Stop();
}

void DownloadedVideoPlayerDecorator::Stop() {
    if (!enabled_) return inner_->Stop();
    // Rewinds even when nothing plays, so stopping a paused video makes the next Play() start from
    // 0.
    targetTime_ = 0;
    if (!inner_->IsPlaying()) return;
    CopyCurrentFrame();
    isPrepared_ = false;
    inner_->Stop();
}

// Returns the URL the caller set, not the local path being played.
std::string DownloadedVideoPlayerDecorator::Url() const { return originalUrl_ ? *originalUrl_ : inner_->Url(); }
bool DownloadedVideoPlayerDecorator::IsPrepared() const { return enabled_ ? isPrepared_ : inner_->IsPrepared(); }
// True with a local file even if the inner player cannot seek now, because SetTime keeps the
// position for later.
bool DownloadedVideoPlayerDecorator::CanSetTime() const { return enabled_ || inner_->CanSetTime(); }
double DownloadedVideoPlayerDecorator::Length() const {
    // Uses the length noted at the last preparation, as the inner player may be stopped by now.
    if (enabled_ && videoLength_ > 0) return videoLength_;
    return inner_->Length();
}
double DownloadedVideoPlayerDecorator::Time() const {
    if (!enabled_) return inner_->Time();
    // While the player seeks or is stopped, its own time is not the position the caller asked for,
    // so the remembered one is given.
    return inner_->IsPlaying() && frameReady_ ? inner_->Time() : targetTime_;
}
void DownloadedVideoPlayerDecorator::SetTime(double seconds) {
    if (!enabled_ || inner_->CanSetTime()) inner_->SetTime(seconds);
    targetTime_ = seconds;
}

}  // namespace korvan
