/*
 * Renders scene meshes and flat graphics on the CPU into a texture or the screen buffer, and
 * converts points between world, viewport and screen space. Enabling a camera lists it and makes
 * sure the current runtime has a render hook, which draws the listed cameras by depth. A render
 * culls and resolves states, sorts, transforms vertices and then rasterizes. Replacement passes
 * run in the first stage on the calling thread; transforming and rasterizing may spread over
 * workers that write separate ranges.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <span>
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
#include "platform/render/detail/BandWorkers.h"
#include "platform/render/detail/IndexedList.h"
#include "platform/render/detail/Rasterizer.h"

namespace korvan::render {
namespace {

// At a near distance of 0 the perspective matrix gives all points the same depth and has no
// inverse.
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

// The callback holds the token, so the weak pointer expires when the callback is destroyed.
// Without the capture it would expire on return, and each enabled camera would add another hook.
// With no current runtime, the next camera to be enabled tries again.
void EnsureFrameHook() {
    if (!installedHook.expired() || !engine::Runtime::HasCurrent()) return;
    auto token = std::make_shared<HookToken>();
    installedHook = token;
    frameHook = engine::Runtime::Current().OnRender([token] { RenderEnabledCameras(); });
}

// One surface to draw: either `renderer` and `mesh` are set, or `graphic` alone. The pointers are
// borrowed for one Render call.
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

// The rows an item's triangles can reach, [first, last], from its vertices: clipping keeps a
// triangle within the screen hull of its vertices when all lie in front of the eye, and the
// margin covers the rounding of clipped vertices. All rows when a vertex is behind the eye.
struct RowSpan {
    int first = 0;
    int last = 0x7fffffff;
};

// At height 100, vertices at normalized y -0.5 and 0.5 fall on rows 25 and 75, and the margin
// widens that to 23 and 77.
RowSpan RowsOf(std::span<const detail::ClipVertex> vertices, int height) {
    constexpr float kMarginRows = 2.0f;
    float low = std::numeric_limits<float>::max(), high = std::numeric_limits<float>::lowest();
    for (const auto& v : vertices) {
        if (!(v.clip.w > 0)) return {};
        const float y = (v.clip.y * (1.0f / v.clip.w) * 0.5f + 0.5f) * height;
        if (!std::isfinite(y)) return {};
        low = std::min(low, y);
        high = std::max(high, y);
    }
    if (vertices.empty()) return {};
    low = std::floor(low - kMarginRows);
    high = std::ceil(high + kMarginRows);
    // An impossible range, first above last, that fails both overlap tests in the band loop.
    if (high < 0.0f || low >= static_cast<float>(height)) return {std::numeric_limits<int>::max(), -1};  // none
    // Clamped while still floating point, because converting a float beyond the range of int is
    // undefined.
    return {static_cast<int>(std::max(low, 0.0f)), static_cast<int>(std::min(high, static_cast<float>(height)))};
}

}  // namespace

// Takes the settings alone. The copy starts with its own event and stats and with list index -1,
// because it is not on the camera list until it is enabled itself.
Camera::Camera(const Camera& other) : CopyableComponent(other), settings_(other.settings_) {}

void Camera::OnEnable() {
    EnsureFrameHook();
    CameraList().Add(this, listIndex_);
}

void Camera::OnDisable() { CameraList().Remove(listIndex_); }

namespace {
// Works on a copy of the list, since Rendered() listeners and replacement passes can enable,
// disable or destroy cameras during the loop. The instance ID settles depth ties: depths 0, -1, 0
// with IDs 7, 9, 3 render as 9, 3, 7.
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

// Drops the replacement pass as well; left in place it would take precedence over the materials'
// own shaders.
void Camera::ResetReplacementShader() {
    settings_.replacementShader.reset();
    settings_.replacementTag.clear();
    settings_.replacementPass = nullptr;
}

// An orthographic near plane may be 0 or negative, as its depth mapping is linear, so the floor
// applies to perspective alone.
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

// The z returned is the view depth, not the clip depth. Behind a perspective camera w is negative
// and mirrors x and y, so check z before using them.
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

// View depth changes linearly along the ray, so the distance is the missing depth divided by the
// depth gained per step. From a near plane of 0.3 with a unit direction straight ahead, z 10 gives
// (10 - 0.3) / 1 = 9.7.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // The point on the ray through the viewport point at view depth z.
    const Ray ray = ViewportPointToRay(viewport);
    const glm::mat4 view = WorldToCameraMatrix();
    const float originDepth = (view * Vector4(ray.origin, 1.0f)).z;
    // glm stores columns, so the transpose reaches the third row, which turns a world direction
    // into its view z.
    const float along = glm::dot(glm::transpose(glm::mat3(view))[2], ray.direction);
    if (std::abs(along) < 1e-12f) return ray.origin;
    return ray.GetPoint((viewport.z - originDepth) / along);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint({screen.x / PixelWidth(), screen.y / PixelHeight(), screen.z});
}

// Unprojects the point at clip depths -1 and 1 and joins the two, which serves perspective and
// orthographic cameras alike. The inverse yields homogeneous points, hence the division by w.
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
    // This reference keeps the target alive through the call even if a replacement pass sets
    // another one.
    std::shared_ptr<RenderTexture> target = settings_.targetTexture ? settings_.targetTexture : RenderTexture::ScreenBuffer();
    if (target->IsDestroyed()) {
        Log::Warning("the camera '{}' did not render: its target texture was destroyed", GetGameObject().Name());
        rendered_.Invoke();
        return;
    }

    const bool clearColor =
        settings_.clearFlags == CameraClearFlags::Skybox || settings_.clearFlags == CameraClearFlags::SolidColor;
    // Clearing colour clears depth too, or depths left from an earlier render could hide new
    // surfaces. Depth alone keeps the picture, so a later camera can draw over it.
    const bool clearDepth = clearColor || settings_.clearFlags == CameraClearFlags::Depth;
    const Color clearTo = clearColor ? settings_.backgroundColor : Color{};

    const glm::mat4 view = WorldToCameraMatrix();
    const glm::mat4 projection = ProjectionMatrix();
    const glm::mat4 viewProjection = projection * view;
    const auto planes = CalculateFrustumPlanes(viewProjection);
    const float farClip = settings_.farClipPlane;
    const auto& replacement = settings_.replacementShader;
    const auto& tag = settings_.replacementTag;

    // A pass wins over a replacement shader, which wins over the material's own; no state leaves
    // the surface out. The queue still comes from the material, so replacement does not change the
    // queue order.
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
        // Layers must be 0 to 31 for the shift to be defined; layer 5 tests mask bit 0x20.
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
            // With fewer materials than sub-meshes the last one repeats: three sub-meshes and two
            // materials use slots 0, 1, 1.
            const int slot = std::min(sub, static_cast<int>(materials.size()) - 1);
            const Material* material = materials[slot].get();
            if (!material) continue;
            // Lives for this iteration, and the request refers to it, so a pass must not keep the
            // request.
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
        // The highest value of the depth format, 65535 for 16 bits. Shifting a 32-bit value by 32
        // is undefined, hence the separate case.
        raster.depthLevels = target->DepthBits() >= 32 ? 0.0f : static_cast<float>((1u << target->DepthBits()) - 1u);
    }

    // A large target is cleared, transformed and drawn in parts side by side on the band workers;
    // small targets (ray tests) stay on this thread.
    constexpr long kPixelsPerThread = 1L << 16;
    const long pixels = static_cast<long>(raster.width) * raster.height;
    auto& workers = detail::BandWorkers::Shared();
    // The limit is 131072 pixels: 256 x 256 stays on this thread, 512 x 256 is banded when there
    // is more than one thread.
    const bool banded = pixels >= 2 * kPixelsPerThread && workers.Threads() > 1;

    // Every item's vertices in clip space, once: sub-meshes of one renderer share theirs. Each item
    // also gets the rows its vertices span, so that a band skips the items it cannot meet.
    // Renderers' matrices are taken here (a transform caches its matrix); their vertices after.
    struct MeshBlock {
        size_t item;
        glm::mat4 modelView, mvp;
    };
    std::vector<MeshBlock> blocks;
    std::vector<size_t> firstVertex(items.size());
    std::vector<RowSpan> rows(items.size());
    std::vector<detail::ClipVertex> vertices;
    size_t vertexCount = 0;
    const Renderer* transformed = nullptr;
    // Gives each item its offset into the vertex array. With a 100-vertex mesh, two of its
    // sub-meshes, a graphic and a third sub-mesh get 0, 0, 100 and 104, for 204 vertices in all.
    for (size_t n = 0; n < items.size(); ++n) {
        const DrawItem& item = items[n];
        ++stats_.drawCalls;
        if (item.graphic) {
            ++stats_.graphicsDrawn;
            firstVertex[n] = vertexCount;
            vertexCount += 4;
            // Ends the run, or a sub-mesh of the same renderer after the graphic would take over
            // the graphic's offset.
            transformed = nullptr;
            continue;
        }
        if (item.renderer == transformed) {
            firstVertex[n] = firstVertex[n - 1];
            continue;
        }
        firstVertex[n] = vertexCount;
        vertexCount += item.mesh->Vertices().size();
        const glm::mat4 modelView = view * item.renderer->GetTransform().LocalToWorldMatrix();
        blocks.push_back({n, modelView, projection * modelView});
        transformed = item.renderer;
    }
    // Sized before pointers into it are taken; it does not grow afterwards, so workers can fill
    // their own ranges without a lock.
    vertices.resize(vertexCount);
    for (size_t n = 0; n < items.size(); ++n) {
        if (!items[n].graphic) continue;
        const auto corners = items[n].graphic->WorldCorners();
        const Color tint = items[n].graphic->GraphicColor();
        const Vector2 uv[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int i = 0; i < 4; ++i) {
            const Vector4 viewPoint = view * Vector4(corners[i], 1.0f);
            vertices[firstVertex[n] + i] = {projection * viewPoint, uv[i], tint, viewPoint.z};
        }
        rows[n] = RowsOf(std::span(vertices).subspan(firstVertex[n], 4), raster.height);
    }
    // May run on several workers at once, as it writes only its block's own vertices and row span.
    // UVs and colours, when present, are read at each vertex index and must be as long as the
    // positions.
    const auto transform = [&](const MeshBlock& block) {
        const Mesh& mesh = *items[block.item].mesh;
        const auto& positions = mesh.Vertices();
        const auto& uvs = mesh.UV();
        const auto& colors = mesh.Colors();
        detail::ClipVertex* out = vertices.data() + firstVertex[block.item];
        for (size_t i = 0; i < positions.size(); ++i) {
            const Vector4 p(positions[i], 1.0f);
            out[i] = {block.mvp * p, uvs.empty() ? Vector2(0.0f) : uvs[i], colors.empty() ? Color::White() : colors[i],
                      (block.modelView * p).z};
        }
        rows[block.item] = RowsOf(std::span<const detail::ClipVertex>(out, positions.size()), raster.height);
    };
    constexpr size_t kBlocksPerPart = 64;
    if (banded && blocks.size() > kBlocksPerPart) {
        // Rounds up: 130 blocks make 3 parts of 64, 64 and 2.
        const int parts = static_cast<int>((blocks.size() + kBlocksPerPart - 1) / kBlocksPerPart);
        workers.Run(parts, [&](int part) {
            const size_t end = std::min(blocks.size(), (part + 1) * kBlocksPerPart);
            for (size_t i = part * kBlocksPerPart; i < end; ++i) transform(blocks[i]);
        });
    } else {
        for (const auto& block : blocks) transform(block);
    }
    // Items that share vertices have no block and still hold the default, all rows. Going upwards
    // carries the first item's span along the whole run.
    for (size_t n = 1; n < items.size(); ++n)
        if (!items[n].graphic && items[n].renderer == items[n - 1].renderer && !items[n - 1].graphic)
            rows[n] = rows[n - 1];
    std::vector<std::span<const int>> triangles(items.size());
    for (size_t n = 0; n < items.size(); ++n)
        if (items[n].mesh) triangles[n] = items[n].mesh->GetTriangles(items[n].subMesh);

    // Draws every item into the rows of `band`; reads only what is prepared above.
    auto draw = [&](detail::RasterTarget band) {
        detail::Rasterizer rasterizer(band);
        int fragments = 0;
        for (size_t n = 0; n < items.size(); ++n) {
            // The item's last row is inclusive, the band's end exclusive: rows 23 to 77 meet the
            // band 64 to 128, rows 10 to 63 do not.
            if (rows[n].last < band.rowBegin || rows[n].first >= band.rowEnd) continue;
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
            // The bound skips an incomplete last triple: 7 indices draw 2 triangles.
            for (size_t i = 0; i + 2 < indices.size(); i += 3)
                fragments += rasterizer.DrawTriangle(v[indices[i]], v[indices[i + 1]], v[indices[i + 2]], item.state,
                                                     sampler, farClip);
        }
        return fragments;
    };

    // Bands of rows, more than threads so that a slow thread holds up little; each pixel is
    // computed as it would be alone, so the image is the same.
    constexpr long kPixelsPerBand = 1L << 14;
    constexpr int kMaxBands = 64;
    if (!banded) {
        if (clearColor || clearDepth) target->Clear(clearColor, clearDepth, clearTo);
        stats_.fragments += draw(raster);
    } else {
        // A 1920 x 1080 target would give 126 bands, capped at 64; rounding up makes 17 rows a
        // band, with 9 left for the last.
        const int bands = static_cast<int>(std::clamp<long>(pixels / kPixelsPerBand, 2, std::min(kMaxBands, raster.height)));
        const int bandRows = (raster.height + bands - 1) / bands;
        std::vector<int> fragments(bands, 0);
        // A row belongs to one band and each band draws in sorted order, so blending comes out as
        // on one thread. Each band clears its own rows before drawing and counts into its own
        // slot, so bands need not wait for each other.
        workers.Run(bands, [&](int b) {
            detail::RasterTarget part = raster;
            part.rowBegin = std::min(raster.height, b * bandRows);
            part.rowEnd = std::min(raster.height, (b + 1) * bandRows);
            // Rounding up can leave bands over: 70 rows in 64 bands take 2 each, and bands 35 to
            // 63 are empty.
            if (part.rowBegin >= part.rowEnd) return;
            if (clearColor || clearDepth) target->ClearRows(part.rowBegin, part.rowEnd, clearColor, clearDepth, clearTo);
            fragments[b] = draw(part);
        });
        for (int count : fragments) stats_.fragments += count;
    }

    // Fired last, when the target and the stats are complete, so listeners can read both.
    rendered_.Invoke();
}

}  // namespace korvan::render
