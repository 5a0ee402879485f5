/*
 * Wraps a video player so that its picture comes out with the key colour made transparent. Each
 * inner frame goes through three passes on the CPU: the key pass turns colour distance into a
 * mask, the blend pass softens it, and the mask pass multiplies it into the alpha of the source
 * picture. Two render textures of the video's size serve all passes; the first holds the raw mask
 * and then the finished picture that listeners receive. They are made once the inner player
 * reports its texture, and Dispose ends the subscriptions before releasing them.
 */
#include "spots/holo/ChromaVideoPlayerDecorator.h"

#include <algorithm>
#include <cmath>

#include "core/data/HoloPresenterSpotResponse.h"

namespace korvan {

namespace {

const int kChromaColor = render::PropertyToID("_ChromaColor");
const int kChromaCutoff = render::PropertyToID("_ChromaCutoff");
const int kMaskTex = render::PropertyToID("_MaskTex");

// Texel (x, y) of any texture as a colour; transparent black outside or when it holds none.
Color Texel(const render::detail::TexelView& view, int x, int y) {
    if (x < 0 || y < 0 || x >= view.width || y >= view.height) return Color(0, 0, 0, 0);
    const size_t i = static_cast<size_t>(y) * view.width + x;
    if (view.floats) return view.floats[i];
    if (view.bytes) {
        const Color32 c = view.bytes[i];
        return Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    }
    return Color(0, 0, 0, 0);
}

// Returns the shader already registered under this name, or else registers one, so repeated calls
// reuse the first. Its pass only binds the main texture; the per-pixel work for these names is
// done in BlitWithMaterial.
std::shared_ptr<const render::Shader> Keying(std::string_view name, std::vector<render::ShaderProperty> properties) {
    if (auto shader = render::Shader::Find(name)) return shader;
    render::ShaderDescription description;
    description.name = std::string(name);
    properties.push_back({"_MainTex", render::PropertyType::Texture, {}});
    description.properties = std::move(properties);
    render::SubShader pass;
    pass.program = [](const render::DrawProperties& properties) -> std::optional<render::PassState> {
        render::PassState state;
        state.texture = properties.GetTexture(render::ShaderProperties::MainTex());
        return state;
    };
    description.subShaders.push_back(std::move(pass));
    return render::Shader::Register(std::move(description));
}

}  // namespace

void ChromaShaders::Register() {
    Keying(Key, {{"_ChromaColor", render::PropertyType::Color, {0, 1, 0, 1}},
                 {"_ChromaCutoff", render::PropertyType::Float, {0.2f, 0, 0, 0}}});
    Keying(Blend, {});
    Keying(Mask, {{"_MaskTex", render::PropertyType::Texture, {}}});
}

std::shared_ptr<HoloPresenterSpotSettings> HoloPresenterSpotSettings::Default() {
    // Registration comes first so that the lookups by name below can find the shaders.
    ChromaShaders::Register();
    auto settings = std::make_shared<HoloPresenterSpotSettings>();
    settings->ChromaKeyShader = render::Shader::Find(ChromaShaders::Key);
    settings->BlendShader = render::Shader::Find(ChromaShaders::Blend);
    settings->MaskShader = render::Shader::Find(ChromaShaders::Mask);
    return settings;
}

// Chooses the pixel operation by the shader's name and pairs texels by index, without resampling.
// Source and target must be different textures, since the blend pass would otherwise read
// neighbours it had already overwritten.
void BlitWithMaterial(const render::Texture& source, render::RenderTexture& target, const render::Material& material) {
    const auto view = source.Texels();
    const int width = target.Width(), height = target.Height();
    auto& out = target.ColorBuffer();
    // A colour buffer that does not match the target's size, or a source without readable texels,
    // leaves the target as it was.
    if (out.size() != static_cast<size_t>(width) * height || (!view.bytes && !view.floats)) return;
    const std::string& shader = material.GetShader() ? material.GetShader()->Name() : std::string();
    if (shader == ChromaShaders::Key) {
        const Color key = material.GetColor(kChromaColor);
        // The floor avoids a division by zero when the cutoff is 0.
        const float cutoff = std::max(material.GetFloat(kChromaCutoff), 1e-4f);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const Color c = Texel(view, x, y);
                const float d = std::sqrt((c.r - key.r) * (c.r - key.r) + (c.g - key.g) * (c.g - key.g) +
                                          (c.b - key.b) * (c.b - key.b));
                // Works out as d / cutoff limited to 0..1: with a cutoff of 0.2, a distance of 0.1
                // gives 0.5, and 0.2 or more gives 1, fully kept.
                const float m = std::clamp((d - cutoff) / cutoff + 1.0f, 0.0f, 1.0f);
                out[static_cast<size_t>(y) * width + x] = Color(m, m, m, 1);
            }
    } else if (shader == ChromaShaders::Blend) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Mean of the 3 x 3 neighbourhood, from red alone because the key pass writes one
                // value to all three channels. Neighbours outside the source are not counted, so a
                // corner averages 4 texels and the mask does not fade at the border.
                float sum = 0;
                int count = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int sx = x + dx, sy = y + dy;
                        if (sx < 0 || sy < 0 || sx >= view.width || sy >= view.height) continue;
                        sum += Texel(view, sx, sy).r;
                        ++count;
                    }
                const float m = count ? sum / count : 0.0f;
                out[static_cast<size_t>(y) * width + x] = Color(m, m, m, 1);
            }
    } else if (shader == ChromaShaders::Mask) {
        const auto mask = material.GetTexture(kMaskTex);
        const auto maskView = mask ? mask->Texels() : render::detail::TexelView{};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                Color c = Texel(view, x, y);
                // Multiplying preserves transparency the source already has. Without a mask
                // texture alpha is unchanged; texels beyond a smaller mask's edge read 0 and
                // become transparent.
                c.a *= mask ? Texel(maskView, x, y).r : 1.0f;
                out[static_cast<size_t>(y) * width + x] = c;
            }
    } else {
        // A material with any other shader gives a plain copy.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) out[static_cast<size_t>(y) * width + x] = Texel(view, x, y);
    }
}

