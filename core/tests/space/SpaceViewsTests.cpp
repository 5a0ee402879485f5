// A space's bounds, its profiler totals, and the views that follow its model: the content object,
// "[Spots]" and the bounds panels.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/data/ImageSpotResponse.h"
#include "core/space/SpaceBoundsController.h"
#include "core/space/SpaceBoundsView.h"
#include "core/space/SpaceModel.h"
#include "core/space/SpaceProfilerStatsController.h"
#include "core/space/SpaceView.h"
#include "core/spots/SpotCapabilities.h"
#include "core/spots/SpotModel.h"
#include "core/tests/space/TestSpots.h"
#include "platform/testing/TestRuntime.h"

using namespace korvan;

namespace {

// An image record whose flat box is `sizeCm` wide and high, centred on `position`.
std::shared_ptr<SpotResponse> Image(const Vector3& position, float sizeCm) {
    auto image = std::make_shared<ImageSpotResponse>();
    image->Uuid = Guid::NewGuid();
    image->Position = position;
    image->SetWidthInCm(sizeCm);
    image->HeightInCm = sizeCm;
    return image;
}

bool Near(const Vector3& a, const Vector3& b) { return glm::length(a - b) < 1e-4f; }

// Subscribes to its own command, so that executing it adds the two fixed counts. It adds to the
// totals instead of assigning them, because the spots of a space write into one shared stats
// object.
class ProfiledSpot final : public SpotModelOf<ProfiledSpot, ImageSpotResponse>, public IProfilableSpotModel {
public:
    ProfiledSpot(int renderers, int materials)
        : SpotModelOf(std::make_shared<engine::Ref<engine::GameObject>>(), std::make_shared<ImageSpotResponse>()) {
        // The counts are captured by value because the handler outlives the constructor whose
        // parameters they are.
        subscription_ = stats_.Subscribe([renderers, materials](const std::shared_ptr<SpotProfilerStats>& stats) {
            stats->Renderers += renderers;
            stats->Materials += materials;
        });
    }
    const rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>>& GetProfilerStats() const override { return stats_; }

private:
    rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>> stats_;
    DisposablePtr subscription_;
};

class SpaceViewsTest : public ::testing::Test {
protected:
    SpaceViewsTest() {
        // The model and the transform of "[Spots]" are bound before the container is initialized.
        // A test then calls Inject on the view it created, which connects that view to this model.
        space->Bind<SpaceModel>().FromInstance(model);
        space->Bind<engine::Ref<engine::Transform>>().FromInstance(
            std::make_shared<engine::Ref<engine::Transform>>(&spots->GetTransform()));
        space->Initialize();
    }
    ~SpaceViewsTest() override {
        // The pose test disposes the model itself, so this can be the second Dispose on the same
        // model.
        model->Dispose();
        space->Dispose();
    }

    // Members are constructed in this order and destroyed in reverse. The runtime comes first
    // because the initializers after it create game objects. The content must precede both its
    // child "[Spots]" and the model, which is built from a reference to it.
    korvan::testing::TestRuntime runtime;
    engine::Ref<engine::GameObject> content = engine::GameObject::Create("SpaceModel");
    engine::Ref<engine::GameObject> spots = engine::GameObject::Create("[Spots]", &content->GetTransform());
    std::shared_ptr<SpaceModel> model =
        std::make_shared<SpaceModel>(std::make_shared<engine::Ref<engine::GameObject>>(content));
    std::shared_ptr<di::DiContainer> space = di::DiContainer::Create();
};

}  // namespace

TEST(SpaceBounds, EncloseEverySpotRecordAndTheSpaceOrigin) {
    struct Case {
        std::vector<std::shared_ptr<SpotResponse>> spots;
        Vector3 min, max;
    };
    // A 100 cm image reaches 0.5 m to each side of its position and has no depth. At x = 2 it
    // spans 1.5 to 2.5, and the origin pulls the minimum x down to 0. Without spots only the
    // origin is left, a box of zero size. In the last case the null record is skipped; the 200 cm
    // image spans x -4 to -2 and y 0 to 3 together with the other image, which sets the maximum x
    // of 1 + 0.5 = 1.5 and the minimum z of -2.
    const std::vector<Case> cases = {
        {{Image(Vector3(2, 0, 0), 100)}, Vector3(0, -0.5f, 0), Vector3(2.5f, 0.5f, 0)},
        {{}, Vector3(0), Vector3(0)},
        {{Image(Vector3(-3, 2, 1), 200), nullptr, Image(Vector3(1, 1, -2), 100)}, Vector3(-4, 0, -2),
         Vector3(1.5f, 3, 1)},
    };
    for (const auto& c : cases) {
        SpaceResponse data(Guid::NewGuid());
        data.Spots = c.spots;
        const Bounds bounds = SpaceBoundsController::Compute(data);
        // The number of spots, 1, 0 or 3, tells the cases apart in a failure message.
        EXPECT_TRUE(Near(bounds.Min(), c.min)) << c.spots.size();
        EXPECT_TRUE(Near(bounds.Max(), c.max)) << c.spots.size();
    }
}

