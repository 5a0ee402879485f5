/*
 * Turns script access to media spots into reads, writes and commands on the spot models. Functions
 * come from Members and getter/setter pairs from Properties; their lambdas ask the model when a
 * script uses them, so they hold no playback values of their own. Pausing runs model commands,
 * while time, looping and volume are written to model properties. A video-based spot adds just
 * `video`, whose SpotVideo keeps the last requested time to answer with during a seek. The
 * documentation builders at the end repeat the member names by hand and must be changed along with
 * the lists.
 */
#include "blocks/api/MediaSpots.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "blocks/api/ScriptArguments.h"
#include "blocks/api/documentation/DocBuilders.h"
#include "platform/media/AudioSource.h"
#include "spots/audio/AudioSpot.h"
#include "spots/video/VideoBasedSpotModel.h"

namespace korvan::blocks {
namespace {

// Limits a script's number before narrowing it to float: 1.7 becomes 1 and -0.2 becomes 0, without
// an error.
float Unit(double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); }

}  // namespace

// --- BlocksAudioSpot ----------------------------------------------------------------------------

BlocksAudioSpot::BlocksAudioSpot(SpaceModule& module, std::shared_ptr<AudioSpotModel> model)
    : BlocksSpot(module, model), audio_(std::move(model)) {}

// Takes a logic_error from the delegates to mean that there is no playback yet, so callers need no
// try block of their own. Other exceptions pass through.
double BlocksAudioSpot::time() const {
    try {
        return audio().Playback().time.Get();
    } catch (const std::logic_error&) {
        return 0.0;
    }
}

// Same fallback as time(). A 0 can mean missing playback, so check it before dividing by it.
double BlocksAudioSpot::length() const {
    try {
        return audio().Playback().length.Get();
    } catch (const std::logic_error&) {
        return 0.0;
    }
}

// Keeps no paused flag here; `isAudioPausing` reads the state back from the model.
void BlocksAudioSpot::SetPausing(bool pausing) {
    if (pausing)
        audio().PauseAudio().Execute();
    else
        audio().ResumeAudio().Execute();
}

// Fills spectrum_ from the audio source, then keeps the largest sample of each band. Both buffers
// are reused, so the returned reference shows other values after the next call; copy the result to
// keep it.
const std::vector<float>& BlocksAudioSpot::GetSpectrum(int numberOfBands) {
    // Checked before the buffers are touched, so a rejected call leaves the last result intact. It
    // also keeps the unsigned n - 1 below from wrapping around.
    if (numberOfBands < 1) throw ScriptThrow("getSpectrum takes a number of bands of at least 1.");
    // Cleared because the source may be absent: the caller then gets zeros instead of samples left
    // from an earlier call.
    spectrum_.fill(0.0f);
    if (const auto& source = audio().AudioSource().Value())
        source->GetSpectrumData(std::span<float>(spectrum_), 0, media::FFTWindow::BlackmanHarris);
    // A request for more bands than there are samples is cut down: 5000 becomes 1024.
    const auto n = static_cast<size_t>(std::min(numberOfBands, SpectrumDataBands));
    // Resizes when the band count differs from the last call's; with an equal count, the fill
    // below is what removes the old peaks.
    if (maxSpectrum_.size() != n) maxSpectrum_.assign(n, 0.0f);
    std::fill(maxSpectrum_.begin(), maxSpectrum_.end(), 0.0f);
    // Samples 1 to 1022 spread over the bands by the logarithm of their index.
    const double scale = std::log(static_cast<double>(SpectrumDataBands - 2));
    // Index i reads sample i + 1. With 64 bands, i = 32 gives t = 3.466 / 6.930 = 0.50, and 0.50 *
    // 63 = 31.5, so sample 33 counts towards band 31. Low indices lie far apart on this scale: i =
    // 1 goes to band 0 and i = 2 to band 6, so bands 1 to 5 keep the 0 from the fill.
    for (int i = 0; i < SpectrumDataBands - 2; ++i) {
        // The logarithm of 0 is minus infinity, so index 0 is placed at the bottom by hand,
        // together with index 1, whose logarithm is 0.
        const double t = i == 0 ? 0.0 : std::clamp(std::log(static_cast<double>(i)) / scale, 0.0, 1.0);
        // As t is at most 1, the band cannot pass n - 1, the last element. With one band, n - 1 is
        // 0 and the result is the overall peak.
        const auto band = static_cast<size_t>(std::floor(t * static_cast<double>(n - 1)));
        maxSpectrum_[band] = std::max(maxSpectrum_[band], spectrum_[static_cast<size_t>(i) + 1]);
    }
    return maxSpectrum_;
}

