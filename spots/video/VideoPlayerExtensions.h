#pragma once
// Operations over any IVideoPlayer: playback switches that prepare the player first, and its
// events as streams.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"
#include "spots/video/IVideoPlayer.h"

namespace korvan::VideoPlayerExtensions {

// Each prepares the player when it is not prepared, then acts; the bool results are IsPlaying()
// right after the call (a player still preparing does not play yet).
bool SetIsPlaying(IVideoPlayer& player, bool isPlaying);
void SetIsMuted(IVideoPlayer& player, bool mute);
bool TogglePlayPause(IVideoPlayer& player);
bool TogglePlayStop(IVideoPlayer& player);

// One value per event; subscribing adds a handler, ending the subscription removes it. They never
// complete by themselves. The player must outlive the subscriptions.
rx::Observable<int64_t> FrameReadyAsObservable(IVideoPlayer& player);
rx::Observable<std::shared_ptr<render::Texture>> PrepareCompletedAsObservable(IVideoPlayer& player);
rx::Observable<std::string> ErrorReceivedAsObservable(IVideoPlayer& player);
rx::Observable<rx::Unit> LoopPointReachedAsObservable(IVideoPlayer& player);
rx::Observable<rx::Unit> SeekCompletedAsObservable(IVideoPlayer& player);
// The current IsPlaying(), then every change, sampled once a frame.
rx::Observable<bool> IsPlayingAsObservable(IVideoPlayer& player);

}  // namespace korvan::VideoPlayerExtensions
