#pragma once
// Small UI helpers placed in the app's scenes and templates.

#include <array>
#include <cstdint>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/ui/Graphic.h"

namespace korvan::render {
class Camera;
}
namespace korvan::ui {
class Canvas;
class Image;
class RectTransform;
class Toggle;
}  // namespace korvan::ui

namespace korvan::app {

// Follows another rectangle's size on screen, plus padding, in its canvas's units.
class UICopySize final : public engine::Component {
public:
    struct Padding {
        int left = 0, right = 0, top = 0, bottom = 0;
    };
    UICopySize();
    UICopySize(ui::RectTransform* copySizeFrom, Padding padding);
    void SetCopySizeFrom(ui::RectTransform* rect);

protected:
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Component> from_;
    Padding padding_;
    engine::Ref<engine::Component> rect_, canvas_;
    Vector2 newSize_{0.0f};
    Vector2 initialPosition_{0.0f};
};

// Its image draws only outside the area an enclosing stencil mask marked.
class UICutOutMask final : public engine::Component {
protected:
    void Awake() override;
};

// Swaps its image's sprite with the toggle on the same object.
class SpriteToggle final : public engine::Component {
public:
    SpriteToggle(ui::Image* image = nullptr, ui::SpritePtr onSprite = nullptr, ui::SpritePtr offSprite = nullptr);

protected:
    void Awake() override;

private:
    engine::Ref<engine::Component> image_;
    ui::SpritePtr on_, off_;
};

// Active exactly while one of the children it found at start is active.
class EnableDisableByChildren final : public engine::Component {
protected:
    void Start() override;

private:
    void Check();
    std::vector<engine::Ref<engine::GameObject>> children_;
    std::vector<bool> last_;
};

// Takes layers out of a camera's culling mask at start.
class CameraRemoveLayers final : public engine::Component {
public:
    CameraRemoveLayers(render::Camera* camera = nullptr, uint32_t layersToRemove = 0);

protected:
    void Start() override;

private:
    engine::Ref<engine::Component> camera_;
    uint32_t layers_;
};

}  // namespace korvan::app