// Puts the audio functions and timed triggers behind the base members. The handlers capture a
// plain `this`, so they may run only while this object lives.
std::vector<std::pair<std::string, HostFunction>> BlocksAudioSpot::Members() {
    auto members = BlocksSpot::Members();
    // Fetches the delegates on each use. The handlers copy this closure, so they do not depend on
    // the local variable.
    const auto& playback = [this]() -> const AudioSpotModel::Delegates& { return audio().Playback(); };
    std::vector<std::pair<std::string, HostFunction>> own = {
        {"playAudio", [this, playback](HostCall&) {
             // Rewinds before resuming, so that playback does not go on from the place where it
             // was paused.
             playback().time.Set(0.0);
             SetPausing(false);
         }},
        {"pauseAudio", [this](HostCall&) { SetPausing(true); }},
        {"resumeAudio", [this](HostCall&) { SetPausing(false); }},
        {"rewindAudio", [playback](HostCall&) { playback().time.Set(0.0); }},
        {"getSpectrum", [this](HostCall& call) {
             // A missing or null argument means 64 bands. The clamp brings huge numbers into int
             // range before the cast; 0.5 is cut to 0 and then rejected by GetSpectrum.
             const double bands = call.IsNullOrUndefined(0) ? 64.0 : NumberArgument(call, 0, "getSpectrum");
             const auto& values = GetSpectrum(static_cast<int>(std::clamp(bands, -1.0, 1e6)));
             call.Return(ScriptValue(values));
         }},
    };
    // shared_from_this throws unless a shared_ptr already owns the object, so Members must not be
    // called from the constructor.
    auto self = std::dynamic_pointer_cast<BlocksAudioSpot>(shared_from_this());
    // Passed as a weak pointer, so the trigger functions do not keep the spot object alive.
    auto triggers = TimedEventTriggerMembers(std::weak_ptr<ITimedEventTriggerable>(self), module().blocksController());
    members.insert(members.end(), own.begin(), own.end());
    members.insert(members.end(), triggers.begin(), triggers.end());
    return members;
}

// Volume and spatialization are limited to 0..1, while time and timeProgress reach the model as
// given. The empty setter of `length` marks it as read-only.
std::vector<IBlocksAPIObject::Property> BlocksAudioSpot::Properties() {
    auto properties = BlocksSpot::Properties();
    const auto playback = [this]() -> const AudioSpotModel::Delegates& { return audio().Playback(); };
    std::vector<Property> own = {
        {"isLooping", [playback](HostCall& call) { call.Return(playback().isLooping.Get()); },
         [playback](HostCall& call) { playback().isLooping.Set(IsTruthy(call.Value(0))); }},
        {"isAudioPausing", [this](HostCall& call) { call.Return(audio().IsAudioPaused().Value()); },
         [this](HostCall& call) { SetPausing(IsTruthy(call.Value(0))); }},
        {"time", [playback](HostCall& call) { call.ReturnNumber(playback().time.Get()); },
         [playback](HostCall& call) { playback().time.Set(NumberArgument(call, 0, "time")); }},
        {"timeProgress", [playback](HostCall& call) { call.ReturnNumber(playback().timeProgress.Get()); },
         [playback](HostCall& call) { playback().timeProgress.Set(NumberArgument(call, 0, "timeProgress")); }},
        {"length", [playback](HostCall& call) { call.ReturnNumber(playback().length.Get()); }, {}},
        {"volume", [playback](HostCall& call) { call.ReturnNumber(playback().volume.Get()); },
         [playback](HostCall& call) { playback().volume.Set(Unit(NumberArgument(call, 0, "volume"))); }},
        {"spatialization", [playback](HostCall& call) { call.ReturnNumber(playback().spatialization.Get()); },
         [playback](HostCall& call) { playback().spatialization.Set(Unit(NumberArgument(call, 0, "spatialization"))); }},
    };
    properties.insert(properties.end(), own.begin(), own.end());
    return properties;
}

// --- SpotVideo ----------------------------------------------------------------------------------

SpotVideo::SpotVideo(BlocksAPIBaseModule& module, std::shared_ptr<IVideoBasedSpotModel> video)
    : BlocksAPIBaseObject(module), video_(std::move(video)) {}

// A script that sets the time to 30 and reads it back during the seek gets 30, not the position
// the player came from.
double SpotVideo::time() const { return video_->IsSeeking().Get() ? targettedTime_ : video_->Time().Get(); }

