#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <system_error>
#include <thread>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/render/Frustum.h"
#include "platform/render/Material.h"
#include "platform/render/RenderGraphic.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "platform/render/detail/IndexedList.h"
#include "platform/render/detail/Rasterizer.h"

namespace korvan::render {
namespace {

constexpr float kMinPerspectiveNear = 0.01f;

detail::IndexedList<Camera>& CameraList() {
    // Never destroyed: objects that end after static destruction has begun (a runtime held in a
    // static) still take themselves off the list.
    static auto* list = new detail::IndexedList<Camera>();
    return *list;
}

// The render step of the running engine. The hook's token dies when the runtime drops its hooks,
// so a later runtime gets a hook of its own.
struct HookToken {};
std::weak_ptr<HookToken> installedHook;
DisposablePtr frameHook;  // kept, never disposed: the hook lives as long as its runtime

void RenderEnabledCameras();

void EnsureFrameHook() {
    if (!installedHook.expired() || !engine::Runtime::HasCurrent()) return;
    auto token = std::make_shared<HookToken>();
    installedHook = token;
    frameHook = engine::Runtime::Current().OnRender([token] { RenderEnabledCameras(); });
}

struct DrawItem {
    const Renderer* renderer = nullptr;
    const RenderGraphic* graphic = nullptr;
    const Mesh* mesh = nullptr;
    int subMesh = 0;
    PassState state;
    int queue = 0;
    float depth = 0;  // of the bounds centre, in front of the camera
};

bool Transparent(const DrawItem& item) { return item.queue > RenderQueue::kLastOpaque; }

}  // namespace

Camera::Camera(const Camera& other) : CopyableComponent(other), settings_(other.settings_) {}

void Camera::OnEnable() {
    EnsureFrameHook();
    CameraList().Add(this, listIndex_);
}

void Camera::OnDisable() { CameraList().Remove(listIndex_); }

namespace {
void RenderEnabledCameras() {
    const auto listed = CameraList().Items();
    std::vector<Camera*> cameras(listed.begin(), listed.end());
    std::sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) {
        if (a->Depth() != b->Depth()) return a->Depth() < b->Depth();
        return a->GetInstanceID() < b->GetInstanceID();
    });
    std::vector<engine::Ref<Camera>> handles(cameras.begin(), cameras.end());
    for (auto& camera : handles)
        if (camera && camera->IsActiveAndEnabled()) camera->Render();
}
}  // namespace

float Camera::Aspect() const {
    if (settings_.aspect) return *settings_.aspect;
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

int Camera::PixelWidth() const {
    if (settings_.targetTexture) return settings_.targetTexture->Width();
    return std::max(1, engine::Screen::Width());
}

int Camera::PixelHeight() const {
    if (settings_.targetTexture) return settings_.targetTexture->Height();
    return std::max(1, engine::Screen::Height());
}

void Camera::SetReplacementShader(std::shared_ptr<const Shader> shader, std::string tag) {
    settings_.replacementShader = std::move(shader);
    settings_.replacementTag = std::move(tag);
}

void Camera::ResetReplacementShader() {
    settings_.replacementShader.reset();
    settings_.replacementTag.clear();
    settings_.replacementPass = nullptr;
}

float Camera::EffectiveNear() const {
    return settings_.orthographic ? settings_.nearClipPlane : std::max(settings_.nearClipPlane, kMinPerspectiveNear);
}

glm::mat4 Camera::WorldToCameraMatrix() const {
    const auto& transform = GetTransform();
    const glm::mat4 pose = glm::translate(glm::mat4(1.0f), transform.Position()) * glm::mat4_cast(transform.Rotation());
    return glm::inverse(pose);
}

glm::mat4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (settings_.orthographic) {
        const float h = settings_.orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, settings_.nearClipPlane, settings_.farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(settings_.fieldOfView), aspect, EffectiveNear(), settings_.farClipPlane);
}

std::array<Plane, 6> Camera::FrustumPlanes() const { return CalculateFrustumPlanes(WorldToClip()); }

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = WorldToCameraMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = ProjectionMatrix() * view;
    const float w = clip.w != 0.0f ? clip.w : 1e-20f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * PixelWidth(), v.y * PixelHeight(), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // The point on the ray through the viewport point at view depth z.
    const Ray ray = ViewportPointToRay(viewport);
    const glm::mat4 view = WorldToCameraMatrix();
    const float originDepth = (view * Vector4(ray.origin, 1.0f)).z;
    const float along = glm::dot(glm::transpose(glm::mat3(view))[2], ray.direction);
    if (std::abs(along) < 1e-12f) return ray.origin;
    return ray.GetPoint((viewport.z - originDepth) / along);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint({screen.x / PixelWidth(), screen.y / PixelHeight(), screen.z});
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const glm::mat4 toWorld = glm::inverse(WorldToClip());
    const float nx = viewport.x * 2.0f - 1.0f, ny = viewport.y * 2.0f - 1.0f;
    const Vector4 nearPoint = toWorld * Vector4(nx, ny, -1.0f, 1.0f);
    const Vector4 farPoint = toWorld * Vector4(nx, ny, 1.0f, 1.0f);
    const Vector3 a = Vector3(nearPoint) / nearPoint.w, b = Vector3(farPoint) / farPoint.w;
    return Ray(a, b - a);
}

