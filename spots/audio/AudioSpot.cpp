/*
 * Turns an audio url into a clip and plays that clip through one shared audio source. Commands and
 * properties on the model reach the controller, which changes the source and then reports the
 * change through NotifyStateChanged. The state controller works on the same source directly,
 * reading it to capture a state and writing it to apply one. Clips travel from the downloader into
 * the model's AudioClip property, and the controller's subscription there hands them to the source
 * and destroys replaced ones. The controller must therefore be constructed before loading is
 * requested or Playback is read.
 */
#include "spots/audio/AudioSpot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

#include "platform/di/GameObjectContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/json/JsonFields.h"
#include "platform/media/AudioDecoder.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/Combining.h"
#include "platform/rx/Creation.h"
#include "platform/rx/MainThreadQueue.h"
#include "spots/assets/AssetDownloaderUtils.h"

namespace korvan {

namespace {

// Decodes on a worker of its own and delivers on the main thread; the worker holds only the bytes
// and reaches the subscriber through the main-thread queue. Leaving before the end drops the
// result.
rx::Observable<std::shared_ptr<media::AudioClip>> DecodeOnWorker(std::shared_ptr<ByteArray> bytes, std::string uri) {
    using Result = std::shared_ptr<media::AudioClip>;
    return rx::Observable<Result>::Create([bytes = std::move(bytes), uri = std::move(uri)](const rx::ObserverPtr<Result>& observer) {
        // After this function returns, only the disposable holds this box strongly. Disposing
        // empties it and dropping the disposable frees it, so the posted task finds no observer in
        // either case.
        auto receiver = std::make_shared<rx::ObserverPtr<Result>>(observer);
        auto queue = rx::MainThread().Queue();
        std::thread([weak = std::weak_ptr<rx::ObserverPtr<Result>>(receiver), bytes, uri, queue] {
            // Starts as a null clip, so a failed decode still delivers a value and completes,
            // rather than raising an error.
            auto clip = std::make_shared<Result>();
            std::string failure;
            try {
                *clip = media::DecodeAudio(*bytes, media::AudioTypeFromFileName(uri), AssetDownloaderUtils::FileNameOf(uri));
            } catch (const std::exception& error) {
                failure = error.what();
            }
            queue->Post([weak, clip, failure, uri] {
                auto observer = weak.lock();
                if (!observer || !*observer) return;
                if (!failure.empty())
                    Log::Warning("The download of {} gave no asset: {}", AssetDownloaderUtils::StripQueryFromUri(uri), failure);
                // A copy of the observer, because OnNext may dispose the subscription and empty
                // the box before OnCompleted is called.
                auto target = *observer;
                target->OnNext(*clip);
                target->OnCompleted();
            });
        }).detach();
        return Disposable::Create([receiver] { receiver->reset(); });
    });
}

}  // namespace

rx::Observable<std::shared_ptr<media::AudioClip>> AudioClipDownloader::DownloadAsset(const std::string& uri,
                                                                                    std::function<void(float)> progress) {
    return bytes_->DownloadAsset(uri, std::move(progress))
        .SelectMany([uri](const std::shared_ptr<ByteArray>& bytes) -> rx::Observable<std::shared_ptr<media::AudioClip>> {
            // Null or empty bytes give a null clip at once, without starting a thread or logging a
            // warning.
            if (!bytes || bytes->empty()) return rx::Return(std::shared_ptr<media::AudioClip>());
            return DecodeOnWorker(bytes, uri);
        });
}

void AudioSpotModel::Initialize() {
    // Both values are set before the base initialisation, so whatever that sets off already sees
    // them.
    showIcon_.SetValue(Response()->ShowIcon);
    hasAudio_.SetValue(!Response()->AudioClipUrl.empty());
    SpotModel::Initialize();
}

const AudioSpotModel::Delegates& AudioSpotModel::Playback() const {
    if (!delegates_) throw std::logic_error("the audio spot's playback is not set up yet");
    return *delegates_;
}

void AudioSpotState::Describe(JsonFields<AudioSpotState>& fields) {
    fields.Base<MediaBasedSpotState>();
    fields("volume", &AudioSpotState::Volume);
    fields("spatialBlend", &AudioSpotState::SpatialBlend);
    fields("loop", &AudioSpotState::Loop);
}

// The source must be present: the body uses it unchecked, and the installer refuses to bind
// without one.
AudioSpotController::AudioSpotController(std::shared_ptr<SpaceModel> space, std::shared_ptr<AudioSpotModel> model,
                                         std::shared_ptr<engine::Ref<media::AudioSource>> source,
                                         std::shared_ptr<IAssetDownloader<media::AudioClip>> downloader)
    : space_(std::move(space)), model_(std::move(model)), source_(source ? *source : nullptr), downloader_(std::move(downloader)) {
    AudioSpotModel* spot = model_.get();
    const auto& record = *spot->Response();
    source_->SetPlayOnAwake(false);
    source_->SetSpatialBlend(1.0f);  // the record's blend comes with the first reset
    source_->SetDopplerLevel(0.0f);
    source_->SetVolume(record.Volume);
    source_->SetLoop(record.Loop);
    source_->Pause();
    // Published after the setup above, so observers of the property receive a source that is
    // already configured and paused.
    spot->AudioSource().SetValue(source_);

    subscriptions_.Add(spot->Load().Subscribe([this] { Load(); }));
    subscriptions_.Add(spot->SetTime().Subscribe([this](float fraction) { Seek(fraction); }));
    // The space and the scripts each have their own flag, so a resume from one side does not
    // cancel a pause from the other.
    subscriptions_.Add(spot->Pause().Subscribe([this] { spacePause_ = true; ApplyPause(); }));
    subscriptions_.Add(spot->Resume().Subscribe([this] { spacePause_ = false; ApplyPause(); }));
    subscriptions_.Add(spot->PauseAudio().Subscribe([this] { localPause_ = true; ApplyPause(); }));
    subscriptions_.Add(spot->ResumeAudio().Subscribe([this] { localPause_ = false; ApplyPause(); }));
    subscriptions_.Add(spot->Reset().Subscribe([this] { ResetPlayback(); }));
    subscriptions_.Add(spot->ResetAudio().Subscribe([this] { ResetPlayback(); }));

    // Remembers the last clip between calls. The new clip is put on the source before the old one
    // is destroyed, and the comparison keeps a clip that is set twice from being destroyed while
    // in use.
    auto previous = std::make_shared<std::shared_ptr<media::AudioClip>>();
    subscriptions_.Add(spot->AudioClip().Subscribe([this, previous](const std::shared_ptr<media::AudioClip>& clip) {
        if (clip) {
            source_->Pause();
            source_->SetClip(clip);
        }
        // The spot owns its clips: one it replaces is gone.
        if (*previous && *previous != clip) (*previous)->Destroy();
        *previous = clip;
    }));

    // Enable and Activate are connected one frame later, so neither can start the sound while the
    // controller is still being constructed. Disposing before that frame cancels the step.
    subscriptions_.Add(rx::NextFrame().Subscribe([this, spot](const rx::Unit&) {
        auto hasClip = spot->AudioClip().Select([](const std::shared_ptr<media::AudioClip>& clip) { return clip != nullptr; });
        subscriptions_.Add(rx::CombineLatest(spot->IsActiveSelf(), spot->IsLoaded(), spot->IsPreview(), hasClip,
                                             [](bool active, bool loaded, bool preview, bool clip) {
                                                 return active && loaded && !preview && clip;
                                             })
                               .Subscribe([this](const bool& enabled) { Enable(enabled); }));
        // Activating restarts the clip from the beginning even if it was already playing. The
        // false case is left to the combined condition above.
        subscriptions_.Add(spot->SetActive().Subscribe([this](bool active) {
            if (active) Activate();
        }));
    }));

    auto hasClip = spot->AudioClip().Select([](const std::shared_ptr<media::AudioClip>& clip) { return clip != nullptr; });
    // Muting is separate from pausing: it leaves the position and the pause flags alone. It is
    // connected at once, not on the next frame, and looks at IsActive where the starting condition
    // looks at IsActiveSelf.
    subscriptions_.Add(rx::CombineLatest(spot->IsActive(), space_->IsAudioMuted(), spot->IsPreview(), hasClip,
                                         [](bool active, bool muted, bool preview, bool clip) {
                                             return active && !muted && !preview && clip;
                                         })
                           .Subscribe([this](const bool& audible) { source_->SetMute(!audible); }));

    // The playback as properties: the source's values, written through the seek and notified.
    auto length = [spot] { return spot->AudioClip().Value() ? static_cast<double>(spot->AudioClip().Value()->Length()) : 0.0; };
    auto time = [this] { return source_ ? static_cast<double>(source_->Time()) : 0.0; };
    // The values follow the member order of Delegates. Several neighbours share a type, such as
    // volume and spatialization, so swapping them would still compile.
    spot->SetPlayback(AudioSpotModel::Delegates{
        DelegatedProperty<double>(time,
                                  [this, spot, length](double t) {
                                      // Seconds become a fraction for the seek: 15 in a 60-second
                                      // clip sends 0.25, which Seek turns back into 15. Without a
                                      // clip length the write is ignored, which also avoids
                                      // dividing by zero.
                                      if (source_ && length() > 0) spot->SetTime().Execute(static_cast<float>(t / length()));
                                  }),
        DelegatedProperty<double>(
            [time, length] {
                const double t = time();
                return t <= 0 || length() <= 0 ? 0.0 : std::clamp(t / length(), 0.0, 1.0);
            },
            [spot](double p) { spot->SetTime().Execute(static_cast<float>(p)); }),
        DelegatedReadProperty<double>(length),
        DelegatedProperty<bool>([this] { return source_->Loop(); },
                                [this](bool loop) {
                                    // Loop, volume and blend are written straight to the source,
                                    // so each setter has to notify by itself; time goes through
                                    // Seek, which does it there.
                                    source_->SetLoop(loop);
                                    model_->NotifyStateChanged();
                                }),
        DelegatedProperty<float>([this] { return source_->Volume(); },
                                 [this](float volume) {
                                     source_->SetVolume(volume);
                                     model_->NotifyStateChanged();
                                 }),
        DelegatedProperty<float>([this] { return source_->SpatialBlend(); },
                                 [this](float blend) {
                                     source_->SetSpatialBlend(blend);
                                     model_->NotifyStateChanged();
                                 }),
    });
}

void AudioSpotController::Dispose() {
    // The destructor calls this too, so a second call must do nothing.
    if (disposed_) return;
    disposed_ = true;
    // The frame watch goes first, so its condition is not checked again on a source that is being
    // destroyed.
    if (watch_) watch_->Dispose();
    if (source_) engine::Object::Destroy(engine::Ref<engine::Object>(&source_->GetGameObject()));
    // Must come before the subscriptions are disposed: the clip subscription is what destroys the
    // last clip when the property turns null.
    model_->AudioClip().SetValue(nullptr);
    loadSubscriptions_.Dispose();
    subscriptions_.Dispose();
}

void AudioSpotController::Load() {
    // Drops a download still under way, so its late result cannot overwrite the new load. Clear
    // leaves the container usable for the next one.
    loadSubscriptions_.Clear();
    AudioSpotModel* model = model_.get();
    // Loaded without a clip, as after a blank url or bytes that did not decode, does not count
    // here and loads again.
    if (model->LoadState().Value() == LoadStates::Loaded && model->AudioClip().Value()) return;
    // The old clip, error and progress are cleared before the state changes, so observers of
    // Loading do not read leftovers. Clearing the clip also destroys it through the constructor's
    // subscription.
    model->AudioClip().SetValue(nullptr);
    model->LoadError().SetValue(nullptr);
    model->LoadProgress().SetValue(0.0f);
    model->LoadState().SetValue(LoadStates::Loading);
    const std::string& url = model->Response()->AudioClipUrl;
    // A spot without a url finishes as loaded with no clip; the clip condition then keeps Enable
    // from starting it.
    if (AssetDownloaderUtils::IsBlankUri(url)) {
        model->LoadProgress().SetValue(1.0f);
        model->LoadState().SetValue(LoadStates::Loaded);
        return;
    }
    loadSubscriptions_.Add(
        downloader_->DownloadAsset(url, [model](float progress) { model->LoadProgress().SetValue(progress); })
            .Subscribe(
                [model](const std::shared_ptr<media::AudioClip>& clip) {
                    // The clip is set before the state, so whoever reacts to Loaded can already
                    // read it. A null clip from a failed decode also ends as Loaded; Failed is for
                    // errors raised by the download.
                    model->AudioClip().SetValue(clip);
                    model->LoadProgress().SetValue(1.0f);
                    model->LoadState().SetValue(LoadStates::Loaded);
                },
                [model](std::exception_ptr error) {
                    // The error is stored first, so observers of Failed can read the reason.
                    // Progress stays where it stopped.
                    model->LoadError().SetValue(error);
                    model->LoadState().SetValue(LoadStates::Failed);
                }));
}

// Checked before playing in Enable, Activate and ApplyPause. An inactive parent counts as inactive
// too.
bool AudioSpotController::SourceObjectActive() const {
    return source_ && source_->GetGameObject().ActiveInHierarchy();
}

void AudioSpotController::Enable(bool enabled) {
    if (enabled) {
        // Enabling plays whatever the pause flags say.
        if (source_->IsPlaying() || !SourceObjectActive()) return;
        source_->Play();
        // The notification waits until the source reports that it is playing, because a captured
        // state reads IsPlaying from it and would otherwise carry the old value.
        NotifyWhen([this] { return source_ && source_->IsPlaying(); });
        return;
    }
    // The condition also turns false when the clip itself is removed, and then there is nothing to
    // rewind.
    if (!model_->AudioClip().Value()) return;
    source_->Pause();
    // Disabling rewinds, unlike a pause, so the next enabling starts from the beginning.
    source_->SetTime(0.0f);
    NotifyWhen([this] { return source_ && !source_->IsPlaying(); });
}

void AudioSpotController::Activate() {
    // Read before the reset below, which moves the source back to zero.
    const float start = source_->Time();
    model_->ResetAudio().Execute();
    if (!model_->AudioClip().Value() || !SourceObjectActive()) return;
    source_->Play();
    if (start <= 0) {
        Notify();
        return;
    }
    // Waits until the source's time has moved away from the old position. With a start of 12.5, a
    // reading of 0 differs by 12.5 and notifies at once, while a reading still at 12.5 keeps
    // waiting, so the old position is not captured as the new one.
    NotifyWhen([this, start] {
        return source_ && std::abs(source_->Time() - start) > std::numeric_limits<float>::denorm_min();
    });
}

void AudioSpotController::ApplyPause() {
    model_->IsPaused().SetValue(spacePause_);
    // Either side is enough to hold the sound. If a script pauses, then the space pauses and
    // resumes, the flags end as local true and space false, so this stays true and the source
    // stays paused.
    model_->IsAudioPaused().SetValue(localPause_ || spacePause_);
    // The properties above are updated even when the source's object is inactive; just the source
    // is left alone.
    if (!SourceObjectActive()) return;
    if (model_->IsAudioPaused().Value()) source_->Pause();
    else source_->Play();
}

// Returns position, volume, blend and loop to the record's values without starting or stopping the
// source. Activate relies on this through ResetAudio and calls Play itself.
void AudioSpotController::ResetPlayback() {
    const auto& record = *model_->Response();
    source_->SetTime(0.0f);
    source_->SetVolume(record.Volume);
    source_->SetSpatialBlend(record.SpatialBlend);
    source_->SetLoop(record.Loop);
    Notify();
}

void AudioSpotController::Seek(float fraction) {
    const auto& clip = source_->Clip();
    if (!clip) return;
    // Out-of-range fractions are held to the clip's ends: for 40 seconds, 0.25 gives 10, 1.5 gives
    // 40 and -0.2 gives 0.
    source_->SetTime(std::clamp(fraction, 0.0f, 1.0f) * clip->Length());
    Notify();
}

void AudioSpotController::Notify() {
    // The watch is cleared before the model notifies, so a new watch started by a handler of that
    // notification is kept.
    if (watch_) {
        watch_->Dispose();
        watch_.reset();
    }
    model_->NotifyStateChanged();
}

void AudioSpotController::NotifyWhen(std::function<bool()> ready) {
    if (ready()) {
        Notify();
        return;
    }
    // One watch at a time: if the spot is disabled while Enable still waits for playing, that wait
    // is replaced by the one for stopped, and one notification follows instead of two.
    if (watch_) watch_->Dispose();
    watch_ = rx::EveryUpdate().Subscribe([this, ready = std::move(ready)](const int64_t&) {
        if (ready()) Notify();
    });
}

AudioSpotStateController::AudioSpotStateController(std::shared_ptr<AudioSpotModel> spot,
                                                   std::shared_ptr<engine::Ref<media::AudioSource>> source)
    : SpotStateControllerBase(spot), source_(source ? *source : nullptr), state_(std::make_shared<AudioSpotState>(SpotUuid)) {}

// Gives null while there is no clip to describe. Otherwise it refills and returns the same object,
// so a caller that keeps an earlier result sees it change.
std::shared_ptr<AudioSpotState> AudioSpotStateController::GetState() {
    if (!source_ || !source_->Clip()) return nullptr;
    const double length = source_->Clip()->Length();
    state_->IsPlaying = source_->IsPlaying();
    state_->Volume = source_->Volume();
    state_->SpatialBlend = source_->SpatialBlend();
    state_->Loop = source_->Loop();
    // Time is stored as a fraction of the clip, not in seconds: 30 seconds into 120 gives 0.25. A
    // clip of zero length gives 0.
    state_->Time = length > 0 ? static_cast<float>(source_->Time() / length) : 0.0f;
    return state_;
}

void AudioSpotStateController::SetState(const std::shared_ptr<AudioSpotState>& state, const SetStateOptions& options) {
    if (!state || !source_ || !source_->Clip()) return;
    const double length = source_->Clip()->Length();
    // Writes go to the source and not through the model's playback properties, whose setters
    // notify; applying a received state thus does not announce it as a local change.
    source_->SetVolume(state->Volume);
    source_->SetSpatialBlend(state->SpatialBlend);
    source_->SetLoop(state->Loop);
    // Both branches give seconds: CorrectedTime receives the length, while the plain fraction is
    // multiplied by it, so 0.25 of 120 gives 30. The position is set before Play, so playback
    // begins there.
    const double position = options.UseCorrectedTimes ? state->CorrectedTime(length) : state->Time * length;
    source_->SetTime(static_cast<float>(position));
    // A stopped state keeps its position: pausing holds it where stopping would rewind.
    if (state->IsPlaying) source_->Play();
    else source_->Pause();
    // The received object becomes the one that the next GetState refills and returns.
    state_ = state;
}

void AudioSpotView::Initialize() {
    if (!Icon) return;
    // The icon is captured by itself and tested on each change, since its object may be destroyed
    // before the view. AddTo ties the subscription to the view's lifetime.
    engine::AddTo(Model()->ShowIcon().Subscribe([icon = Icon](bool show) {
                      if (icon) icon->SetActive(show);
                  }),
                  *this);
}

void AudioSpotInstaller::InstallBindings() {
    InstallSpotBindings();
    if (!Source) throw std::logic_error("AudioSpotInstaller._audioSource cannot be null");
    auto& container = Container();
    container.Bind<AudioSpotResponse>().FromInstance(Record());
    container.Bind<engine::Ref<media::AudioSource>>().FromInstance(Source);
    // A downloader bound earlier takes precedence over this default.
    container.Bind<IAssetDownloader<media::AudioClip>>().To<AudioClipDownloader>().AsSingle().IfNotBound();
    container.BindInterfacesAndSelfTo<AudioSpotModel>().AsSingle();
    // NonLazy creates the controller although no binding here asks for it; without it nothing
    // would handle Load or supply Playback.
    container.BindInterfacesAndSelfTo<AudioSpotController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<AudioSpotStateController>().AsSingle().NonLazy();
}

std::shared_ptr<engine::Template> AudioSpotTemplate() {
    return engine::Template::Create("AudioSpot", [](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<AudioSpotInstaller>();
        installer->HitTestables = root.AddComponent<HitTestablesCollection>();
        // The source gets a child object because the controller destroys the source's whole object
        // on disposal; on the root, that would take the spot with it.
        auto sound = engine::GameObject::Create("Sound", &root.GetTransform());
        installer->Source = sound->AddComponent<media::AudioSource>();
        // Switched off here as well as in the controller, so the source does not start by itself
        // before the controller exists.
        installer->Source->SetPlayOnAwake(false);
        auto view = root.AddComponent<AudioSpotView>();
        view->Icon = engine::GameObject::Create("Icon", &root.GetTransform());
    });
}

void RegisterAudioSpotStates(SpotStateTypes& types) { types.Register<AudioSpotState>(); }

}  // namespace korvan