double SpotVideo::length() const { return video_->Length().Get(); }

// Uses the same target as time(), so both agree during a seek: 30 of 120 seconds gives 0.25. The
// clamp is needed because SetTime stores its value unchecked; 200 of 120 gives 1. An unknown
// length of 0 gives 0 instead of a division by zero.
double SpotVideo::timeProgress() const {
    if (!video_->IsSeeking().Get()) return video_->TimeProgress().Get();
    const double total = length();
    return total > 0 ? std::clamp(targettedTime_ / total, 0.0, 1.0) : 0.0;
}

// Stores the target before writing to the player, so a read made as soon as the seek begins
// already finds the new time.
void SpotVideo::SetTime(double seconds) {
    targettedTime_ = seconds;
    video_->Time().Set(seconds);
}

// Stores seconds, because time() and timeProgress() share one target. With a length of 120, a
// progress of 1.5 stores 120 while the player is handed 1.5.
void SpotVideo::SetTimeProgress(double progress) {
    targettedTime_ = std::clamp(progress, 0.0, 1.0) * length();
    video_->TimeProgress().Set(progress);
}

void SpotVideo::SetPausing(bool pausing) {
    if (pausing)
        video_->PauseVideo().Execute();
    else
        video_->ResumeVideo().Execute();
}

// `rewind` goes through SetTime rather than straight to the player, so time() answers 0 during the
// jump.
std::vector<std::pair<std::string, HostFunction>> SpotVideo::Members() {
    std::vector<std::pair<std::string, HostFunction>> members = {
        {"pause", [this](HostCall&) { SetPausing(true); }},
        {"resume", [this](HostCall&) { SetPausing(false); }},
        {"rewind", [this](HostCall&) { SetTime(0.0); }},
    };
    auto triggers = TimedEventTriggerMembers(std::weak_ptr<ITimedEventTriggerable>(shared_from_this()),
                                             module().blocksController());
    members.insert(members.end(), triggers.begin(), triggers.end());
    return members;
}

// Time, progress and length go through the methods above, so scripts see the seek target while a
// jump runs. The other getters read the model directly.
std::vector<IBlocksAPIObject::Property> SpotVideo::Properties() {
    return {
        {"pauseOnClick", [this](HostCall& call) { call.Return(video_->HasClickAction().Value()); },
         [this](HostCall& call) { video_->HasClickAction().SetValue(IsTruthy(call.Value(0))); }},
        {"isLooping", [this](HostCall& call) { call.Return(video_->IsLooping().Get()); },
         [this](HostCall& call) { video_->IsLooping().Set(IsTruthy(call.Value(0))); }},
        {"isPausing", [this](HostCall& call) { call.Return(video_->IsVideoPaused().Value()); },
         [this](HostCall& call) { SetPausing(IsTruthy(call.Value(0))); }},
        {"time", [this](HostCall& call) { call.ReturnNumber(time()); },
         [this](HostCall& call) { SetTime(NumberArgument(call, 0, "time")); }},
        {"timeProgress", [this](HostCall& call) { call.ReturnNumber(timeProgress()); },
         [this](HostCall& call) { SetTimeProgress(NumberArgument(call, 0, "timeProgress")); }},
        {"length", [this](HostCall& call) { call.ReturnNumber(length()); }, {}},
    };
}

// --- BlocksVideoBasedSpot -----------------------------------------------------------------------

BlocksVideoBasedSpot::BlocksVideoBasedSpot(SpaceModule& module, std::shared_ptr<ISpotModel> spotModel,
                                           std::shared_ptr<IVideoBasedSpotModel> video,
                                           BlocksAPIBaseModule& videoModule, Kind kind)
    : BlocksSpot(module, std::move(spotModel)),
      video_(BlocksAPIBaseObject::Make<SpotVideo>(videoModule, std::move(video))),
      kind_(kind) {}

// Every read returns the SpotVideo made in the constructor, so its stored target lasts between
// reads. `kind_` has no effect on the properties.
std::vector<IBlocksAPIObject::Property> BlocksVideoBasedSpot::Properties() {
    auto properties = BlocksSpot::Properties();
    properties.push_back({"video", [this](HostCall& call) { call.ReturnObject(video_); }, {}});
    return properties;
}

// --- Documentation ------------------------------------------------------------------------------

using namespace docs;
using namespace docs::build;

