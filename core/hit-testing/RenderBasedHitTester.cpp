/*
 * Finds spots by drawing the scene in their flat colours with a hidden camera and reading the
 * pixels back. A ray test draws a single pixel, whose r, g and b name the spot and whose alpha
 * gives the distance; a camera test draws a scaled view and counts the pixels of each colour. Both
 * kinds use the same camera, so each test sets it up and places it right before it renders. The
 * asynchronous forms run the same steps later, from a render callback, and isWorking_ lets one of
 * them wait at a time.
 */
#include "core/hit-testing/RenderBasedHitTester.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "core/player/PlayerCamera.h"
#include "core/spots/ISpotModel.h"
#include "platform/engine/Runtime.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"

namespace korvan {

namespace {

bool IsBlack(Color32 c) { return c.r == 0 && c.g == 0 && c.b == 0; }

Color32 Opaque(Color32 c) {
    c.a = 255;
    return c;
}

// Compares only the first three floats, so pixels that differ in alpha alone still belong to one
// run. The assertion guards the layout this relies on.
bool SameRgbBits(const Color& a, const Color& b) {
    static_assert(sizeof(Color) == 4 * sizeof(float));
    return std::memcmp(&a, &b, 3 * sizeof(float)) == 0;
}

// Drops alpha: (16, 32, 48) becomes 0x102030. UnpackRgb reverses it and fills in an alpha of 255.
std::uint32_t PackedRgb(Color32 c) { return std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b; }

// The colours (packed r, g, b) of some pixels with their counts, in order of first sight.
struct ColorRuns {
    std::vector<std::pair<std::uint32_t, int>> colors;
    // Gives the index in `colors` for each packed colour; the vector keeps the order, the map
    // makes the lookup fast.
    std::unordered_map<std::uint32_t, std::size_t> slots;

    void Count(std::span<const Color> pixels) {
        // Runs end where the bits of r, g or b change: equal bits are equal colours, and a run
        // split between bit patterns of one colour only adds to that colour twice.
        const Color* pixel = pixels.data();
        const Color* const end = pixel + pixels.size();
        while (pixel != end) {
            const Color& first = *pixel;
            const Color* runEnd = pixel + 1;
            while (runEnd != end && SameRgbBits(*runEnd, first)) ++runEnd;
            // Converted once per run, not once per pixel, so large even areas cost little.
            const std::uint32_t key = PackedRgb(Opaque(ToColor32(first)));
            // The index is the size before the push_back below, so a new colour's slot points at
            // the element about to be added. For runs A A, B, A the list ends as A 3, B 1.
            const auto [slot, added] = slots.try_emplace(key, colors.size());
            if (added) colors.push_back({key, 0});
            colors[slot->second].second += static_cast<int>(runEnd - pixel);
            pixel = runEnd;
        }
    }
};
Color32 UnpackRgb(std::uint32_t key) {
    return Color32(static_cast<uint8_t>(key >> 16), static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key), 255);
}

void Place(engine::Transform& transform, const Vector3& position, const Vector3& forward) {
    transform.SetPositionAndRotation(position, LookRotation(forward));
}

}  // namespace

RenderBasedHitTester::RenderBasedHitTester(std::shared_ptr<RenderBasedHitTestingSettings> settings,
                                           std::shared_ptr<IPlayerCamera> playerCamera,
                                           std::shared_ptr<IHitTestColorMap> map)
    : settings_(std::move(settings)),
      playerCamera_(std::move(playerCamera)),
      map_(std::move(map)),
      entries_(std::make_shared<std::vector<CameraTestResult::HitTestable>>()),
      alive_(std::make_shared<bool>(true)) {
    object_ = engine::GameObject::Create("HitTestingRenderCamera");
    // Inactive, so the camera draws only when a test calls Render.
    object_->SetActive(false);
    object_->SetKeepAcrossScenes(true);
    object_->SetHideFlags(engine::HideFlags::HideAndDontSave);
    camera_ = object_->AddComponent<render::Camera>();
    rayTexture_ = std::make_shared<render::RenderTexture>(1, 1, 24, render::RenderTextureFormat::ARGB32,
                                                          render::RenderTextureReadWrite::sRGB);
    // Point filtering keeps colours unmixed; a blend of two of them could name a third spot.
    rayTexture_->SetFilterMode(render::FilterMode::Point);
    camera_->SetTargetTexture(rayTexture_);
    rayReadback_ = std::make_shared<render::Texture2D>(1, 1, render::TextureFormat::ARGB32, false);
}

RenderBasedHitTester::~RenderBasedHitTester() { Dispose(); }

