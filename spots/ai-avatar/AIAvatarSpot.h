#pragma once
// The AI avatar spot: a character from a glTF url that holds a spoken conversation. It records the
// user, has the speech transcribed, asks the chat service with the conversation so far and speaks
// the answer, while the lip-sync parts move the character's face with the voice. Scripts drive it
// through its commands and hear its events; it has no synchronised state.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/data/AIAvatarSpotResponse.h"
#include "core/data/ILocalizationProvider.h"
#include "core/reactive/DelegatedProperty.h"
#include "core/settings/ISettingsProvider.h"
#include "core/space/SpaceModel.h"
#include "core/spots/SpotCapabilities.h"
#include "core/spots/SpotContent.h"
#include "core/spots/SpotInstaller.h"
#include "core/spots/SpotModel.h"
#include "core/spots/SpotView.h"
#include "platform/engine/Template.h"
#include "platform/rx/CompositeDisposable.h"
#include "spots/ai-avatar/AudioRecorder.h"
#include "spots/ai-avatar/OpenAI_API.h"
#include "spots/ai-avatar/SpeechTTS_API.h"
#include "spots/assets/GLTFSceneWrapper.h"
#include "spots/assets/IAssetDownloader.h"
#include "spots/gltf/GLTFSpot.h"
#include "spots/gltf/ModelSpotScene.h"

namespace korvan {

struct AIAvatarAskArgs {
    std::string text;
    bool silent = false;  // true: the answer is reported but not spoken
};

struct AIAvatarSayArgs {
    std::string text;
    std::optional<std::string> languageCode;  // none: the speech client's default voice
    std::optional<int> voice;                 // 0, 1 or 2
};

class AIAvatarSpotModel final : public SpotModelOf<AIAvatarSpotModel, AIAvatarSpotResponse>,
                                public IResettableSpotModel,
                                public IClickableSpotModel,
                                public IProfilableSpotModel {
public:
    using Inject = SpotModelOf::Inject;
    using Interfaces = di::Interfaces<ISpotModel, IHitTestable, IResettableSpotModel, IClickableSpotModel,
                                      IProfilableSpotModel, di::IInitializable, IDisposable>;
    AIAvatarSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> sceneObject,
                      std::shared_ptr<AIAvatarSpotResponse> response)
        : SpotModelOf(std::move(sceneObject), std::move(response)) {}

    // No handler in this spot type.
    const rx::ReactiveCommand<>& Reset() const override { return reset_; }
    const rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>>& GetProfilerStats() const override { return stats_; }
    // Executable only while HasClickAction is true.
    const rx::ReactiveCommand<>& Click() const override { return click_; }
    const rx::ReactiveProperty<bool>& HasClickAction() const override { return hasClickAction_; }

    // The conversation. StartListening records for that many seconds (at least 4).
    const rx::ReactiveCommand<int>& StartListening() const { return startListening_; }
    const rx::ReactiveCommand<>& StopListening() const { return stopListening_; }
    const rx::ReactiveCommand<AIAvatarAskArgs>& Ask() const { return ask_; }
    const rx::ReactiveCommand<AIAvatarSayArgs>& Say() const { return say_; }
    // Plays the last recording again.
    const rx::ReactiveCommand<>& Repeat() const { return repeat_; }
    // Stops recording, requests and speech.
    const rx::ReactiveCommand<>& Abort() const { return abort_; }