// A new member needs an entry both here and in Members or Properties. The maximum band count
// follows SpectrumDataBands, but the default of 64 is plain text that must match the getSpectrum
// handler.
docs::DocPtr BlocksAudioSpot::GetDocumentation() {
    std::vector<DocPtr> members = {
        Var("1.6.0", "isLooping", BDType::Boolean, "Whether the audio starts again when it reaches its end."),
        Var("1.6.0", "isAudioPausing", BDType::Boolean, "Whether the audio is paused; set it to pause or resume."),
        Var("1.6.0", "time", BDType::Number, "The playing time in seconds; set it to jump there."),
        Var("1.6.0", "timeProgress", BDType::Number, "The playing time from 0 (start) to 1 (end); set it to jump there."),
        Var("1.6.0", "length", BDType::Number, "The length of the audio in seconds.", BDAttribute::Read),
        Var("1.6.0", "volume", BDType::Number, "The volume from 0 to 1."),
        Var("1.6.0", "spatialization", BDType::Number, "From 0 (the same everywhere) to 1 (fully spatial)."),
        Func("1.6.0", "playAudio", "Plays the audio from its start."),
        Func("1.6.0", "pauseAudio", "Pauses the audio; the spot's movement goes on."),
        Func("1.6.0", "resumeAudio", "Resumes the audio where it was paused."),
        Func("1.6.0", "rewindAudio", "Jumps to the start of the audio."),
        Func("2.0.0", "getSpectrum", "The current spectrum of the audio as an array of frequency bands.",
             {Param("2.0.0", "numberOfBands",
                    "Specify the number of frequency bands (default 64, max " + std::to_string(SpectrumDataBands) + ")",
                    BDType::Number)},
             BDType::ArrayOfNumber),
    };
    // Members appends the trigger functions too, and TriggerManager describes them for both media
    // types.
    for (auto& trigger : TriggerManager::GetDocumentation("audio", std::string("1.6.0"))) members.push_back(trigger);
    return std::make_shared<BDObject>("1.6.0", "AudioSpot", std::optional<std::string>("Spot"),
                                      "An object representing a audio based spot.", false, std::move(members));
}

// The object name must stay equal to the class name that the `video` entry of VideoBasedSpot
// refers to.
docs::DocPtr SpotVideo::GetDocumentation() {
    std::vector<DocPtr> members = {
        Var("1.2.0", "pauseOnClick", BDType::Boolean, "Whether a click on the spot pauses and resumes the video."),
        Var("1.2.0", "isLooping", BDType::Boolean, "Whether the video starts again when it reaches its end."),
        Var("1.2.0", "isPausing", BDType::Boolean, "Whether the video is paused; set it to pause or resume."),
        Var("1.2.0", "time", BDType::Number, "The playing time in seconds; set it to jump there."),
        Var("1.2.0", "timeProgress", BDType::Number, "The playing time from 0 (start) to 1 (end); set it to jump there."),
        Var("1.2.0", "length", BDType::Number, "The length of the video in seconds.", BDAttribute::Read),
        Func("1.2.0", "pause", "Pauses the video."),
        Func("1.2.0", "resume", "Resumes the video."),
        Func("1.2.0", "rewind", "Jumps to the start of the video."),
    };
    for (auto& trigger : TriggerManager::GetDocumentation("video")) members.push_back(trigger);
    return std::make_shared<BDObject>("1.2.0", "SpotVideo", "Spot specific video related functions and variables",
                                      false, std::move(members));
}

// Video and HoloPresenter name VideoBasedSpot as their base and add nothing, so `video` is
// described once.
std::vector<docs::DocPtr> BlocksVideoBasedSpot::GetDocumentation() {
    return {
        std::make_shared<BDObject>(
            "1.2.0", "VideoBasedSpot", std::optional<std::string>("Spot"), "An object representing a video based spot.",
            false,
            std::vector<DocPtr>{ClassVar("1.2.0", "video", "SpotVideo", "The video of the spot.", BDAttribute::Read)}),
        std::make_shared<BDObject>("1.2.0", "Video", std::optional<std::string>("VideoBasedSpot"),
                                   "An object representing a video spot.", false, std::vector<DocPtr>{}),
        std::make_shared<BDObject>("1.2.0", "HoloPresenter", std::optional<std::string>("VideoBasedSpot"),
                                   "An object representing a holo presenter spot.", false, std::vector<DocPtr>{}),
    };
}

docs::BDModule VideoModule::GetDocumentation() {
    return BDModule("1.2.0", "Video module", "All video related functions and constants.",
                    {SpotVideo::GetDocumentation()});
}

}  // namespace korvan::blocks
