#pragma once
// The audio spot: one downloaded clip played from a sound source at the spot's place, started by
// itself once loaded, active and not in preview; paused, resumed, reset and muted by the space,
// driven by scripts, and synchronised between the users of a group (state type 10).

#include <memory>
#include <optional>
#include <string>

#include "core/data/AudioSpotResponse.h"
#include "core/reactive/DelegatedProperty.h"
#include "core/space/SpaceModel.h"
#include "core/spots/SpotCapabilities.h"
#include "core/spots/SpotInstaller.h"
#include "core/spots/SpotModel.h"
#include "core/spots/SpotStateControllerBase.h"
#include "core/spots/SpotStateTypes.h"
#include "core/spots/SpotView.h"
#include "platform/engine/Template.h"
#include "platform/media/AudioClip.h"
#include "platform/media/AudioSource.h"
#include "spots/assets/IAssetDownloader.h"

namespace korvan {

// Audio clips from their urls: the bytes from the bytes downloader, decoded on a worker in the
// format of the url's extension and delivered on the main thread. Bytes that do not decode give
// no clip, logged as a warning with the url (without its query) and the reason.
class AudioClipDownloader final : public IAssetDownloader<media::AudioClip> {
public:
    using Inject = di::Inject<IAssetDownloader<ByteArray>>;
    using Interfaces = di::Interfaces<IAssetDownloader<media::AudioClip>>;
    explicit AudioClipDownloader(std::shared_ptr<IAssetDownloader<ByteArray>> bytes) : bytes_(std::move(bytes)) {}

    rx::Observable<std::shared_ptr<media::AudioClip>> DownloadAsset(const std::string& uri,
                                                                    std::function<void(float)> progress) override;

private:
    std::shared_ptr<IAssetDownloader<ByteArray>> bytes_;
};

class AudioSpotModel final : public SpotModelOf<AudioSpotModel, AudioSpotResponse>,
                             public IResettableSpotModel,
                             public IPausableSpotModel,
                             public ISetTimeBasedSpotModel,
                             public IMediaBasedSpotModel,
                             public IProfilableSpotModel {
public:
    using Inject = SpotModelOf::Inject;
    using Interfaces = di::Interfaces<ISpotModel, IHitTestable, IResettableSpotModel, IPausableSpotModel,
                                      ISetTimeBasedSpotModel, IMediaBasedSpotModel, IProfilableSpotModel,
                                      di::IInitializable, IDisposable>;
    AudioSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject, std::shared_ptr<AudioSpotResponse> response)
        : SpotModelOf(std::move(sceneObject), std::move(response)) {}

    // ShowIcon and HasAudio from the record, then the base initialisation.
    void Initialize() override;

    const rx::ReactiveProperty<bool>& ShowIcon() const { return showIcon_; }
    const rx::ReactiveProperty<std::shared_ptr<media::AudioClip>>& AudioClip() const { return clip_; }
    const rx::ReactiveProperty<engine::Ref<media::AudioSource>>& AudioSource() const { return source_; }
    // The space's commands.
    const rx::ReactiveCommand<>& Reset() const override { return reset_; }
    const rx::ReactiveCommand<>& Pause() const override { return pause_; }
    const rx::ReactiveCommand<>& Resume() const override { return resume_; }
    // Seeks to a fraction 0..1 of the clip.
    const rx::ReactiveCommand<float>& SetTime() const override { return setTime_; }
    const rx::ReactiveProperty<bool>& HasAudio() const override { return hasAudio_; }
    // Paused by the space; IsAudioPaused: by the space or a script.
    const rx::ReactiveProperty<bool>& IsPaused() const { return isPaused_; }
    const rx::ReactiveProperty<bool>& IsAudioPaused() const { return isAudioPaused_; }
    // The scripts' commands.
    const rx::ReactiveCommand<>& ResetAudio() const { return resetAudio_; }
    const rx::ReactiveCommand<>& PauseAudio() const { return pauseAudio_; }
    const rx::ReactiveCommand<>& ResumeAudio() const { return resumeAudio_; }
    // No handler in this spot type.
    const rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>>& GetProfilerStats() const override { return stats_; }

