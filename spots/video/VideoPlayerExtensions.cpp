/*
 * Turns playback requests into player calls that first ask for preparation, and the player's
 * callback events into observables. The switches do not wait for the preparation, so their result
 * reflects the player at that instant. Events are forwarded as they fire, whereas the playing
 * state is polled.
 */
#include "spots/video/VideoPlayerExtensions.h"

#include "platform/rx/FrameOperators.h"
#include "platform/rx/Operators.h"

namespace korvan::VideoPlayerExtensions {

namespace {

void PrepareIfNeeded(IVideoPlayer& player) {
    if (!player.IsPrepared()) player.Prepare();
}

template <typename T, typename... Args>
rx::Observable<T> FromEvent(engine::IEvent<Args...>& event) {
    // The event is held by reference and a handler is added per subscription, so two subscribers
    // get two handlers. The returned disposable is what detaches one.
    return rx::Observable<T>::Create([&event](const rx::ObserverPtr<T>& observer) -> DisposablePtr {
        return event.Subscribe([observer](const Args&... args) {
            // An event without arguments has no value to pass on, so Unit stands in for it.
            if constexpr (sizeof...(Args) == 0) observer->OnNext(rx::Unit{});
            else observer->OnNext(args...);
        });
    });
}

}  // namespace

bool SetIsPlaying(IVideoPlayer& player, bool isPlaying) {
    PrepareIfNeeded(player);
    if (isPlaying) player.Play();
    else player.Pause();
    return player.IsPlaying();
}

void SetIsMuted(IVideoPlayer& player, bool mute) {
    PrepareIfNeeded(player);
    if (mute) player.Mute();
    else player.Unmute();
}

bool TogglePlayPause(IVideoPlayer& player) {
    PrepareIfNeeded(player);
    // While preparation is still running IsPlaying() is false, so another toggle then asks for
    // Play again.
    if (player.IsPlaying()) player.Pause();
    else player.Play();
    return player.IsPlaying();
}

bool TogglePlayStop(IVideoPlayer& player) {
    PrepareIfNeeded(player);
    if (player.IsPlaying()) player.Stop();
    else player.Play();
    return player.IsPlaying();
}

rx::Observable<int64_t> FrameReadyAsObservable(IVideoPlayer& player) { return FromEvent<int64_t>(player.FrameReady()); }
rx::Observable<std::shared_ptr<render::Texture>> PrepareCompletedAsObservable(IVideoPlayer& player) {
    return FromEvent<std::shared_ptr<render::Texture>>(player.PrepareCompleted());
}
rx::Observable<std::string> ErrorReceivedAsObservable(IVideoPlayer& player) {
    return FromEvent<std::string>(player.ErrorReceived());
}
rx::Observable<rx::Unit> LoopPointReachedAsObservable(IVideoPlayer& player) {
    return FromEvent<rx::Unit>(player.LoopPointReached());
}
rx::Observable<rx::Unit> SeekCompletedAsObservable(IVideoPlayer& player) {
    return FromEvent<rx::Unit>(player.SeekCompleted());
}

rx::Observable<bool> IsPlayingAsObservable(IVideoPlayer& player) {
    // StartWith must come before DistinctUntilChanged, so that a first sample equal to the start
    // value is dropped: a start of false followed by samples false, true, true yields false, true.
    // The start value is read when this function is called.
    return rx::EveryUpdate()
        .Select([&player](int64_t) { return player.IsPlaying(); })
        .StartWith(player.IsPlaying())
        .DistinctUntilChanged();
}

}  // namespace korvan::VideoPlayerExtensions