TEST_F(SpaceViewsTest, BoundsAreNotRecomputedInFinalViewUntilTheSpaceReturnsToPreview) {
    SpaceBoundsController controller(model);
    auto data = std::make_shared<SpaceResponse>(Guid::NewGuid());
    data->Spots = {Image(Vector3(2, 0, 0), 100)};
    model->Data().SetValue(data);
    EXPECT_TRUE(Near(model->Bounds().Value().Max(), Vector3(2.5f, 0.5f, 0)));

    model->IsPreview().SetValue(false);
    // Pushing into the record leaves the model's Data pointer as it was, so no new data is
    // announced. The added spot would move the right edge to 5 + 0.5 = 5.5, which makes a
    // recomputation visible.
    data->Spots.push_back(Image(Vector3(5, 0, 0), 100));  // the same record, changed in place
    // The value is false already, and writing it again must not cause a recomputation either.
    model->IsPreview().SetValue(false);
    EXPECT_TRUE(Near(model->Bounds().Value().Max(), Vector3(2.5f, 0.5f, 0)));
    // Returning to preview computes from the record as it is now, so the spot added in the
    // meantime counts.
    model->IsPreview().SetValue(true);
    EXPECT_TRUE(Near(model->Bounds().Value().Max(), Vector3(5.5f, 0.5f, 0)));

    // After Dispose both the preview toggle and a new record are ignored. The empty record would
    // give a box of zero size, so a maximum that stays at 5.5 shows that the controller no longer
    // follows the model.
    controller.Dispose();
    model->IsPreview().SetValue(false);
    model->IsPreview().SetValue(true);
    model->Data().SetValue(std::make_shared<SpaceResponse>(Guid::NewGuid()));
    EXPECT_TRUE(Near(model->Bounds().Value().Max(), Vector3(5.5f, 0.5f, 0)));
}

TEST_F(SpaceViewsTest, ProfilableSpotsAddTheirOwnCountsAndOtherSpotsOneRendererAndMaterialEach) {
    SpaceProfilerStatsController controller(model);
    auto calls = std::make_shared<korvan::testing::SpotCalls>();
    model->Spots().Add(std::make_shared<ProfiledSpot>(3, 2));
    // This spot does not implement IProfilableSpotModel, so it counts as one renderer and one
    // material. The totals are 3 + 1 = 4 renderers and 2 + 1 = 3 materials.
    model->Spots().Add(std::make_shared<korvan::testing::DrivenSpotModel<ImageSpotResponse>>(
        std::make_shared<engine::Ref<engine::GameObject>>(), std::make_shared<ImageSpotResponse>(), calls));
    auto stats = std::make_shared<SpotProfilerStats>();
    EXPECT_TRUE(model->GetProfilerStats().Execute(stats));
    EXPECT_EQ(stats->Renderers, 4);
    EXPECT_EQ(stats->Materials, 3);
    EXPECT_TRUE(model->GetProfilerStats().Execute(nullptr));  // nothing to add to
    stats->Reset();
    EXPECT_EQ(stats->Renderers + stats->Materials, 0);
}

TEST_F(SpaceViewsTest, HidingTheSpaceHidesItsSpotsAndBoundsWhileFinalViewHidesOnlyTheBounds) {
    auto view = content->AddComponent<DefaultSpaceView>();
    space->Inject(*view);
    auto boundsObject = engine::GameObject::Create("[Bounds]", &content->GetTransform());
    auto bounds = boundsObject->AddComponent<UISpaceBoundsView>();
    // Only Floor is set, so the bounds update at the end of the test also runs with the other five
    // panel references empty.
    bounds->Floor = &engine::GameObject::Create("floor", &boundsObject->GetTransform())->GetTransform();
    space->Inject(*bounds);
    runtime.Tick();

    struct Case {
        bool active, preview, spotsShown, boundsShown;
    };
    // The spots follow the active flag alone, while the bounds need both active and preview. The
    // last case repeats the first to show that both objects come back: the bounds view has to keep
    // listening while its own object is inactive.
    for (const Case c : {Case{true, true, true, true}, Case{false, true, false, false}, Case{true, false, true, false},
                         Case{false, false, false, false}, Case{true, true, true, true}}) {
        model->IsActive().SetValue(c.active);
        model->IsPreview().SetValue(c.preview);
        EXPECT_EQ(spots->ActiveSelf(), c.spotsShown) << c.active << c.preview;
        EXPECT_EQ(boundsObject->ActiveSelf(), c.boundsShown) << c.active << c.preview;
        // The content carries the space view and stays active throughout; hiding the space
        // switches its children instead.
        EXPECT_TRUE(content->ActiveSelf());
    }
    // The box is given as centre and size in metres. The panel is placed in centimetres, so the
    // centre at x = 1 puts the floor at x = 100.
    model->Bounds().SetValue(Bounds(Vector3(1, 0, 0), Vector3(2, 1, 1)));
    EXPECT_TRUE(Near(bounds->Floor->LocalPosition(), Vector3(100, 0, 0)));
}