    // The source's playback as properties, supplied by the controller (std::logic_error before).
    struct Delegates {
        DelegatedProperty<double> time;          // seconds
        DelegatedProperty<double> timeProgress;  // 0..1
        DelegatedReadProperty<double> length;    // seconds
        DelegatedProperty<bool> isLooping;
        DelegatedProperty<float> volume;
        DelegatedProperty<float> spatialization;
    };
    const Delegates& Playback() const;
    void SetPlayback(Delegates delegates) { delegates_.emplace(std::move(delegates)); }

private:
    rx::ReactiveProperty<bool> showIcon_{false};
    rx::ReactiveProperty<std::shared_ptr<media::AudioClip>> clip_{nullptr};
    rx::ReactiveProperty<engine::Ref<media::AudioSource>> source_{nullptr};
    rx::ReactiveCommand<> reset_, pause_, resume_;
    rx::ReactiveCommand<float> setTime_;
    rx::ReactiveProperty<bool> hasAudio_{false};
    rx::ReactiveProperty<bool> isPaused_{false};
    rx::ReactiveProperty<bool> isAudioPaused_{false};
    rx::ReactiveCommand<> resetAudio_, pauseAudio_, resumeAudio_;
    rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>> stats_;
    std::optional<Delegates> delegates_;
};

// The synchronised state of an audio spot (state type 10).
class AudioSpotState final : public MediaBasedSpotState {
public:
    AudioSpotState() : AudioSpotState(std::string()) {}
    explicit AudioSpotState(std::string uuid) : MediaBasedSpotState(std::move(uuid)) {
        IsPlaying = true;
        Type = 10;
    }

    float Volume = 1;
    float SpatialBlend = 1;
    bool Loop = false;

    const JsonContract& DynamicJsonContract() const override { return ContractOf<AudioSpotState>(); }
    static void Describe(JsonFields<AudioSpotState>& fields);
};

// Drives the spot's sound source: loading, starting once enabled, the space's and the scripts'
// pause, reset and seek, muting while not audible, and the playback delegates. Every playback
// change others should see ends with the model's NotifyStateChanged.
class AudioSpotController final : public IDisposable {
public:
    using Inject = di::Inject<SpaceModel, AudioSpotModel, engine::Ref<media::AudioSource>, IAssetDownloader<media::AudioClip>>;
    using Interfaces = di::Interfaces<IDisposable>;
    AudioSpotController(std::shared_ptr<SpaceModel> space, std::shared_ptr<AudioSpotModel> model,
                        std::shared_ptr<engine::Ref<media::AudioSource>> source,
                        std::shared_ptr<IAssetDownloader<media::AudioClip>> downloader);
    ~AudioSpotController() override { Dispose(); }
    void Dispose() override;

private:
    void Load();
    void Enable(bool enabled);
    void Activate();
    void ApplyPause();
    void ResetPlayback();
    void Seek(float fraction);
    bool SourceObjectActive() const;
    // Notifies now, ending any watch for a later notification.
    void Notify();
    // Notifies the first frame `ready` holds (checked at once, then every frame), until the next
    // notification.
    void NotifyWhen(std::function<bool()> ready);

    std::shared_ptr<SpaceModel> space_;
    std::shared_ptr<AudioSpotModel> model_;
    engine::Ref<media::AudioSource> source_;
    std::shared_ptr<IAssetDownloader<media::AudioClip>> downloader_;
    bool localPause_ = false;
    bool spacePause_ = false;
    CompositeDisposable subscriptions_;
    CompositeDisposable loadSubscriptions_;
    DisposablePtr watch_;
    bool disposed_ = false;
};

// Applies and captures the playback of the spot's source. A received state that is not playing
// pauses the source at the state's position, so that playing it again continues from there.
class AudioSpotStateController final : public SpotStateControllerBase<AudioSpotState> {
public:
    using Inject = di::Inject<AudioSpotModel, engine::Ref<media::AudioSource>>;
    using Interfaces = di::Interfaces<IDisposable>;
    AudioSpotStateController(std::shared_ptr<AudioSpotModel> spot, std::shared_ptr<engine::Ref<media::AudioSource>> source);

protected:
    void SetState(const std::shared_ptr<AudioSpotState>& state, const SetStateOptions& options) override;
    std::shared_ptr<AudioSpotState> GetState() override;

private:
    engine::Ref<media::AudioSource> source_;
    std::shared_ptr<AudioSpotState> state_;
};

// Shows the sound icon while ShowIcon holds.
class AudioSpotView final : public DefaultSpotView<AudioSpotModel, AudioSpotResponse> {
public:
    engine::Ref<engine::GameObject> Icon;

protected:
    void Initialize() override;
};

class AudioSpotInstaller final : public SpotInstaller<AudioSpotInstaller, AudioSpotModel, AudioSpotResponse> {
public:
    // On an object of its own, which the controller destroys when disposed.
    engine::Ref<media::AudioSource> Source;

    // Fails with std::logic_error when the source is not set.
    void InstallBindings() override;
};

// The audio spot template: context, installer, hit testables, a view with its icon, and the
// sound source on a child object.
std::shared_ptr<engine::Template> AudioSpotTemplate();

// Registers AudioSpotState (state type 10).
void RegisterAudioSpotStates(SpotStateTypes& types);

}  // namespace korvan