Ray Camera::ScreenPointToRay(const Vector3& screen) const {
    return ViewportPointToRay({screen.x / PixelWidth(), screen.y / PixelHeight(), 0.0f});
}

void Camera::Render() {
    stats_ = {};
    std::shared_ptr<RenderTexture> target = settings_.targetTexture ? settings_.targetTexture : RenderTexture::ScreenBuffer();
    if (target->IsDestroyed()) {
        Log::Warning("the camera '{}' did not render: its target texture was destroyed", GetGameObject().Name());
        rendered_.Invoke();
        return;
    }

    switch (settings_.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor: target->Clear(true, true, settings_.backgroundColor); break;
        case CameraClearFlags::Depth: target->Clear(false, true, {}); break;
        case CameraClearFlags::Nothing: break;
    }

    const glm::mat4 view = WorldToCameraMatrix();
    const glm::mat4 projection = ProjectionMatrix();
    const glm::mat4 viewProjection = projection * view;
    const auto planes = CalculateFrustumPlanes(viewProjection);
    const float farClip = settings_.farClipPlane;
    const auto& replacement = settings_.replacementShader;
    const auto& tag = settings_.replacementTag;

    auto resolve = [&](const Material& material, const DrawRequest& request) -> std::optional<PassState> {
        if (settings_.replacementPass) return settings_.replacementPass(request);
        if (replacement) {
            const SubShader* sub = tag.empty() ? &replacement->MainSubShader()
                                               : replacement->FindSubShader(tag, material.GetShader()->Tag(tag));
            return sub ? sub->program(request.properties) : std::nullopt;
        }
        return material.GetShader()->MainSubShader().program(request.properties);
    };
    auto depthOf = [&](const Vector3& point) { return (view * Vector4(point, 1.0f)).z; };

    std::vector<DrawItem> items;
    // By index, re-reading the list: a replacement pass may enable or disable renderers.
    for (size_t i = 0; i < Renderer::Live().size(); ++i) {
        Renderer* renderer = Renderer::Live()[i];
        if (!(settings_.cullingMask & (1u << renderer->Layer()))) continue;
        ++stats_.renderersConsidered;
        const Mesh* mesh = renderer->DrawnMesh();
        const auto& materials = renderer->SharedMaterials();
        if (!mesh || materials.empty() || mesh->Vertices().empty()) continue;
        const Bounds bounds = renderer->WorldBounds();
        if (!TestPlanesAABB(planes, bounds)) continue;
        ++stats_.renderersDrawn;
        const float depth = depthOf(bounds.center);
        for (int sub = 0; sub < mesh->SubMeshCount(); ++sub) {
            const int slot = std::min(sub, static_cast<int>(materials.size()) - 1);
            const Material* material = materials[slot].get();
            if (!material) continue;
            const DrawProperties properties(material, renderer->RendererBlock(), renderer->SlotBlock(slot));
            auto state = resolve(*material, DrawRequest{renderer, nullptr, slot, properties});
            if (state) items.push_back({renderer, nullptr, mesh, sub, *state, material->GetRenderQueue(), depth});
        }
    }
    for (size_t i = 0; i < RenderGraphic::Listed().size(); ++i) {
        RenderGraphic* graphic = RenderGraphic::Listed()[i];
        if (!(settings_.cullingMask & (1u << graphic->GraphicLayer()))) continue;
        const auto material = graphic->MaterialForRendering();
        if (!material) continue;
        const auto corners = graphic->WorldCorners();
        Bounds bounds(corners[0], Vector3(0.0f));
        for (const auto& corner : corners) bounds.Encapsulate(corner);
        if (!TestPlanesAABB(planes, bounds)) continue;
        const DrawProperties properties(material.get(), nullptr, nullptr);
        auto state = resolve(*material, DrawRequest{nullptr, graphic, 0, properties});
        if (state) items.push_back({nullptr, graphic, nullptr, 0, *state, material->GetRenderQueue(), depthOf(bounds.center)});
    }

    // Opaque queues first, front to back; then transparent ones, back to front.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
        const bool ta = Transparent(a), tb = Transparent(b);
        if (ta != tb) return !ta;
        if (a.queue != b.queue) return a.queue < b.queue;
        return ta ? a.depth > b.depth : a.depth < b.depth;
    });

    detail::RasterTarget raster;
    raster.width = target->Width();
    raster.height = target->Height();
    raster.color = target->ColorBuffer().data();
    raster.eightBit = target->Format() == RenderTextureFormat::ARGB32;
    if (target->DepthBits() > 0) {
        raster.depth = target->DepthBuffer().data();
        raster.depthLevels = target->DepthBits() >= 32 ? 0.0f : static_cast<float>((1u << target->DepthBits()) - 1u);
    }

    // Every item's vertices in clip space, once: sub-meshes of one renderer share theirs.
    std::vector<detail::ClipVertex> vertices;
    std::vector<size_t> firstVertex(items.size());
    const Renderer* transformed = nullptr;
    for (size_t n = 0; n < items.size(); ++n) {
        const DrawItem& item = items[n];
        ++stats_.drawCalls;
        if (item.graphic) {
            ++stats_.graphicsDrawn;
            firstVertex[n] = vertices.size();
            const auto corners = item.graphic->WorldCorners();
            const Color tint = item.graphic->GraphicColor();
            const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
            for (int i = 0; i < 4; ++i) {
                const Vector4 viewPoint = view * Vector4(corners[i], 1.0f);
                vertices.push_back({projection * viewPoint, uv[i], tint, viewPoint.z});
            }
            transformed = nullptr;
            continue;
        }
        if (item.renderer == transformed) {
            firstVertex[n] = firstVertex[n - 1];
            continue;
        }
        firstVertex[n] = vertices.size();
        const glm::mat4 modelView = view * item.renderer->GetTransform().LocalToWorldMatrix();
        const glm::mat4 mvp = projection * modelView;
        const auto& positions = item.mesh->Vertices();
        const auto& uvs = item.mesh->UV();
        const auto& colors = item.mesh->Colors();
        for (size_t i = 0; i < positions.size(); ++i) {
            const Vector4 p(positions[i], 1.0f);
            vertices.push_back({mvp * p, uvs.empty() ? Vector2(0.0f) : uvs[i],
                                colors.empty() ? Color::White() : colors[i], (modelView * p).z});
        }
        transformed = item.renderer;
    }
    std::vector<std::span<const int>> triangles(items.size());
    for (size_t n = 0; n < items.size(); ++n)
        if (items[n].mesh) triangles[n] = items[n].mesh->GetTriangles(items[n].subMesh);

    // Draws every item into the rows of `band`; reads only what is prepared above.
    auto draw = [&](detail::RasterTarget band) {
        detail::Rasterizer rasterizer(band);
        int fragments = 0;
        for (size_t n = 0; n < items.size(); ++n) {
            const DrawItem& item = items[n];
            detail::Sampler sampler;
            if (item.state.texture)
                sampler = detail::Sampler(item.state.texture->Texels(), item.state.texture->GetWrapMode(),
                                          item.state.texture->GetFilterMode());
            const detail::ClipVertex* v = vertices.data() + firstVertex[n];
            if (item.graphic) {
                fragments += rasterizer.DrawTriangle(v[0], v[1], v[2], item.state, sampler, farClip);
                fragments += rasterizer.DrawTriangle(v[0], v[2], v[3], item.state, sampler, farClip);
                continue;
            }
            const auto& indices = triangles[n];
            for (size_t i = 0; i + 2 < indices.size(); i += 3)
                fragments += rasterizer.DrawTriangle(v[indices[i]], v[indices[i + 1]], v[indices[i + 2]], item.state,
                                                     sampler, farClip);
        }
        return fragments;
    };

    // A large target is drawn in bands of rows side by side; each pixel is computed as it would be
    // alone, so the image is the same. Small targets (ray tests) stay on this thread.
    constexpr long kPixelsPerBand = 1L << 16;
    const long pixels = static_cast<long>(raster.width) * raster.height;
    const int bands = static_cast<int>(std::clamp<long>(
        std::min<long>(pixels / kPixelsPerBand, std::max(1u, std::thread::hardware_concurrency())), 1, 8));
    if (bands == 1 || items.empty()) {
        stats_.fragments += draw(raster);
    } else {
        std::vector<int> fragments(bands, 0);
        std::vector<std::thread> workers;
        const int rows = (raster.height + bands - 1) / bands;
        auto band = [&](int b) {
            detail::RasterTarget part = raster;
            part.rowBegin = b * rows;
            part.rowEnd = std::min(raster.height, (b + 1) * rows);
            fragments[b] = draw(part);
        };
        for (int b = 1; b < bands; ++b) {
            try {
                workers.emplace_back(band, b);
            } catch (const std::system_error&) {
                band(b);  // no thread to be had: this one draws the band
            }
        }
        band(0);
        for (auto& worker : workers) worker.join();
        for (int count : fragments) stats_.fragments += count;
    }

    rendered_.Invoke();
}

}  // namespace korvan::render
