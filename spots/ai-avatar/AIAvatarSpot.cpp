/*
 * Runs a spoken conversation with a glTF character. A recording is trimmed, saved as WAV bytes and
 * transcribed; the text goes to the chat client, and the answer goes to the speech client, which
 * plays it through the recorder. The model holds just commands, properties and events, while the
 * controller subscribes to them and lends its own fields as the conversation properties. Both
 * clients advance from one subscription that runs every frame, so an exchange spans many frames
 * and new commands can arrive in between. The character loads separately, and its face is
 * connected to the voice once the space has loaded.
 */
#include "spots/ai-avatar/AIAvatarSpot.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "core/utils/SavWav.h"
#include "platform/di/GameObjectContext.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Log.h"
#include "platform/media/AudioOutput.h"
#include "platform/rx/FrameOperators.h"
#include "spots/assets/AssetDownloaderUtils.h"
#include "spots/ai-avatar/LipSyncCharacter.h"
#include "spots/gltf/GLTFFilesDownloader.h"
#include "spots/gltf/GLTFSceneDownloader.h"
#include "spots/gltf/ModelSpotScene.h"
#include "core/spots/SpotMaterialStateController.h"

namespace korvan {

// The reference points into the model's own storage, and a later SetConversation replaces the
// object in place. The accessors for single properties all pass through here, so they throw in the
// same way before the controller exists.
const AIAvatarSpotModel::Delegates& AIAvatarSpotModel::Conversation() const {
    if (!delegates_) throw std::logic_error("AIAvatarSpotModel: the conversation properties are not set yet");
    return *delegates_;
}

AIAvatarSpotController::AIAvatarSpotController(std::shared_ptr<SpaceModel> space, std::shared_ptr<AIAvatarSpotModel> spot,
                                               std::shared_ptr<engine::Ref<ai::AudioRecorder>> audioRecorder,
                                               std::shared_ptr<engine::Ref<engine::Transform>> container,
                                               std::shared_ptr<IAssetDownloader<GLTFSceneWrapper>> downloader,
                                               std::shared_ptr<ISettingsProvider> settings)
    : space_(space),
      model_(std::move(spot)),
      recorder_(audioRecorder ? *audioRecorder : nullptr),
      scene_(*model_, container ? *container : nullptr, std::move(downloader)) {
    // Checked before anything else in the body, because the speech client and the recording
    // subscription below use the recorder without a further test.
    if (!recorder_) throw std::invalid_argument("AIAvatarSpotController needs the audio recorder");
    AIAvatarSpotModel* model = model_.get();
    subscriptions_.Add(model->Load().Subscribe([this] { Load(); }));

    subscriptions_.Add(model->StartListening().Subscribe([this](int seconds) { StartListening(seconds); }));
    subscriptions_.Add(model->StopListening().Subscribe([this] { StopListening(); }));
    subscriptions_.Add(model->Ask().Subscribe([this](const AIAvatarAskArgs& args) { Ask(args.text, args.silent); }));
    subscriptions_.Add(model->Say().Subscribe(
        [this](const AIAvatarSayArgs& args) { Say(args.text, args.languageCode, args.voice); }));
    subscriptions_.Add(model->Repeat().Subscribe([this] { recorder_->PlayLast(); }));
    subscriptions_.Add(model->Abort().Subscribe([this] { Abort(); }));

    // Looks the source up on every call, because the recorder reference can become empty when its
    // object is destroyed. The properties then read 0 and ignore writes.
    auto voiceSource = [this] { return recorder_ ? recorder_->AsAudioSource() : engine::Ref<media::AudioSource>(); };
    // languageCode_ and voice_ stay unset until written. The getters show "NL" and 0 meanwhile,
    // but Ask passes on the unset values, so the language prefix of an answer can still decide.
    // Storing "NL" as a real default would override that prefix every time.
    model->SetConversation(AIAvatarSpotModel::Delegates{
        DelegatedReadProperty<bool>([this] { return Recording(); }),
        DelegatedProperty<std::optional<std::string>>([this] { return promptContext_; },
                                                      [this](std::optional<std::string> text) { promptContext_ = std::move(text); }),
        DelegatedProperty<int>([this] { return maxRecordingTime_; }, [this](int seconds) { maxRecordingTime_ = seconds; }),
        DelegatedProperty<float>(
            [voiceSource] {
                auto source = voiceSource();
                return source ? source->SpatialBlend() : 0.0f;
            },
            [voiceSource](float blend) {
                if (auto source = voiceSource()) source->SetSpatialBlend(blend);
            }),
        DelegatedProperty<float>(
            [voiceSource] {
                auto source = voiceSource();
                return source ? source->Volume() : 0.0f;
            },
            [voiceSource](float volume) {
                if (auto source = voiceSource()) source->SetVolume(volume);
            }),
        DelegatedProperty<std::string>([this] { return languageCode_.value_or("NL"); },
                                       [this](std::string code) { languageCode_ = std::move(code); }),
        DelegatedProperty<int>([this] { return voice_.value_or(0); }, [this](int voice) { voice_ = voice; }),
    });

    std::shared_ptr<const ai::OpenAISettings> chat;
    std::shared_ptr<const ai::MicrosoftSpeechSettings> speech;
    if (settings) {
        chat = settings->GetSettings<ai::OpenAISettings>();
        speech = settings->GetSettings<ai::MicrosoftSpeechSettings>();
    }
    // Both clients must exist before the frame subscription below is added, since it calls Update
    // on each without a null check. Without a settings provider they receive null settings.
    openAI_ = std::make_unique<ai::OpenAI_API>(chat);
    speech_ = std::make_unique<ai::SpeechTTS_API>(speech, recorder_->AsAudioPlayer());
    subscriptions_.Add(speech_->OnFinishedPlaying().Subscribe([model] { model->OnSpeechFinished().Execute(); }));
    subscriptions_.Add(recorder_->OnAudioRecorded().Subscribe(
        [this](const std::shared_ptr<media::AudioClip>& clip) { OnRecorded(clip); }));

    // A failed request ends with its error here; it is logged and the next frames go on.
    subscriptions_.Add(rx::EveryUpdate().Subscribe([this](const int64_t&) {
        if (!recorder_) return;  // the template object is going: nothing may play on it any more
        // The try block sits inside the loop, so an error from the chat client does not keep the
        // speech client from advancing in the same frame.
        for (ai::BaseRESTAPI* client : {static_cast<ai::BaseRESTAPI*>(openAI_.get()), static_cast<ai::BaseRESTAPI*>(speech_.get())}) {
            try {
                client->Update();
            } catch (...) {
                Log::Exception(std::current_exception());
            }
        }
    }));

    // SetUpLipSync also receives false values and ignores them. The space is held weakly, so this
    // controller does not keep it alive.
    if (space) subscriptions_.Add(space->IsLoaded().DelayFrame(1).Subscribe([this](bool loaded) { SetUpLipSync(loaded); }));
}

// The flag makes the destructor's call do nothing after an explicit one. Ending the subscriptions
// also ends the frame updates of both clients.
void AIAvatarSpotController::Dispose() {
    if (disposed_) return;
    disposed_ = true;
    loadSubscriptions_.Dispose();
    subscriptions_.Dispose();
}

// Does nothing once loaded. A call during a running load drops that load's subscriptions and
// starts again from progress 0.
void AIAvatarSpotController::Load() {
    AIAvatarSpotModel* model = model_.get();
    if (model->LoadState().Value() == LoadStates::Loaded) return;
    loadSubscriptions_.Clear();
    // Error and progress are reset before the state changes, so an observer of Loading does not
    // see values of an earlier attempt.
    model->LoadError().SetValue(nullptr);
    model->LoadProgress().SetValue(0.0f);
    model->LoadState().SetValue(LoadStates::Loading);
    loadSubscriptions_.Add(model->LoadProgress().Skip(1).Subscribe(
        [](float progress) { Log::Info("LoadProgress AIAVATAR {}", progress); }));
    const std::string& url = model->Response()->GltfUrl;
    // An avatar without a url is valid: it counts as loaded at once and can still converse, while
    // SetUpLipSync finds no scene and returns. Progress is set first, so observers of Loaded
    // already read 1.
    if (AssetDownloaderUtils::IsBlankUri(url)) {
        model->LoadProgress().SetValue(1.0f);
        model->LoadState().SetValue(LoadStates::Loaded);
        return;
    }
    auto subscription = scene_.Download(url);
    // Held in both collections: loadSubscriptions_ lets a later Load end this download, and
    // subscriptions_ ties it to the controller's lifetime.
    loadSubscriptions_.Add(subscription);
    subscriptions_.Add(subscription);
}

void AIAvatarSpotController::SetUpLipSync(bool spaceLoaded) {
    Log::Info("_spaceModel:{}", space_.expired() ? "null" : "not null");
    const auto& scene = scene_.Scene();
    // The character is taken to be the scene's first child, so a scene without children ends here,
    // before GetChild(0).
    if (!scene || scene->GetTransform().ChildCount() == 0 || !spaceLoaded) return;
    if (auto animation = scene->GetComponent<engine::Animation>())
        for (const auto& state : animation->States()) state->SetWrapMode(engine::WrapMode::Loop);

    engine::GameObject& character = scene->GetTransform().GetChild(0).GetGameObject();
    ai::LipSyncCharacter::Setup(character);
    auto lipSync = character.GetComponentInChildren<ai::SpeechLipSync>(true);
    if (lipSync) {
        // The mouth has to follow the source that carries the spoken answers, so the part's own
        // AudioSource, if it has one, is removed. Both happen before Initialize.
        lipSync->AudioInput = recorder_->AsAudioSource();
        if (auto own = lipSync->GetGameObject().GetComponent<media::AudioSource>())
            engine::Object::Destroy(engine::Ref<engine::Object>(own.Get()));
        lipSync->Initialize();
    } else {
        Log::Warning("AI avatar: the character has no SpeechLipSync part");
    }
    // Each face part is optional: a missing one is logged and the others are still set up.
    if (auto emotion = character.GetComponentInChildren<ai::FaceEmotion>(true)) emotion->Initialize();
    else Log::Warning("AI avatar: the character has no FaceEmotion part");
    if (auto eyes = character.GetComponentInChildren<ai::EyeMotion>(true)) {
        eyes->Initialize();
        eyes->RefreshExpressionControllers();
    } else {
        Log::Warning("AI avatar: the character has no EyeMotion part");
    }
    // Left until the emotion and eye parts have been initialised, unlike the eyes' own refresh,
    // which directly follows their setup.
    if (lipSync) lipSync->RefreshExpressionControllers();
}

// An empty recorder reference counts as not recording, so StopListening does nothing then.
bool AIAvatarSpotController::Recording() const { return recorder_ && recorder_->IsRecording(); }

void AIAvatarSpotController::StartListening(int seconds) {
    // A running recording is stopped first to make way for the new one, without raising
    // OnStopRecording. If the recorder is still busy afterwards, the request is dropped.
    if (Recording()) recorder_->StopRecording(true);
    if (Recording()) return;
    model_->OnStartRecording().Execute();
    // Playback stops before recording starts, so the character's voice does not run into the
    // user's recording.
    recorder_->StopPlayback();
    // Short, zero and negative requests are raised to the minimum: 2 becomes 4, while 10 stays 10.
    recorder_->StartRecording(std::max(MinimumRecordingTime, seconds));
}

void AIAvatarSpotController::StopListening() {
    if (!Recording()) return;
    // Raised before the recorder stops, so handlers still read IsListening as true. Without a
    // running recording no event is sent.
    model_->OnStopRecording().Execute();
    recorder_->StopRecording(false);
}

// Handles each clip the recorder delivers. A null or silent clip sends nothing and leaves
// lastRecording_ as it was; any other replaces it.
void AIAvatarSpotController::OnRecorded(const std::shared_ptr<media::AudioClip>& clip) {
    if (!clip) return;
    const auto trimmed = SavWav::TrimSilence(*clip, 0.0f);
    if (!trimmed || trimmed->Samples() == 0) {
        Log::Info("AI avatar: the recording holds only silence; nothing is sent");
        return;
    }
    lastRecording_ = SavWav::Save(*trimmed);
    Send();
}

void AIAvatarSpotController::Send() {
    if (!lastRecording_ || lastRecording_->empty()) return;
    Log::Info("Transcribing audio ...");
    // Text goes on to Ask, which reports it through OnSTTTranscription. An empty transcription
    // raises the same event with no value, so listeners can tell it from a question.
    openAI_->SendToOpenAI_Transcribe(*lastRecording_, [this](const std::string& body) {
        const std::string text = ai::TranscriptionResult::Parse(body).text;
        if (!text.empty()) {
            Ask(text, false);
            return;
        }
        Log::Info("Unable to transcribe audio, please try again. Make sure you speak clearly into the microphone.");
        model_->OnSTTTranscription().Execute(std::nullopt);
    });
}

void AIAvatarSpotController::Ask(const std::string& question, bool silent) {
    // A question is dropped while the user is recording, including a transcription that arrives
    // after a new recording has begun.
    if (Recording()) return;
    Log::Info("Asking: \"{}\"", question);
    // Raised before the empty check, so an empty question is still reported, as an empty string,
    // although nothing is sent.
    model_->OnSTTTranscription().Execute(question);
    if (question.empty()) {
        Log::Info("No question specified.");
        return;
    }
    // Language and voice are copied when the question is sent, so changing them while the answer
    // is pending affects later questions only.
    openAI_->SendToOpenAI_ChatGPT(promptContext_.value_or(std::string()), question,
                                  [this, question, silent, code = languageCode_, voice = voice_](const std::string& answer) {
                                      OnAnswer(question, answer, silent, code, voice);
                                  });
}

void AIAvatarSpotController::OnAnswer(const std::string& question, const std::string& answer, bool silent,
                                      const std::optional<std::string>& languageOverride, std::optional<int> voice) {
    Log::Info("You: {}", question);
    Log::Info("ChatGPT: {}", answer);
    std::optional<std::string> language;
    std::string text = answer;
    // Everything before the first bar is taken as the language code, whatever its length.
    // "en|Hi|there" gives "EN" and "Hi|there"; an answer without a bar is kept whole and has no
    // language.
    if (const size_t bar = answer.find('|'); bar != std::string::npos) {
        std::string code = answer.substr(0, bar);
        // The parameter is unsigned char because toupper is undefined for negative values other
        // than EOF, which a plain char can hold for non-ASCII bytes.
        std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::toupper(c); });
        language = std::move(code);
        text = answer.substr(bar + 1);
    }
    model_->OnGPT_TTSTranscription().Execute(text);
    if (silent) return;
    // A language written by a script wins over the answer's prefix. With neither, none is passed
    // and the speech client uses its default voice.
    Say(text, languageOverride ? languageOverride : language, voice);
}