void RenderBasedHitTester::Dispose() {
    *alive_ = false;
    if (pendingRender_) pendingRender_->Dispose();
    pendingRender_.reset();
    if (object_) engine::Object::Destroy(engine::Ref<engine::Object>(object_.Get()));
    object_ = nullptr;
    for (auto* texture : {static_cast<render::Texture*>(rayTexture_.get()), static_cast<render::Texture*>(rayReadback_.get()),
                          static_cast<render::Texture*>(cameraTexture_.get())}) {
        // A texture may already be destroyed, here or elsewhere; the check also lets Dispose run
        // twice, as it does when the destructor follows an explicit call.
        if (texture && !texture->IsDestroyed()) texture->Destroy();
    }
    counts_.clear();
    entries_->clear();
}

void RenderBasedHitTester::Prepare(const render::Camera* source,
                                   const std::shared_ptr<render::RenderTexture>& target) {
    // A ray test has no source camera, so the tester's own camera stands for it, which keeps its
    // setup apart from those of the camera tests.
    const void* sourceId = source ? static_cast<const void*>(source) : static_cast<const void*>(camera_.Get());
    if (sourceId == preparedSource_ && target.get() == preparedTarget_) return;
    preparedSource_ = sourceId;
    preparedTarget_ = target.get();
    auto& camera = *camera_;
    if (source) {
        camera.CopyFrom(*source);
        camera.SetTargetTexture(target);
        const float ratio = camera.PixelHeight() < camera.PixelWidth()
                                ? static_cast<float>(target->Width()) / static_cast<float>(camera.PixelWidth())
                                : static_cast<float>(target->Height()) / static_cast<float>(camera.PixelHeight());
        camera.SetFieldOfView(camera.FieldOfView() * ratio);
        camera.SetOrthographicSize(camera.OrthographicSize() * ratio);
    } else {
        camera.Reset();
        camera.SetTargetTexture(target);
        // Depth has to start at the ray's origin, because ResultFrom takes alpha as a share of the
        // whole distance.
        camera.SetNearClipPlane(0.0f);
        camera.SetOrthographic(true);
        // The size is half the height of the view, so the single pixel covers 0.002 units: a thin
        // beam along the ray.
        camera.SetOrthographicSize(0.001f);
    }
    camera.SetReplacementShader(settings_->ReplacementShader, "RenderType");
    // Pixels where nothing was drawn stay black, a colour the factory never makes, so they cannot
    // be taken for a spot.
    camera.SetBackgroundColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
    camera.SetClearFlags(render::CameraClearFlags::SolidColor);
    camera.SetStereoTargetEye(render::StereoTargetEye::None);
    camera.SetAllowHDR(false);
    // Smoothed edges would mix neighbouring colours into ones that belong to no spot, or to a
    // different one.
    camera.SetAllowMSAA(false);
}

RenderBasedHitTester::RayQuery RenderBasedHitTester::ScreenRay(const Vector2& screenPosition, float maxDistance) const {
    RayQuery query;
    auto camera = playerCamera_->camera();
    // The query returned here looks like any other, so callers test the player camera themselves.
    if (!camera) return query;
    query.ray = camera->ScreenPointToRay(Vector3(screenPosition, 0.0f));
    query.layerMask = static_cast<int>(camera->CullingMask());
    // The nearer limit wins: a far plane of 100 and a maximum of 250 give 100.
    query.distance = std::min(playerCamera_->farClipPlane(), maxDistance);
    return query;
}

void RenderBasedHitTester::PlaceForRay(const RayQuery& query) {
    // Goes first because its Reset would undo the mask and far plane set below. Those are set for
    // every ray, since Prepare returns early when the last test was also a ray test.
    Prepare(nullptr, rayTexture_);
    Place(camera_->GetTransform(), query.ray.origin, query.ray.direction);
    camera_->SetCullingMask(static_cast<uint32_t>(query.layerMask));
    // The far plane equals the query's distance, which is what lets ResultFrom turn alpha back
    // into units.
    camera_->SetFarClipPlane(query.distance);
    camera_->SetTargetTexture(rayTexture_);
}

Color32 RenderBasedHitTester::ReadRayPixel() {
    // The active texture is global state that ReadPixels reads from, so the previous one is put
    // back afterwards.
    auto previous = render::RenderTexture::Active();
    render::RenderTexture::SetActive(rayTexture_);
    rayReadback_->ReadPixels(Rect{0, 0, 1, 1}, 0, 0);
    render::RenderTexture::SetActive(previous);
    return rayReadback_->GetPixels32().front();
}

