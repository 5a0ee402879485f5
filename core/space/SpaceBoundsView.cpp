/*
 * Binds a space's bounds and visibility flags to objects in the scene. The base takes the model
 * from the container, Start subscribes to it, and each new box then lays out six panels. Construct
 * has to run before Start, which dereferences the model.
 */
#include "core/space/SpaceBoundsView.h"

#include "core/space/SpaceModel.h"
#include "platform/engine/GameObject.h"
#include "platform/rx/Combining.h"

namespace korvan {

namespace {

void PlacePanel(const engine::Ref<engine::Transform>& panel, const Vector3& positionCm, float widthCm,
                float heightCm) {
    // Depth stays 1 because the panel is flat; width and height go on its own x and y axes.
    if (!panel) return;
    panel->SetLocalPosition(positionCm);
    panel->SetLocalScale(Vector3(widthCm, heightCm, 1.0f));
}

}  // namespace

void SpaceBoundsView::Construct(di::InjectContext& context) { model_ = context.Resolve<SpaceModel>(); }

void DefaultSpaceBoundsView::Start() {
    const auto& model = *Model();
    engine::Ref<engine::GameObject> self(&GetGameObject());
    engine::AddTo(rx::CombineLatest(model.IsActive(), model.IsPreview(),
                                    [](bool active, bool preview) { return active && preview; })
                      .Subscribe([self](const bool& shown) {
                          if (self) self->SetActive(shown);
                      }),
                  *this);
    engine::AddTo(model.Bounds().Subscribe([this](const Bounds& box) { UpdateBounds(box); }), *this);
}

void UISpaceBoundsView::UpdateBounds(const Bounds& box) {
    Bounds b = box;
    // With an offset of 50 and a box of x -1 to 1, y 0 to 2, o is 0.5 m: x becomes -1.5 to 1.5 and
    // the top 2.5. Extents grow on both sides of the centre, so the height goes through SetMinMax
    // instead, which keeps the bottom where it is.
    if (OffsetInCm != 0.0f) {
        const float o = OffsetInCm / mToCm;
        b.extents.x += o;
        b.extents.z += o;
        b.SetMinMax(b.Min(), b.Max() + Vector3(0.0f, o, 0.0f));
    }
    // The box is in metres and the canvas in centimetres, so everything is converted once, after
    // the offset.
    const Vector3 size = b.Size() * mToCm, center = b.center * mToCm, min = b.Min() * mToCm, max = b.Max() * mToCm;

    const Vector3 floor(center.x, 0.0f, center.z);
    PlacePanel(Floor, floor, size.x, size.z);
    PlacePanel(Ceiling, Vector3(floor.x, max.y, floor.z), size.x, size.z);
    const Vector3 left(min.x, center.y, center.z);
    // Side panels face along x, so their width is the box's z size; front and back use the x size.
    PlacePanel(Left, left, size.z, size.y);
    PlacePanel(Right, Vector3(max.x, left.y, left.z), size.z, size.y);
    const Vector3 front(center.x, center.y, min.z);
    PlacePanel(Front, front, size.x, size.y);
    PlacePanel(Back, Vector3(front.x, front.y, max.z), size.x, size.y);
}

}  // namespace korvan