void AIAvatarSpotController::Say(const std::string& text, const std::optional<std::string>& languageCode,
                                 std::optional<int> voice) {
    // Raised before the volume check, so listeners receive the text even when the character is
    // muted.
    model_->OnSpeechTranscription().Execute(text);
    const auto source = recorder_->AsAudioSource();
    // At a volume of 0.01 or less the speech request is skipped altogether, not played silently.
    if (!source || source->Volume() <= 0.01f) return;
    speech_->Speak(text, languageCode, voice);
}

void AIAvatarSpotController::Abort() {
    // Comes before the chat client's Abort: if stopping delivers a clip at once, OnRecorded starts
    // a transcription, which that Abort then ends.
    StopListening();
    openAI_->Abort();
    speech_->Abort();
    recorder_->StopPlayback();
}

AIAvatarSpotScaleController::AIAvatarSpotScaleController(std::shared_ptr<AIAvatarSpotModel> model,
                                                         std::shared_ptr<ILocalizationProvider> localization) {
    SubscribeScaleCommands(*model, std::move(localization), subscriptions_);
}

void AIAvatarSpotInstaller::InstallBindings() {
    InstallSpotBindings();
    // The references are checked before they are bound, so a wrongly built template fails here and
    // not later inside a controller.
    if (!_contentContainer) throw std::logic_error("AIAvatarSpotInstaller._contentContainer cannot be null");
    if (!_settings) throw std::logic_error("GLTFSpotSettings.FallbackTexture cannot be null");
    _settings->Validate();
    if (!_audioRecorder) throw std::logic_error("AIAvatarSpotInstaller._audioRecorder cannot be null");

    auto& container = Container();
    container.Bind<engine::Ref<ai::AudioRecorder>>().FromInstance(_audioRecorder);
    container.Bind<AIAvatarSpotResponse>().FromInstance(Record());
    container.Bind<GLTFFallbackTexture>().FromInstance(
        std::make_shared<GLTFFallbackTexture>(GLTFFallbackTexture{_settings->FallbackTexture}));
    BindContentContainer(_contentContainer);

    container.BindInterfacesAndSelfTo<AIAvatarSpotModel>().AsSingle();
    // NonLazy creates the controller although no other class asks for it; otherwise nothing would
    // subscribe to the model's commands.
    container.BindInterfacesTo<AIAvatarSpotController>().AsSingle().NonLazy();
    BindRuntimeHitTestablesColorizer();
    container.BindInterfacesAndSelfTo<AIAvatarSpotScaleController>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<GLTFMaterialGenerator>().AsSingle().NonLazy();
    container.BindInterfacesAndSelfTo<GLTFFilesDownloader>().AsSingle().NonLazy();
    // A binding that already exists is kept, so a host can supply its own way to instantiate
    // scenes.
    if (!container.HasBinding<InstantiatorProviderDelegate>())
        container.Bind<InstantiatorProviderDelegate>().FromInstance(InstantiatorProviderDelegate::KorvanScene());
    container.BindInterfacesAndSelfTo<GLTFSceneDownloader>().AsSingle().NonLazy();

    BindRuntimeProfilerStatsController();
    container.BindInterfacesTo<SpotMaterialStateController>().AsSingle().NonLazy();
    BindSpotRenderersController();
}