    // The conversation's settings as properties, supplied by the controller (std::logic_error
    // before).
    struct Delegates {
        DelegatedReadProperty<bool> isListening;
        DelegatedProperty<std::optional<std::string>> promptContext;  // the system prompt
        DelegatedProperty<int> maxRecordingTimeInSeconds;
        DelegatedProperty<float> spatialization;  // of the character's voice: 0 flat, 1 fully 3D
        DelegatedProperty<float> volume;
        DelegatedProperty<std::string> languageCode;  // "NL" until written
        DelegatedProperty<int> voice;                 // 0 until written
    };
    const Delegates& Conversation() const;
    void SetConversation(Delegates delegates) { delegates_.emplace(std::move(delegates)); }
    const DelegatedReadProperty<bool>& IsListening() const { return Conversation().isListening; }
    const DelegatedProperty<std::optional<std::string>>& PromptContext() const { return Conversation().promptContext; }
    const DelegatedProperty<int>& MaxRecordingTimeInSeconds() const { return Conversation().maxRecordingTimeInSeconds; }
    const DelegatedProperty<float>& Spatialization() const { return Conversation().spatialization; }
    const DelegatedProperty<float>& Volume() const { return Conversation().volume; }
    const DelegatedProperty<std::string>& LanguageCode() const { return Conversation().languageCode; }
    const DelegatedProperty<int>& Voice() const { return Conversation().voice; }

    // Events. OnSTTTranscription: the user's words as sent to the chat service (none when a
    // transcription came back empty). OnGPT_TTSTranscription: the answer without its language
    // prefix. OnSpeechTranscription: every text the character is asked to speak.
    const rx::ReactiveCommand<std::optional<std::string>>& OnSTTTranscription() const { return onSTT_; }
    const rx::ReactiveCommand<std::string>& OnGPT_TTSTranscription() const { return onGPT_; }
    const rx::ReactiveCommand<std::string>& OnSpeechTranscription() const { return onSpeech_; }
    const rx::ReactiveCommand<>& OnStartRecording() const { return onStartRecording_; }
    // A recording stopped by StopListening (also within Abort).
    const rx::ReactiveCommand<>& OnStopRecording() const { return onStopRecording_; }
    // The character's voice has finished playing.
    const rx::ReactiveCommand<>& OnSpeechFinished() const { return onSpeechFinished_; }

    // The loaded model's height in metres before scaling; 0 until a model with renderers loads.
    const rx::ReactiveProperty<float>& OriginalHeightInMeters() const { return originalHeight_; }
    // Answers the current height in metres (a float in the std::any).
    const rx::ReactiveCommand<std::function<void(std::any)>>& GetScaleState() const { return getScaleState_; }
    const rx::ReactiveCommand<SpotUpdateScaleArgs>& UpdateScale() const { return updateScale_; }
    const rx::ReactiveCommand<std::function<void(std::string)>>& GetScaleString() const { return getScaleString_; }

private:
    rx::ReactiveCommand<> reset_;
    rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>> stats_;
    rx::ReactiveProperty<bool> hasClickAction_{false};
    rx::ReactiveCommand<> click_{hasClickAction_, false};
    rx::ReactiveCommand<int> startListening_;
    rx::ReactiveCommand<> stopListening_;
    rx::ReactiveCommand<AIAvatarAskArgs> ask_;
    rx::ReactiveCommand<AIAvatarSayArgs> say_;
    rx::ReactiveCommand<> repeat_, abort_;
    std::optional<Delegates> delegates_;
    rx::ReactiveCommand<std::optional<std::string>> onSTT_;
    rx::ReactiveCommand<std::string> onGPT_, onSpeech_;
    rx::ReactiveCommand<> onStartRecording_, onStopRecording_, onSpeechFinished_;
    rx::ReactiveProperty<float> originalHeight_{0.0f};
    rx::ReactiveCommand<std::function<void(std::any)>> getScaleState_;
    rx::ReactiveCommand<SpotUpdateScaleArgs> updateScale_;
    rx::ReactiveCommand<std::function<void(std::string)>> getScaleString_;
};

// Loads the character, runs the conversation and sets up the lip-sync parts once the space has
// loaded. The service clients advance their requests every frame; a failed request is logged and
// the conversation simply does not go on, while later commands work as before.
class AIAvatarSpotController final : public IDisposable {
public:
    static constexpr int MinimumRecordingTime = 4;  // seconds

