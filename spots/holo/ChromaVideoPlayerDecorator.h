#pragma once
// ChromaVideoPlayerDecorator: the holo presenter's player, which removes a key colour from every
// frame of the player it wraps and hands out the keyed picture instead of the raw one.

#include <memory>

#include "platform/di/Inject.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"
#include "platform/rx/SerialDisposable.h"
#include "spots/video/IVideoPlayer.h"

namespace korvan {

class HoloPresenterSpotResponse;

// The three keying shaders; the spot type registers them and the settings name them.
namespace ChromaShaders {
// Writes the mask: 1 where the frame is not the key colour ("_ChromaColor" within "_ChromaCutoff"
// of it in RGB distance), 0 where it is, with a soft band of the cutoff's width.
inline constexpr std::string_view Key = "Korvan/ChromaKey";
// Smooths the mask over each pixel's 3 x 3 neighbourhood.
inline constexpr std::string_view Blend = "Korvan/ChromaBlend";
// The frame, its alpha taken from the mask in "_MaskTex".
inline constexpr std::string_view Mask = "Korvan/ChromaMask";
// Registers the three (again: a no-op once there).
void Register();
}  // namespace ChromaShaders

// Copies `source` into `target` through `material`: one of the ChromaShaders passes by its
// shader's name, else a plain copy. Both of the same size; sampling is per texel.
void BlitWithMaterial(const render::Texture& source, render::RenderTexture& target, const render::Material& material);

struct HoloPresenterSpotSettings {
    std::shared_ptr<const render::Shader> ChromaKeyShader;
    std::shared_ptr<const render::Shader> BlendShader;
    std::shared_ptr<const render::Shader> MaskShader;
    // The three ChromaShaders.
    static std::shared_ptr<HoloPresenterSpotSettings> Default();
};

// Main thread only. Forwards everything but FrameReady and PrepareCompleted to the inner player;
// after disposal its reads give false, 0 or the empty text and its writes do nothing. The render
// textures are made once per video size and reused; the passes run only for the inner player's
// real frames.
class ChromaVideoPlayerDecorator final : public IVideoPlayer, public IDisposable {
public:
    using Inject = di::Inject<IVideoPlayer, HoloPresenterSpotResponse, HoloPresenterSpotSettings, SerialDisposable>;
    // `disposable` (owned by the spot's installer object) receives the decorator's disposal. The
    // key colour and cutoff are read from the record once.
    ChromaVideoPlayerDecorator(std::shared_ptr<IVideoPlayer> inner, std::shared_ptr<HoloPresenterSpotResponse> record,
                               std::shared_ptr<HoloPresenterSpotSettings> settings,
                               std::shared_ptr<SerialDisposable> disposable);
    ~ChromaVideoPlayerDecorator() override;

    engine::IEvent<int64_t>& FrameReady() override { return frameReady_; }
    engine::IEvent<std::shared_ptr<render::Texture>>& PrepareCompleted() override { return prepareCompleted_; }
    engine::IEvent<std::string>& ErrorReceived() override { return disposed_ ? noError_ : inner_->ErrorReceived(); }
    engine::IEvent<>& LoopPointReached() override { return disposed_ ? noSignal_ : inner_->LoopPointReached(); }
    engine::IEvent<>& SeekCompleted() override { return disposed_ ? noSignal_ : inner_->SeekCompleted(); }

    engine::Ref<engine::GameObject> SceneObject() const override { return inner_ ? inner_->SceneObject() : nullptr; }
    engine::Ref<engine::Transform> GetTransform() const override { return inner_ ? inner_->GetTransform() : nullptr; }
    bool IsPrepared() const override { return !disposed_ && inner_->IsPrepared(); }
    bool IsPlaying() const override { return !disposed_ && inner_->IsPlaying(); }
    bool IsMuted() const override { return !disposed_ && inner_->IsMuted(); }
    std::string Url() const override { return disposed_ ? std::string() : inner_->Url(); }
    void SetUrl(const std::string& url) override {
        if (!disposed_) inner_->SetUrl(url);
    }
    bool PlayOnAwake() const override { return !disposed_ && inner_->PlayOnAwake(); }
    void SetPlayOnAwake(bool value) override {
        if (!disposed_) inner_->SetPlayOnAwake(value);
    }
    bool SendFrameReadyEvents() const override { return sendFrameReadyEvents_; }
    void SetSendFrameReadyEvents(bool value) override { sendFrameReadyEvents_ = value; }
    bool IsLooping() const override { return !disposed_ && inner_->IsLooping(); }
    void SetIsLooping(bool value) override {
        if (!disposed_) inner_->SetIsLooping(value);
    }
    double Length() const override { return disposed_ ? 0.0 : inner_->Length(); }
    double Time() const override { return disposed_ ? 0.0 : inner_->Time(); }
    void SetTime(double seconds) override {
        if (!disposed_) inner_->SetTime(seconds);
    }
    bool CanSetTime() const override { return !disposed_ && inner_->CanSetTime(); }
    void Prepare() override { inner_->Prepare(); }
    void Play() override { inner_->Play(); }
    void Pause() override { inner_->Pause(); }
    void Stop() override { inner_->Stop(); }
    void Mute() override { inner_->Mute(); }
    void Unmute() override { inner_->Unmute(); }
    void SetVolume(float volume) override { inner_->SetVolume(volume); }
    bool SyncDirectAudioWithAudioListener() const override { return inner_->SyncDirectAudioWithAudioListener(); }
    void SetSyncDirectAudioWithAudioListener(bool value) override { inner_->SetSyncDirectAudioWithAudioListener(value); }
    bool IsDisposed() const override { return disposed_; }

    void Dispose() override;

    // The keyed picture; none before the first preparation.
    const std::shared_ptr<render::RenderTexture>& Keyed() const { return first_; }

private:
    void OnInnerPrepared(const std::shared_ptr<render::Texture>& texture);
    void FramePass(int64_t frame);

    std::shared_ptr<IVideoPlayer> inner_;
    std::shared_ptr<render::Material> keyMaterial_, blendMaterial_, maskMaterial_;
    std::shared_ptr<render::Texture> innerTexture_;
    std::shared_ptr<render::RenderTexture> first_, second_;
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    bool disposed_ = false;
    bool sendFrameReadyEvents_ = false;
    DisposablePtr preparedSubscription_, frameSubscription_;
    engine::Event<int64_t> frameReady_;
    engine::Event<std::shared_ptr<render::Texture>> prepareCompleted_;
    engine::Event<std::string> noError_;
    engine::Event<> noSignal_;
};

}  // namespace korvan