HitTestResult RenderBasedHitTester::ResultFrom(Color32 color, const RayQuery& query) const {
    if (IsBlack(color)) return HitTestResult::Empty();
    std::shared_ptr<IHitTestable> hit;
    // Alpha holds the depth here, while colours are registered with 255; left as it is, it would
    // change the key with the distance.
    if (!map_->GetHitTestId(Opaque(color), hit)) return HitTestResult::Empty();
    // An alpha of 51 over a distance of 100 gives 51 / 255 * 100 = 20. With 8 bits the steps are
    // 100 / 255, about 0.39 units. The point below fits this distance for a direction of length 1.
    const float distance = static_cast<float>(color.a) / 255.0f * query.distance;
    return HitTestResult(hit->Uuid(), query.ray.origin, distance, query.ray.origin + query.ray.direction * distance);
}

bool RenderBasedHitTester::HitTestSync(const Vector2& screenPosition, HitTestResult& result, float maxDistance) {
    const auto query = ScreenRay(screenPosition, maxDistance);
    if (!playerCamera_->camera()) {
        result = HitTestResult::Empty();
        return false;
    }
    return HitTestSync(query.ray, result, query.layerMask, query.distance);
}

bool RenderBasedHitTester::HitTestSync(const Vector3& origin, const Vector3& direction, HitTestResult& result,
                                       int layerMask, float maxDistance) {
    return HitTestSync(Ray(origin, direction), result, layerMask, maxDistance);
}

bool RenderBasedHitTester::HitTestSync(const Ray& ray, HitTestResult& result, int layerMask, float maxDistance) {
    const RayQuery query{ray, layerMask, maxDistance};
    PlaceForRay(query);
    camera_->Render();
    // The pixel is read straight after the render, before another test can draw over the shared
    // texture.
    result = ResultFrom(ReadRayPixel(), query);
    return !(result == HitTestResult::Empty());
}

void RenderBasedHitTester::RenderLater(std::function<void()> work) {
    // Held weakly, so the callback can tell a destroyed tester (expired) from a disposed one
    // (false) without using `this`, and returns in both cases.
    std::weak_ptr<bool> alive = alive_;
    // Makes the work run once, even if the render callback is called again. Keeping the
    // subscription in pendingRender_ lets Dispose cancel it.
    auto done = std::make_shared<bool>(false);
    pendingRender_ = engine::Runtime::Current().OnRender([this, alive, done, work = std::move(work)] {
        if (*done || alive.expired() || !*alive.lock()) return;
        *done = true;
        work();
    });
}

bool RenderBasedHitTester::HitTestAsync(const Vector2& screenPosition,
                                        std::function<void(const HitTestResult&)> callback, float maxDistance) {
    if (isWorking_) return false;
    // Refused before anything is marked busy, so a missing player camera does not block later
    // requests.
    if (!playerCamera_->camera()) return false;
    const auto query = ScreenRay(screenPosition, maxDistance);
    return HitTestAsync(query.ray, std::move(callback), query.layerMask, query.distance);
}

bool RenderBasedHitTester::HitTestAsync(const Vector3& origin, const Vector3& direction,
                                        std::function<void(const HitTestResult&)> callback, int layerMask,
                                        float maxDistance) {
    return HitTestAsync(Ray(origin, direction), std::move(callback), layerMask, maxDistance);
}

bool RenderBasedHitTester::HitTestAsync(const Ray& ray, std::function<void(const HitTestResult&)> callback,
                                        int layerMask, float maxDistance) {
    if (isWorking_) return false;
    const RayQuery query{ray, layerMask, maxDistance};
    isWorking_ = true;
    RenderLater([this, query, callback = std::move(callback)] {
        // Another test may have moved the camera since: place it again before the pixel is read.
        PlaceForRay(query);
        camera_->Render();
        const Color32 color = ReadRayPixel();
        // Cleared before the callback, so that the callback can start the next asynchronous test
        // itself. The colour is already read by then.
        isWorking_ = false;
        if (callback) callback(ResultFrom(color, query));
    });
    return true;
}

bool RenderBasedHitTester::StartCameraTest(const engine::Ref<render::Camera>& source) {
    if (!source) return false;
    // Rounded down but at least 1: a width of 3 at a scale of 0.25 gives 0.75, then 0, and is
    // raised to 1, so the texture always has a pixel.
    const int width = std::max(1, static_cast<int>(std::floor(engine::Screen::Width() * settings_->CameraTestRenderScale)));
    const int height =
        std::max(1, static_cast<int>(std::floor(engine::Screen::Height() * settings_->CameraTestRenderScale)));
    // The texture of the last test serves again while the size holds: making one costs as much as
    // drawing the view.
    const bool reusable = cameraTexture_ && !cameraTexture_->IsDestroyed() && cameraTexture_->Width() == width &&
                          cameraTexture_->Height() == height;
    if (!reusable) {
        if (cameraTexture_ && !cameraTexture_->IsDestroyed()) cameraTexture_->Destroy();
        cameraTexture_ = std::make_shared<render::RenderTexture>(width, height, 24);
        cameraTexture_->SetFilterMode(render::FilterMode::Point);
    }
    const auto& from = source->GetTransform();
    // Copied for every test, outside Prepare, because Prepare returns early for an unchanged
    // source and target while the source may have moved.
    camera_->GetTransform().SetPositionAndRotation(from.Position(), from.Rotation());
    camera_->SetTargetTexture(cameraTexture_);
    Prepare(source.Get(), cameraTexture_);
    return true;
}

