/*
 * Small independent components that each adjust one object, found on their own game object or
 * passed to the constructor. Some act once, in Awake or Start; the others go on following a
 * rectangle, a toggle or child objects. They share no state, and references to other objects are
 * tested before use, so a destroyed one is skipped.
 */
#include "app/ui/SmallComponents.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/rx/FrameScheduler.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace korvan::app {

UICopySize::UICopySize() = default;
UICopySize::UICopySize(ui::RectTransform* copySizeFrom, Padding padding) : from_(copySizeFrom), padding_(padding) {}
void UICopySize::SetCopySizeFrom(ui::RectTransform* rect) { from_ = rect; }

void UICopySize::Start() {
    auto& rect = ui::RectOf(GetGameObject());
    rect_ = &rect;
    auto canvas = GetGameObject().GetComponentInParent<ui::Canvas>();
    // Not fatal: Update then works with a scale of 1.
    if (!canvas) Log::Error("Canvas not found");
    canvas_ = canvas ? static_cast<engine::Component*>(canvas.Get()) : nullptr;
    // Kept from the start so that Update computes from a fixed position and the padding shift does
    // not add up frame after frame.
    initialPosition_ = rect.AnchoredPosition();
}

void UICopySize::Update() {
    auto* from = dynamic_cast<ui::RectTransform*>(from_.Get());
    auto* rect = dynamic_cast<ui::RectTransform*>(rect_.Get());
    if (!from || !rect) return;
    auto* canvas = dynamic_cast<ui::Canvas*>(canvas_.Get());
    const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
    const auto c = from->GetWorldCorners();
    const auto& p = padding_;
    // Corners 0, 1 and 3 are bottom left, top left and bottom right. A source 300 wide with
    // padding 10 and 20 gives 330, and a canvas scale of 2 makes the width set below 165.
    newSize_ = Vector2(c[3].x - c[0].x + p.left + p.right, c[1].y - c[0].y + p.top + p.bottom);
    rect->SetSizeDelta(newSize_ / scale);
    rect->SetAnchoredPosition({(initialPosition_.x + (p.right - p.left) * 0.5f) / scale,
                               (initialPosition_.y + (p.top - p.bottom) * 0.5f) / scale});
}

void UICutOutMask::Awake() {
    auto image = GetGameObject().GetComponent<ui::Image>();
    if (!image) return;
    // The material is copied before it is changed, since other images may share it.
    std::shared_ptr<render::Material> material =
        image->Material() ? std::make_shared<render::Material>(*image->Material())
                          : std::make_shared<render::Material>(render::Shader::Find(render::BuiltinShaders::UIDefault));
    // NotEqual draws where the stencil differs from the reference, so the image shows outside the
    // mask instead of inside.
    material->SetInt("_StencilComp", static_cast<int>(render::StencilCompare::NotEqual));
    image->SetMaterial(std::move(material));
}

SpriteToggle::SpriteToggle(ui::Image* image, ui::SpritePtr onSprite, ui::SpritePtr offSprite)
    : image_(image), on_(std::move(onSprite)), off_(std::move(offSprite)) {}

void SpriteToggle::Awake() {
    auto toggle = GetGameObject().GetComponent<ui::Toggle>();
    if (!toggle) return;
    auto apply = [this](bool on) {
        if (auto* image = dynamic_cast<ui::Image*>(image_.Get())) image->SetSprite(on ? on_ : off_);
    };
    // Applied once by hand so the sprite matches the toggle before its first change.
    apply(toggle->IsOn());
    engine::AddTo(toggle->Values().Subscribe([apply](const bool& on) { apply(on); }), *this);
}

void EnableDisableByChildren::Start() {
    const engine::Transform& t = GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        children_.emplace_back(&t.GetChild(i).GetGameObject());
        // The list is fixed here, so children added later are not watched. Starting from the
        // current states means the object's own state stays as it is until a child changes.
        last_.push_back(children_.back()->ActiveSelf());
    }
    // Sampled by a frame hook, not Update: the object keeps watching while it is hidden.
    engine::AddTo(rx::MainThread().OnFrame(rx::FramePhase::Update, [this] { Check(); }), *this);
}

void EnableDisableByChildren::Check() {
    bool changed = false, any = false;
    for (size_t i = 0; i < children_.size(); ++i) {
        // A destroyed child counts as hidden. ActiveSelf is the child's own flag, so hiding this
        // object does not make its children look hidden.
        const bool active = children_[i] && children_[i]->ActiveSelf();
        if (active != last_[i]) changed = true;
        last_[i] = active;
        any = any || active;
    }
    // Without a change nothing is touched, so a state set from elsewhere holds until a child
    // switches.
    if (!changed) return;
    engine::GameObject& self = GetGameObject();
    if (self.ActiveSelf() != any) self.SetActive(any);
}

CameraRemoveLayers::CameraRemoveLayers(render::Camera* camera, uint32_t layersToRemove)
    : camera_(camera), layers_(layersToRemove) {}

void CameraRemoveLayers::Start() {
    // The value is a bit mask, not a layer number: 0b1111 without 0b0100 leaves 0b1011. Layers
    // already off stay off.
    if (auto* camera = dynamic_cast<render::Camera*>(camera_.Get()))
        camera->SetCullingMask(camera->CullingMask() & ~layers_);
}

}  // namespace korvan::app