namespace {

// A short sine beep with soft edges, for the recording indicators.
std::shared_ptr<media::AudioClip> Beep(const std::string& name, double hertz, double seconds) {
    const int rate = media::AudioOutput::kSampleRate;
    const int frames = static_cast<int>(seconds * rate);
    auto clip = media::AudioClip::Create(name, frames, 1, rate, false, false);
    std::vector<float> samples(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        // Half a sine wave: 0 at the first frame, 1 in the middle and close to 0 at the end, which
        // avoids clicks. The factor 0.3 below limits the peak.
        const double envelope = std::sin(std::numbers::pi * i / frames);
        samples[static_cast<size_t>(i)] = static_cast<float>(0.3 * envelope * std::sin(2 * std::numbers::pi * hertz * i / rate));
    }
    clip->SetData(samples, 0);
    return clip;
}

}  // namespace

// Settings and beeps are made once and captured, so the spots created from this template share
// them.
std::shared_ptr<engine::Template> AIAvatarSpotTemplate() {
    auto settings = GLTFSpotSettings::Default();
    auto start = Beep("RecordingStart", 880, 0.12);
    auto stop = Beep("RecordingStop", 660, 0.12);
    return engine::Template::Create("AIAvatarSpot", [settings, start, stop](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<AIAvatarSpotInstaller>();
        installer->HitTestables = root.AddComponent<HitTestablesCollection>();
        // InstallBindings throws if the settings, content container or recorder are missing, so
        // this function must fill all three before the bindings are installed.
        installer->_settings = settings;
        auto view = root.AddComponent<AIAvatarSpotView>();
        view->PreviewContainer = engine::GameObject::Create("Preview", &root.GetTransform());
        view->ContentContainer = engine::GameObject::Create("Content", &root.GetTransform());
        installer->_contentContainer = &view->ContentContainer->GetTransform();

        auto voice = engine::GameObject::Create("Voice", &root.GetTransform());
        auto recorder = voice->AddComponent<ai::AudioRecorder>();
        recorder->_audioSourceForPreviews = voice->AddComponent<media::AudioSource>();
        recorder->_audioSourceForPreviews->SetPlayOnAwake(false);
        recorder->_audioSourceForPreviews->SetSpatialBlend(1.0f);
        // The beeps have their own source, so they do not share the voice's clip, volume or
        // spatial blend.
        auto indicator = engine::GameObject::Create("Indicator", &root.GetTransform());
        recorder->_audioSourceForIndicator = indicator->AddComponent<media::AudioSource>();
        recorder->_audioSourceForIndicator->SetPlayOnAwake(false);
        recorder->_recordingAudioIndicator = start;
        recorder->_recordingStopAudioIndicator = stop;
        installer->_audioRecorder = recorder;
    });
}

}  // namespace korvan