// Works in three stages: pixels to counts per colour, colours to counts per uuid, and those to
// shares of the image, sorted. Returns false when no registered spot was seen.
bool RenderBasedHitTester::CountCameraPixels(CameraTestResult& result) {
    counts_.clear();
    entries_->clear();
    // The pixels are counted where they were drawn, in parts side by side, a colour per run of
    // equal pixels; alpha (the depth) plays no part. The parts' colours are merged in order, so
    // each colour is looked up once, after the count, in order of first sight.
    colorCounts_.clear();
    // Holds indices into colorCounts_, so the two have to be cleared together.
    colorSlots_.clear();
    std::size_t total = 0;
    if (!cameraTexture_->IsDestroyed()) {
        total = static_cast<std::size_t>(cameraTexture_->Width()) * cameraTexture_->Height();
        constexpr std::size_t kPixelsPerPart = 1 << 15;
        // One part per 32,768 pixels, from 1 to 16: 480 x 270 is 129,600 pixels and gives 3 parts,
        // and anything under 65,536 stays in one.
        const int parts = static_cast<int>(std::clamp<std::size_t>(total / kPixelsPerPart, 1, 16));
        std::vector<ColorRuns> counted(parts);
        // Each part writes only to its own element of `counted`, so the parts need no lock between
        // them.
        cameraTexture_->ReadInParts(parts, [&](int part, std::span<const Color> pixels) { counted[part].Count(pixels); });
        for (const auto& part : counted) {
            for (const auto& [key, count] : part.colors) {
                const auto [slot, added] = colorSlots_.try_emplace(key, colorCounts_.size());
                if (added) colorCounts_.push_back({key, 0});
                colorCounts_[slot->second].second += count;
            }
        }
    }
    for (const auto& [key, count] : colorCounts_) {
        const Color32 color = UnpackRgb(key);
        std::shared_ptr<IHitTestable> hit;
        // Background pixels are skipped, and a colour the map does not know leaves `hit` null;
        // both still count in the total, so the shares need not add up to 1.
        if (!IsBlack(color)) map_->GetHitTestId(color, hit);
        if (hit) counts_[hit->Uuid()] += count;
    }
    // At least 1, so a destroyed texture, with a total of 0, does not lead to a division by zero.
    // 32,400 of 129,600 pixels give 0.25.
    const float totalPixels = static_cast<float>(std::max<std::size_t>(1, total));
    for (const auto& [uuid, count] : counts_) {
        entries_->push_back({uuid, std::clamp(static_cast<float>(count) / totalPixels, 0.0f, 1.0f)});
    }
    // The order of entries with equal shares is not fixed.
    std::sort(entries_->begin(), entries_->end(),
              [](const auto& a, const auto& b) { return a.ScreenFillPercentage > b.ScreenFillPercentage; });
    result = CameraTestResult(entries_);
    return !entries_->empty();
}

bool RenderBasedHitTester::CameraTestSync(const engine::Ref<render::Camera>& camera, CameraTestResult& result) {
    if (!StartCameraTest(camera)) {
        result = CameraTestResult::Empty();
        return false;
    }
    camera_->Render();
    return CountCameraPixels(result);
}

bool RenderBasedHitTester::CameraTestSync(CameraTestResult& result) {
    // Without a player camera, StartCameraTest refuses the null reference and the result is empty.
    return CameraTestSync(playerCamera_->camera(), result);
}

bool RenderBasedHitTester::CameraTestAsync(const engine::Ref<render::Camera>& camera,
                                           std::function<void(const CameraTestResult&)> callback) {
    if (isWorking_ || !camera) return false;
    isWorking_ = true;
    RenderLater([this, camera, callback = std::move(callback)] {
        isWorking_ = false;
        CameraTestResult result;
        // The camera is tested again now, as it may have gone since the request; the callback then
        // still comes, with an empty list.
        if (StartCameraTest(camera)) {
            camera_->Render();
            CountCameraPixels(result);
        }
        if (callback) callback(result);
    });
    return true;
}

bool RenderBasedHitTester::CameraTestAsync(std::function<void(const CameraTestResult&)> callback) {
    return CameraTestAsync(playerCamera_->camera(), std::move(callback));
}

}  // namespace korvan