ChromaVideoPlayerDecorator::ChromaVideoPlayerDecorator(std::shared_ptr<IVideoPlayer> inner,
                                                       std::shared_ptr<HoloPresenterSpotResponse> record,
                                                       std::shared_ptr<HoloPresenterSpotSettings> settings,
                                                       std::shared_ptr<SerialDisposable> disposable)
    : inner_(std::move(inner)) {
    keyMaterial_ = std::make_shared<render::Material>(settings->ChromaKeyShader);
    blendMaterial_ = std::make_shared<render::Material>(settings->BlendShader);
    maskMaterial_ = std::make_shared<render::Material>(settings->MaskShader);
    // The key colour and cutoff are read once, so later changes to the record do not reach the
    // material.
    keyMaterial_->SetColor(kChromaColor, record->ChromaColor());
    keyMaterial_->SetFloat(kChromaCutoff, record->ChromaCutOff);
    // The materials are ready before the subscriptions start, because the handlers use them.
    preparedSubscription_ = inner_->PrepareCompleted().Subscribe(
        [this](const std::shared_ptr<render::Texture>& texture) { OnInnerPrepared(texture); });
    frameSubscription_ = inner_->FrameReady().Subscribe([this](int64_t frame) { FramePass(frame); });
    // The installer's object may outlive the decorator: the disposer checks that it still exists.
    disposable->Set(Disposable::Create([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) Dispose();
    }));
}

ChromaVideoPlayerDecorator::~ChromaVideoPlayerDecorator() {
    Dispose();
    // From here on the installer's disposer finds the token expired and leaves this object alone.
    alive_.reset();
}

void ChromaVideoPlayerDecorator::OnInnerPrepared(const std::shared_ptr<render::Texture>& texture) {
    innerTexture_ = texture;
    // Render textures of the right size are reused when the player prepares again. After a size
    // change the old pair is destroyed, so listeners must switch to the texture sent with the next
    // prepare event.
    if (texture && first_ && (first_->Width() != texture->Width() || first_->Height() != texture->Height())) {
        first_->Destroy();
        second_->Destroy();
        first_.reset();
        second_.reset();
    }
    if (!first_ && texture) {
        first_ = std::make_shared<render::RenderTexture>(texture->Width(), texture->Height(), 0);
        second_ = std::make_shared<render::RenderTexture>(texture->Width(), texture->Height(), 0);
        first_->SetName("HoloKeyed");
        // The mask material holds on to this particular texture, so each new pair has to be linked
        // again.
        maskMaterial_->SetTexture(kMaskTex, second_);
    }
    // Runs before the event so that listeners receive a texture that already shows a keyed
    // picture.
    FramePass(0);
    prepareCompleted_.Invoke(first_);
    // Keying is driven by the inner player's frame events, so they are needed even when this
    // player's own listeners have not asked for any.
    inner_->SetSendFrameReadyEvents(true);
}

void ChromaVideoPlayerDecorator::FramePass(int64_t frame) {
    if (innerTexture_ && first_ && !innerTexture_->IsDestroyed()) {
        BlitWithMaterial(*innerTexture_, *first_, *keyMaterial_);
        BlitWithMaterial(*first_, *second_, *blendMaterial_);
        // Reads the source again for its colours. The raw mask in first_ can be overwritten now,
        // as the softened one is in second_.
        BlitWithMaterial(*innerTexture_, *first_, *maskMaterial_);
    }
    // Sent after the passes, so a listener sees the finished frame. The setting controls only this
    // event; keying goes on without it.
    if (sendFrameReadyEvents_) frameReady_.Invoke(frame);
}

void ChromaVideoPlayerDecorator::Dispose() {
    // Both the destructor and the installer's disposer come here, so the second call must do
    // nothing.
    if (disposed_) return;
    disposed_ = true;
    // The subscriptions end first, so that no event from the inner player reaches a handler once
    // the textures and materials are gone.
    if (preparedSubscription_) preparedSubscription_->Dispose();
    if (frameSubscription_) frameSubscription_->Dispose();
    if (auto disposable = std::dynamic_pointer_cast<IDisposable>(inner_)) disposable->Dispose();
    innerTexture_.reset();
    if (first_) first_->Destroy();
    if (second_) second_->Destroy();
    first_.reset();
    second_.reset();
    keyMaterial_.reset();
    blendMaterial_.reset();
    maskMaterial_.reset();
}

}  // namespace korvan