    using Inject = di::Inject<SpaceModel, AIAvatarSpotModel, engine::Ref<ai::AudioRecorder>, SpotContentContainer,
                              IAssetDownloader<GLTFSceneWrapper>, di::Optional<ISettingsProvider>>;
    using Interfaces = di::Interfaces<IDisposable>;
    // Without a settings provider the services' default settings stand.
    AIAvatarSpotController(std::shared_ptr<SpaceModel> space, std::shared_ptr<AIAvatarSpotModel> spot,
                           std::shared_ptr<engine::Ref<ai::AudioRecorder>> audioRecorder,
                           std::shared_ptr<engine::Ref<engine::Transform>> container,
                           std::shared_ptr<IAssetDownloader<GLTFSceneWrapper>> downloader,
                           std::shared_ptr<ISettingsProvider> settings = nullptr);
    ~AIAvatarSpotController() override { Dispose(); }
    // Releases the subscriptions; requests in flight are no longer advanced.
    void Dispose() override;

    // The conversation so far, as the chat client keeps it.
    const ai::OpenAI_API& ChatClient() const { return *openAI_; }
    const std::optional<std::vector<std::uint8_t>>& LastRecording() const { return lastRecording_; }

private:
    void Load();
    void SetUpLipSync(bool spaceLoaded);

    bool Recording() const;
    void StartListening(int seconds);
    void StopListening();
    void OnRecorded(const std::shared_ptr<media::AudioClip>& clip);
    void Send();
    void Ask(const std::string& question, bool silent);
    void OnAnswer(const std::string& question, const std::string& answer, bool silent,
                  const std::optional<std::string>& languageOverride, std::optional<int> voice);
    void Say(const std::string& text, const std::optional<std::string>& languageCode, std::optional<int> voice);
    void Abort();

    std::weak_ptr<SpaceModel> space_;
    std::shared_ptr<AIAvatarSpotModel> model_;
    engine::Ref<ai::AudioRecorder> recorder_;
    ModelSpotScene<AIAvatarSpotModel> scene_;
    CompositeDisposable subscriptions_;
    CompositeDisposable loadSubscriptions_;
    std::optional<std::vector<std::uint8_t>> lastRecording_;
    std::unique_ptr<ai::OpenAI_API> openAI_;
    std::unique_ptr<ai::SpeechTTS_API> speech_;
    std::optional<std::string> promptContext_;
    int maxRecordingTime_ = 4;
    std::optional<std::string> languageCode_;
    std::optional<int> voice_;
    bool disposed_ = false;
};

// Answers the editor's size questions: GetScaleState, UpdateScale, GetScaleString. It subscribes
// when created, so its UpdateScale handler runs before the controller re-applies the scale.
class AIAvatarSpotScaleController final : public IDisposable {
public:
    using Inject = di::Inject<AIAvatarSpotModel, ILocalizationProvider>;
    using Interfaces = di::Interfaces<IDisposable>;
    AIAvatarSpotScaleController(std::shared_ptr<AIAvatarSpotModel> model, std::shared_ptr<ILocalizationProvider> localization);
    ~AIAvatarSpotScaleController() override { Dispose(); }
    void Dispose() override { subscriptions_.Dispose(); }

private:
    CompositeDisposable subscriptions_;
};

class AIAvatarSpotView final : public DefaultSpotView<AIAvatarSpotModel, AIAvatarSpotResponse> {
protected:
    void Initialize() override {}
};

class AIAvatarSpotInstaller final
    : public SpotInstaller<AIAvatarSpotInstaller, AIAvatarSpotModel, AIAvatarSpotResponse> {
public:
    std::shared_ptr<GLTFSpotSettings> _settings;
    engine::Ref<engine::Transform> _contentContainer;
    engine::Ref<ai::AudioRecorder> _audioRecorder;

    // Fails with std::logic_error when the content container, the settings or the recorder are
    // unusable.
    void InstallBindings() override;
};

// The AI avatar template: context, installer, hit testables, view with preview and content
// containers, and the recorder with its voice and indicator sources.
std::shared_ptr<engine::Template> AIAvatarSpotTemplate();

}  // namespace korvan