TEST_F(SpaceViewsTest, TheContentTakesTheModelsPoseAndScaleAndEndsWithTheModel) {
    auto view = content->AddComponent<DefaultSpaceView>();
    space->Inject(*view);
    EXPECT_TRUE(Near(content->GetTransform().Forward(), Vector3Forward));  // the model's zero rotation
    model->Position().SetValue(Vector3(1, 2, 3));
    // A turn of 90 degrees about the y axis takes the forward direction to the right one, as
    // checked below.
    model->Rotation().SetValue(EulerToQuaternion(Vector3(0, 90, 0)));
    model->Scale().SetValue(2.0f);
    const auto& transform = content->GetTransform();
    EXPECT_TRUE(Near(transform.Position(), Vector3(1, 2, 3)));
    EXPECT_TRUE(Near(transform.Forward(), Vector3Right));
    EXPECT_TRUE(Near(transform.LocalScale(), Vector3(2)));

    // The local transform refers into the content, so it must not be used once the model's end has
    // taken the content with it.
    model->Dispose();
    runtime.Tick();
    EXPECT_FALSE(content);
}

TEST(UISpaceBoundsView, PanelsCoverTheFacesOfTheBoxWidenedByTheOffset) {
    korvan::testing::TestRuntime runtime;
    auto object = engine::GameObject::Create("bounds");
    auto view = object->AddComponent<UISpaceBoundsView>();
    // The order of this array is the order of the expected entries below; both are read with the
    // same index.
    engine::Ref<engine::Transform>* panels[] = {&view->Floor, &view->Ceiling, &view->Left,
                                                &view->Right, &view->Front,   &view->Back};
    for (auto* panel : panels) *panel = &engine::GameObject::Create("panel", &object->GetTransform())->GetTransform();

    struct Case {
        float offsetCm;
        Bounds box;
        // Per panel, in the order above: position and size in centimetres.
        std::vector<std::pair<Vector3, Vector3>> expected;
    };
    // In the first case the widths are 100 + 2 * 10 = 120 and the sides stand at 50 + 10 = 60 from
    // the centre. In height only the top is widened: the walls are 100 + 10 = 110 high and centred
    // at 5, so they run from -50 to 60, where the ceiling lies. The floor is expected at height 0
    // in both cases. In the second, without an offset, the left wall stands at 200 - 50 = 150 and
    // its width is the depth of the box, 300.
    const std::vector<Case> cases = {
        {10, Bounds(Vector3(0), Vector3(1)),
         {{{0, 0, 0}, {120, 120, 1}},
          {{0, 60, 0}, {120, 120, 1}},
          {{-60, 5, 0}, {120, 110, 1}},
          {{60, 5, 0}, {120, 110, 1}},
          {{0, 5, -60}, {120, 110, 1}},
          {{0, 5, 60}, {120, 110, 1}}}},
        {0, Bounds(Vector3(2, 1, 0), Vector3(1, 2, 3)),
         {{{200, 0, 0}, {100, 300, 1}},
          {{200, 200, 0}, {100, 300, 1}},
          {{150, 100, 0}, {300, 200, 1}},
          {{250, 100, 0}, {300, 200, 1}},
          {{200, 100, -150}, {100, 200, 1}},
          {{200, 100, 150}, {100, 200, 1}}}},
    };
    for (const auto& c : cases) {
        // The offset is read during UpdateBounds, so it has to be set first. The same view serves
        // both cases, which means that the second update must replace the first one's values
        // completely.
        view->OffsetInCm = c.offsetCm;
        view->UpdateBounds(c.box);
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(Near((*panels[i])->LocalPosition(), c.expected[i].first)) << c.offsetCm << " panel " << i;
            EXPECT_TRUE(Near((*panels[i])->LocalScale(), c.expected[i].second)) << c.offsetCm << " panel " << i;
        }
    }
}
