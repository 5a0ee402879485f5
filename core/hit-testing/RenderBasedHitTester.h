#pragma once
// Hit testing by rendering: a hidden camera draws every hit-testable in its identifying colour
// with the replacement shader, and the pixels are read back. A ray test renders one pixel along
// the ray through an orthographic view 0.001 high, so only what lies on the ray is drawn; alpha
// carries the fraction of the far-clip distance. A camera test renders the view of a camera at
// reduced size and counts the pixels of each colour. One per application; main thread only.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/hit-testing/HitTestColors.h"
#include "core/hit-testing/IHitTester.h"
#include "core/hit-testing/RenderBasedHitTestingSettings.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/rx/Disposable.h"

namespace korvan {

class IPlayerCamera;

class RenderBasedHitTester final : public IHitTester, public IDisposable {
public:
    using Interfaces = di::Interfaces<IHitTester, IDisposable>;
    using Inject = di::Inject<RenderBasedHitTestingSettings, IPlayerCamera, IHitTestColorMap>;
    RenderBasedHitTester(std::shared_ptr<RenderBasedHitTestingSettings> settings,
                         std::shared_ptr<IPlayerCamera> playerCamera, std::shared_ptr<IHitTestColorMap> map);
    ~RenderBasedHitTester() override;

    bool IsWorking() const override { return isWorking_; }

    bool HitTestSync(const Vector2& screenPosition, HitTestResult& result, float maxDistance) override;
    bool HitTestSync(const Vector3& origin, const Vector3& direction, HitTestResult& result, int layerMask,
                     float maxDistance) override;
    bool HitTestSync(const Ray& ray, HitTestResult& result, int layerMask, float maxDistance) override;
    bool HitTestAsync(const Vector2& screenPosition, std::function<void(const HitTestResult&)> callback,
                      float maxDistance) override;
    bool HitTestAsync(const Vector3& origin, const Vector3& direction,
                      std::function<void(const HitTestResult&)> callback, int layerMask, float maxDistance) override;
    bool HitTestAsync(const Ray& ray, std::function<void(const HitTestResult&)> callback, int layerMask,
                      float maxDistance) override;

    bool CameraTestSync(const engine::Ref<render::Camera>& camera, CameraTestResult& result) override;
    bool CameraTestSync(CameraTestResult& result) override;
    bool CameraTestAsync(const engine::Ref<render::Camera>& camera,
                         std::function<void(const CameraTestResult&)> callback) override;
    bool CameraTestAsync(std::function<void(const CameraTestResult&)> callback) override;

    void Dispose() override;

    // The hidden camera, for tests and tools.
    const engine::Ref<render::Camera>& RenderCamera() const { return camera_; }

private:
    struct RayQuery {
        Ray ray;
        int layerMask = 0;
        float distance = 0;
    };

    RayQuery ScreenRay(const Vector2& screenPosition, float maxDistance) const;
    void Prepare(const render::Camera* source, const std::shared_ptr<render::RenderTexture>& target);
    void PlaceForRay(const RayQuery& query);
    Color32 ReadRayPixel();
    HitTestResult ResultFrom(Color32 color, const RayQuery& query) const;
    bool StartCameraTest(const engine::Ref<render::Camera>& source);
    bool CountCameraPixels(CameraTestResult& result);
    // Runs `work` once, in the render step of a later frame.
    void RenderLater(std::function<void()> work);

    std::shared_ptr<RenderBasedHitTestingSettings> settings_;
    std::shared_ptr<IPlayerCamera> playerCamera_;
    std::shared_ptr<IHitTestColorMap> map_;
    engine::Ref<engine::GameObject> object_;
    engine::Ref<render::Camera> camera_;
    std::shared_ptr<render::RenderTexture> rayTexture_;
    std::shared_ptr<render::Texture2D> rayReadback_;
    std::shared_ptr<render::RenderTexture> cameraTexture_;
    bool isWorking_ = false;
    // The (source camera, target) pair the render camera was last prepared for.
    const void* preparedSource_ = nullptr;
    const void* preparedTarget_ = nullptr;
    std::unordered_map<Guid, int> counts_;
    // The colours of the last camera test (packed r, g, b) with their pixel counts, in order of
    // first sight, and each colour's place in that list.
    std::vector<std::pair<std::uint32_t, int>> colorCounts_;
    std::unordered_map<std::uint32_t, std::size_t> colorSlots_;
    std::shared_ptr<std::vector<CameraTestResult::HitTestable>> entries_;
    DisposablePtr pendingRender_;
    std::shared_ptr<bool> alive_;
};

}  // namespace korvan
