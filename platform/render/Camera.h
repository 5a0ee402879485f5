#pragma once
// Camera: the component that renders the renderers and graphics it sees into its target.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <glm/mat4x4.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"
#include "platform/engine/Math.h"
#include "platform/render/Shader.h"

namespace korvan::render {

class RenderGraphic;
class RenderTexture;
class Renderer;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
enum class StereoTargetEye { None, Left, Right, Both };

// What a replacement pass is asked to draw: one material slot of a renderer, or a graphic.
struct DrawRequest {
    const Renderer* renderer = nullptr;    // none for a graphic
    const RenderGraphic* graphic = nullptr;  // none for a renderer
    int slot = 0;
    const DrawProperties& properties;
};
// Returns the state to draw in, or none to leave the surface out.
using ReplacementPass = std::function<std::optional<PassState>(const DrawRequest&)>;

// Every setting of a camera; CopyFrom and Reset work on all of it.
struct CameraSettings {
    float depth = 0.0f;               // cameras render in increasing depth
    float nearClipPlane = 0.3f;       // metres; perspective cameras use at least 0.01
    float farClipPlane = 1000.0f;     // metres
    float fieldOfView = 60.0f;        // vertical, degrees
    std::optional<float> aspect;      // width / height; none: from the pixel size
    bool orthographic = false;
    float orthographicSize = 5.0f;    // half the view height, metres
    uint32_t cullingMask = 0xFFFFFFFFu;  // bit n draws layer n
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;  // a skybox clears to the background here
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    std::shared_ptr<RenderTexture> targetTexture;  // none: the screen buffer
    // Recorded for callers; this renderer draws one eye, without HDR or multisampling.
    bool allowHDR = true;
    bool allowMSAA = true;
    StereoTargetEye stereoTargetEye = StereoTargetEye::Both;
    std::shared_ptr<const Shader> replacementShader;
    std::string replacementTag;
    ReplacementPass replacementPass;
};

// What the last render did, for profiling and tests.
struct CameraRenderStats {
    int renderersConsidered = 0;  // live renderers in the culling mask
    int renderersDrawn = 0;       // of those, the ones whose bounds met the view
    int graphicsDrawn = 0;
    int drawCalls = 0;            // material slots and graphics drawn
    int fragments = 0;            // pixels written
};

// A camera on a scene object; main-thread only. Axes as in the engine: the camera looks along
// its forward axis (+z), x right, y up; screen and viewport points have their origin at the lower
// left, viewport points run 0..1 and their z is the depth in front of the camera in metres.
//
// Enabled cameras on active objects render every frame in the engine's render step, by increasing
// depth (equal depths in the order the cameras were made); Render() renders one at once whatever its
// state. Each render ends with the Rendered() event.
class Camera final : public engine::CopyableComponent<Camera> {
public:
    Camera() = default;
    Camera(const Camera& other);

    const CameraSettings& Settings() const { return settings_; }

    float Depth() const { return settings_.depth; }
    void SetDepth(float depth) { settings_.depth = depth; }
    float NearClipPlane() const { return settings_.nearClipPlane; }
    void SetNearClipPlane(float distance) { settings_.nearClipPlane = distance; }
    float FarClipPlane() const { return settings_.farClipPlane; }
    void SetFarClipPlane(float distance) { settings_.farClipPlane = distance; }
    float FieldOfView() const { return settings_.fieldOfView; }
    void SetFieldOfView(float degrees) { settings_.fieldOfView = degrees; }
    float Aspect() const;
    void SetAspect(float aspect) { settings_.aspect = aspect; }
    void ResetAspect() { settings_.aspect.reset(); }
    bool Orthographic() const { return settings_.orthographic; }
    void SetOrthographic(bool orthographic) { settings_.orthographic = orthographic; }
    float OrthographicSize() const { return settings_.orthographicSize; }
    void SetOrthographicSize(float size) { settings_.orthographicSize = size; }
    uint32_t CullingMask() const { return settings_.cullingMask; }
    void SetCullingMask(uint32_t mask) { settings_.cullingMask = mask; }
    CameraClearFlags ClearFlags() const { return settings_.clearFlags; }
    void SetClearFlags(CameraClearFlags flags) { settings_.clearFlags = flags; }
    Color BackgroundColor() const { return settings_.backgroundColor; }
    void SetBackgroundColor(const Color& color) { settings_.backgroundColor = color; }
    const std::shared_ptr<RenderTexture>& TargetTexture() const { return settings_.targetTexture; }
    void SetTargetTexture(std::shared_ptr<RenderTexture> texture) { settings_.targetTexture = std::move(texture); }
    bool AllowHDR() const { return settings_.allowHDR; }
    void SetAllowHDR(bool allow) { settings_.allowHDR = allow; }
    bool AllowMSAA() const { return settings_.allowMSAA; }
    void SetAllowMSAA(bool allow) { settings_.allowMSAA = allow; }
    StereoTargetEye GetStereoTargetEye() const { return settings_.stereoTargetEye; }
    void SetStereoTargetEye(StereoTargetEye eye) { settings_.stereoTargetEye = eye; }

    // The target's size, else the screen's.
    int PixelWidth() const;
    int PixelHeight() const;

    // Draws everything with `shader` instead of its own: with a tag, each surface with the first
    // sub-shader whose tag value equals the tag of its material's shader, leaving out surfaces
    // without a match; with an empty tag, everything with the shader's first sub-shader.
    void SetReplacementShader(std::shared_ptr<const Shader> shader, std::string tag);
    // Draws every surface in the state `pass` returns; it takes precedence over a replacement shader.
    void SetReplacementPass(ReplacementPass pass) { settings_.replacementPass = std::move(pass); }
    void ResetReplacementShader();

    // Takes every setting of `other` (not its pose).
    void CopyFrom(const Camera& other) { settings_ = other.settings_; }
    // Every setting back to its default.
    void Reset() { settings_ = CameraSettings(); }

    // Camera space: the camera's pose without scale, looking along +z.
    glm::mat4 WorldToCameraMatrix() const;
    // Camera space to clip space, depth -1 at the near plane and 1 at the far plane.
    glm::mat4 ProjectionMatrix() const;
    std::array<Plane, 6> FrustumPlanes() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    // From the near plane through the point (z is ignored).
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Ray ScreenPointToRay(const Vector3& screen) const;

    void Render();
    engine::IEvent<>& Rendered() { return rendered_; }
    const CameraRenderStats& LastRenderStats() const { return stats_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float EffectiveNear() const;
    glm::mat4 WorldToClip() const { return ProjectionMatrix() * WorldToCameraMatrix(); }

    CameraSettings settings_;
    engine::Event<> rendered_;
    CameraRenderStats stats_;
    int listIndex_ = -1;
};

}  // namespace korvan::render
