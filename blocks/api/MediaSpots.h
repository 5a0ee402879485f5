#pragma once
// The script objects of spots that play media: audio spots, and video and holo presenter spots
// whose playback members sit on a `SpotVideo` of the Video module. They drive the spot models'
// playback properties and commands, and register timed triggers with the calling engine. Made by
// the Space module with the spot object; main thread only.

#include <array>
#include <memory>
#include <vector>

#include "blocks/TriggerManager.h"
#include "blocks/api/BlocksSpot.h"
#include "blocks/api/documentation/Documentation.h"

namespace korvan {
class AudioSpotModel;
class IVideoBasedSpotModel;
}  // namespace korvan

namespace korvan::blocks {

class BlocksAudioSpot final : public BlocksSpot, public ITimedEventTriggerable {
public:
    // Spectrum samples taken per call of getSpectrum, and the most bands it returns.
    static constexpr int SpectrumDataBands = 1024;

    BlocksAudioSpot(SpaceModule& module, std::shared_ptr<AudioSpotModel> model);

    std::vector<std::pair<std::string, HostFunction>> Members() override;
    std::vector<Property> Properties() override;

    // The spot's current spectrum spread over `numberOfBands` (at most 1024) bands on a
    // logarithmic frequency scale, each band holding its largest sample. Fails with ScriptThrow
    // for fewer than one band.
    const std::vector<float>& GetSpectrum(int numberOfBands);

    // Seconds; 0 while the spot's playback is not set up.
    double time() const override;
    double length() const override;

    static docs::DocPtr GetDocumentation();

private:
    AudioSpotModel& audio() const { return *audio_; }
    void SetPausing(bool pausing);

    std::shared_ptr<AudioSpotModel> audio_;
    std::array<float, SpectrumDataBands> spectrum_{};
    std::vector<float> maxSpectrum_;
};

// Playback of a video-based spot (`video` of its spot object). While a jump is in progress it
// answers the time last requested by a script instead of the player's.
class SpotVideo final : public BlocksAPIBaseObject, public ITimedEventTriggerable, public std::enable_shared_from_this<SpotVideo> {
public:
    SpotVideo(BlocksAPIBaseModule& module, std::shared_ptr<IVideoBasedSpotModel> video);

    std::vector<std::pair<std::string, HostFunction>> Members() override;
    std::vector<Property> Properties() override;
    std::string ToString() override { return "SpotVideo"; }

    double time() const override;
    double length() const override;
    double timeProgress() const;
    void SetTime(double seconds);
    // Requests `progress` of the player as given; remembers it clamped to 0..1 of the length.
    void SetTimeProgress(double progress);
    void SetPausing(bool pausing);

    static docs::DocPtr GetDocumentation();

private:
    std::shared_ptr<IVideoBasedSpotModel> video_;
    double targettedTime_ = 0;  // seconds
};

// Video spots and holo presenter spots: the spot members and `video`.
class BlocksVideoBasedSpot final : public BlocksSpot {
public:
    enum class Kind { Video, HoloPresenter };
    BlocksVideoBasedSpot(SpaceModule& module, std::shared_ptr<ISpotModel> spotModel,
                         std::shared_ptr<IVideoBasedSpotModel> video, BlocksAPIBaseModule& videoModule, Kind kind);

    std::vector<Property> Properties() override;
    Kind kind() const { return kind_; }
    const std::shared_ptr<SpotVideo>& video() const { return video_; }

    // "VideoBasedSpot", then "Video" and "HoloPresenter".
    static std::vector<docs::DocPtr> GetDocumentation();

private:
    std::shared_ptr<SpotVideo> video_;
    Kind kind_;
};

// Publishes nothing: scripts reach SpotVideo through `video` of a spot object.
class VideoModule final : public BlocksAPIBaseModule {
public:
    using BlocksAPIBaseModule::BlocksAPIBaseModule;
    std::vector<Mapping> Register() override { return {}; }
    static docs::BDModule GetDocumentation();
};

}  // namespace korvan::blocks
