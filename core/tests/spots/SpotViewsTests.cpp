// The shared pieces of spot templates: the view, the renderer list, the profiler counts, the
// colouring of loaded content for hit testing, and turning towards the player camera.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/data/ImageSpotResponse.h"
#include "core/hit-testing/HitTestingInstaller.h"
#include "core/hit-testing/HitTestablesColorizer.h"
#include "core/player/PlayerCamera.h"
#include "core/spots/FacePlayerCamera.h"
#include "core/spots/IMaterialsSpotModel.h"
#include "core/spots/SpotCapabilities.h"
#include "core/spots/SpotInstaller.h"
#include "core/spots/SpotMaterialStateController.h"
#include "core/spots/SpotModel.h"
#include "core/spots/SpotView.h"
#include "platform/di/GameObjectContext.h"
#include "platform/render/tests/Support.h"
#include "platform/testing/TestRuntime.h"

using namespace korvan;

namespace {

// A spot type with a preview and a content container whose content the test builds.
class ViewSpotModel final : public SpotModelOf<ViewSpotModel, ImageSpotResponse>,
                            public IMaterialsSpotModel,
                            public IProfilableSpotModel {
public:
    using Interfaces = di::Interfaces<ISpotModel, IHitTestable, IMaterialsSpotModel, IProfilableSpotModel>;
    using SpotModelOf::Inject;
    ViewSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> object, std::shared_ptr<ImageSpotResponse> record)
        : SpotModelOf(std::move(object), std::move(record)) {}
    const rx::ReactiveCommand<CommandParams>& MaterialUpdate() const override { return materialUpdate_; }
    const rx::ReactiveCommand<std::shared_ptr<ISpotMaterialState::MaterialStates>>& MaterialSet() const override {
        return materialSet_;
    }
    const rx::ReactiveProperty<SpotRendererList>& Renderers() const override { return renderers_; }
    const rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>>& GetProfilerStats() const override { return stats_; }

private:
    rx::ReactiveCommand<CommandParams> materialUpdate_;
    rx::ReactiveCommand<std::shared_ptr<ISpotMaterialState::MaterialStates>> materialSet_;
    // Starts as null, so "never loaded" can be told apart from a loaded spot whose content has no
    // renderers.
    rx::ReactiveProperty<SpotRendererList> renderers_{nullptr};
    rx::ReactiveCommand<std::shared_ptr<SpotProfilerStats>> stats_;
};

// Counts the calls of the initialization hook, to show that it runs once.
class ViewSpotView final : public DefaultSpotView<ViewSpotModel, ImageSpotResponse> {
public:
    int initialized = 0;

protected:
    void Initialize() override { ++initialized; }
};

class ViewSpotInstaller final : public SpotInstaller<ViewSpotInstaller, ViewSpotModel, ImageSpotResponse> {
public:
    // Assigned by the template after the component is added and read in InstallBindings, so it has
    // to be set before the container is built.
    engine::Ref<engine::Transform> Content;
    void InstallBindings() override {
        InstallSpotBindings();
        // Binds the record under its concrete type, which is the type the model's constructor asks
        // for.
        Container().Bind<ImageSpotResponse>().FromInstance(Record());
        BindContentContainer(Content);
        Container().BindInterfacesAndSelfTo<ViewSpotModel>().AsSingle();
        BindRuntimeHitTestablesColorizer();
        BindRuntimeProfilerStatsController();
        // NonLazy has the controller built with the container. Nothing in these tests resolves it,
        // so without this the material changes would be neither recorded nor applied again.
        Container().BindInterfacesAndSelfTo<SpotMaterialStateController>().AsSingle().NonLazy();
        BindSpotRenderersController();
    }
};

// Builds the smallest object the installer accepts: a context, hit testables, and a view with
// separate preview and content containers.
std::shared_ptr<engine::Template> ViewSpotTemplate() {
    return engine::Template::Create("ViewSpot", [](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<ViewSpotInstaller>();
        auto collection = root.AddComponent<HitTestablesCollection>();
        collection->RequiresRuntimeUpdate = false;
        installer->HitTestables = collection;
        auto view = root.AddComponent<ViewSpotView>();
        view->PreviewContainer = engine::GameObject::Create("Preview", &root.GetTransform());
        view->ContentContainer = engine::GameObject::Create("Content", &root.GetTransform());
        // The installer and the view must refer to the same object; otherwise renderers would be
        // searched for in one place while the view shows another.
        installer->Content = &view->ContentContainer->GetTransform();
    });
}

class SpotViewsTest : public ::testing::Test {
protected:
    SpotViewsTest() { project->Initialize(); }
    ~SpotViewsTest() override { project->Dispose(); }

    // Without a record, one with a new uuid is made, so several spots in one test never share an
    // identity.
    std::shared_ptr<ViewSpotModel> Create(std::shared_ptr<ImageSpotResponse> record = nullptr) {
        if (!record) {
            record = std::make_shared<ImageSpotResponse>();
            record->Uuid = Guid::NewGuid();
        }
        return std::dynamic_pointer_cast<ViewSpotModel>(
            di::CreateFromTemplate<ISpotModel>(*project, *ViewSpotTemplate(), nullptr, record));
    }
    // Each spot has a container of its own on its object. Services that exist once per spot must
    // be resolved here, not from `project`.
    static std::shared_ptr<di::DiContainer> ContainerOf(const ViewSpotModel& spot) {
        return spot.SceneObject()->GetComponent<di::GameObjectContext>()->Container();
    }
    static engine::Ref<ViewSpotView> ViewOf(const ViewSpotModel& spot) {
        return spot.SceneObject()->GetComponent<ViewSpotView>();
    }
    static engine::Transform& ContentOf(const ViewSpotModel& spot) { return ViewOf(spot)->ContentContainer->GetTransform(); }
    // A box under `parent` drawn with `material`.
    static engine::Ref<render::MeshRenderer> AddBox(engine::Transform& parent, std::shared_ptr<render::Material> material) {
        auto renderer = render::tests::AddShape(render::tests::BoxMesh(), std::move(material), Vector3(0));
        renderer->GetTransform().SetParent(&parent, false);
        return renderer;
    }
    static std::shared_ptr<render::Material> Unlit() {
        return render::tests::MakeMaterial(render::BuiltinShaders::UnlitColor);
    }
    // Takes the place of a content loader: setting LoadState is what makes the view, the renderer
    // list and the colouring react.
    static void Loaded(ViewSpotModel& spot, bool loaded = true) {
        spot.LoadState().SetValue(loaded ? LoadStates::Loaded : LoadStates::None);
    }
    // Uses new stats each time, so the result is this spot's contribution alone. The member
    // pointer chooses which count is returned.
    static int Added(ViewSpotModel& spot, int SpotProfilerStats::*counter) {
        auto stats = std::make_shared<SpotProfilerStats>();
        spot.GetProfilerStats().Execute(stats);
        return (*stats).*counter;
    }

    korvan::testing::TestRuntime runtime;
    std::shared_ptr<di::DiContainer> project = di::DiContainer::Create();
};

}  // namespace

TEST_F(SpotViewsTest, TheViewPlacesTheSpotAndShowsItsPreviewOrItsLoadedContent) {
    auto record = std::make_shared<ImageSpotResponse>();
    record->Uuid = Guid::NewGuid();
    record->Position = Vector3(1, 2, 3);
    record->Rotation = Vector3(0, 90, 0);
    record->Scale = Vector3(2, 2, 2);
    auto spot = Create(record);
    auto view = ViewOf(*spot);
    // The placement is already applied when creation returns, before any frame has run or the spot
    // has been shown.
    EXPECT_TRUE(Approximately(view->GetTransform().LocalPosition(), Vector3(1, 2, 3)));
    EXPECT_TRUE(Approximately(view->GetTransform().LocalRotation(), EulerToQuaternion(Vector3(0, 90, 0))));
    EXPECT_TRUE(Approximately(view->GetTransform().LocalScale(), Vector3(2, 2, 2)));
    spot->SetActive().Execute(true);
    // The spot starts hidden, so initialization is checked only after it has been activated and a
    // frame has passed.
    runtime.Tick();
    EXPECT_EQ(view->initialized, 1);

    struct Case {
        bool preview, loaded, previewShown, contentShown;
    };
    // The preview takes precedence over loaded content: with both true only the preview shows.
    // With neither, both containers are hidden. The cases run on one spot, so each also tests the
    // change from the one before.
    for (const Case c : {Case{true, false, true, false}, Case{true, true, true, false}, Case{false, true, false, true},
                         Case{false, false, false, false}}) {
        spot->IsPreview().SetValue(c.preview);
        Loaded(*spot, c.loaded);
        EXPECT_EQ(view->PreviewContainer->ActiveSelf(), c.previewShown) << c.preview << c.loaded;
        EXPECT_EQ(view->ContentContainer->ActiveSelf(), c.contentShown) << c.preview << c.loaded;
    }
}

TEST_F(SpotViewsTest, MutingHidesTheViewAtOnceAndUnmutingRestoresWhatSelfAndOverruleSay) {
    auto spot = Create();
    runtime.Tick();
    // No frame runs after this point, so each expectation below shows that the object is switched
    // during the call that changed the value.
    const auto& object = *spot->SceneObject();
    EXPECT_FALSE(object.ActiveSelf());  // IsActiveSelf starts false
    spot->SetActive().Execute(true);
    EXPECT_TRUE(object.ActiveSelf());
    spot->IsMuted().SetValue(true);
    EXPECT_FALSE(object.ActiveSelf());
    EXPECT_FALSE(spot->IsActive().Value());
    spot->IsMuted().SetValue(false);
    EXPECT_TRUE(object.ActiveSelf());

    spot->IsActiveSelfOverruled().SetValue(false);
    EXPECT_FALSE(object.ActiveSelf());
    // Unmuting must work the visibility out again from the other values. Simply showing the object
    // would ignore the overrule.
    spot->IsMuted().SetValue(true);
    spot->IsMuted().SetValue(false);
    EXPECT_FALSE(object.ActiveSelf());  // still overruled
    // The opposite conflict: self is false but the overrule is true, so the object shows. Once the
    // overrule is cleared, self decides and hides it.
    spot->SetActive().Execute(false);
    spot->IsActiveSelfOverruled().SetValue(true);
    EXPECT_TRUE(object.ActiveSelf());
    spot->IsActiveSelfOverruled().SetValue(std::nullopt);
    EXPECT_FALSE(object.ActiveSelf());
}

TEST_F(SpotViewsTest, EveryLoadAndRefreshPublishesANewListOfTheContentsRenderersAndReappliesMaterialChanges) {
    auto spot = Create();
    runtime.Tick();
    EXPECT_EQ(spot->Renderers().Value(), nullptr);
    auto& content = ContentOf(*spot);
    auto first = AddBox(content, Unlit());
    // Nested below the first box and inactive, to show that the list covers all depths and
    // includes inactive objects.
    auto hidden = AddBox(first->GetTransform(), Unlit());
    hidden->GetGameObject().SetActive(false);
    std::vector<SpotRendererList> lists;
    // The property holds null until the first load, and that value is skipped so that `lists`
    // contains published lists only.
    auto subscription = spot->Renderers().Subscribe([&](const SpotRendererList& list) {
        if (list) lists.push_back(list);
    });
    std::vector<std::size_t> applied;  // the recorded changes each application carried
    auto applying = spot->MaterialSet().Subscribe(
        [&](const std::shared_ptr<ISpotMaterialState::MaterialStates>& states) { applied.push_back(states->States ? states->States->size() : 0); });

    Loaded(*spot);  // the content container is inactive: still listed
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(*lists[0], (std::vector<engine::Ref<render::Renderer>>{first, hidden}));
    MaterialCommandParams change;
    change.Color = Color::White();
    spot->MaterialUpdate().Execute(change);

    // Going back to None publishes nothing: after the second load there are two lists, not three.
    Loaded(*spot, false);
    auto second = AddBox(content, Unlit());
    Loaded(*spot);
    ASSERT_EQ(lists.size(), 2u);
    // The order follows the hierarchy, a parent before its children and then the next sibling,
    // which puts the nested box ahead of the second one.
    EXPECT_EQ(*lists[1], (std::vector<engine::Ref<render::Renderer>>{first, hidden, second}));

    // Destroyed immediately so the renderer is gone before the refresh in the same frame.
    // LoadState does not change here, so the refresh has to be called explicitly.
    engine::Object::DestroyImmediate(engine::Ref<engine::Object>(&hidden->GetGameObject()));
    ContainerOf(*spot)->Resolve<SpotRenderersController>()->RefreshRenderers();
    ASSERT_EQ(lists.size(), 3u);
    EXPECT_EQ(*lists[2], (std::vector<engine::Ref<render::Renderer>>{first, second}));
    // The first list came before any change was recorded, hence 0. The colour change was recorded
    // after it, so the second load and the refresh carry one each. Recording the change did not
    // itself trigger an application.
    EXPECT_EQ(applied, (std::vector<std::size_t>{0, 1, 1}));  // the recorded change, again on every new list
    // The callbacks refer to local vectors, which go out of scope before the fixture disposes the
    // spot, so both subscriptions end here.
    subscription->Dispose();
    applying->Dispose();
}

TEST_F(SpotViewsTest, ProfilerCountsAreTakenAgainOnlyWhenTheContentsDirectChildrenChange) {
    auto a = Create(), b = Create();
    EXPECT_EQ(Added(*a, &SpotProfilerStats::Renderers), 0);  // no content yet

    const auto shared = Unlit();
    auto box = AddBox(ContentOf(*a), shared);
    AddBox(ContentOf(*a), shared);
    // The first box now has two materials, one of them also used by the second box, so the count
    // of distinct materials differs from the count of slots.
    box->SetSharedMaterials({shared, Unlit()});
    AddBox(ContentOf(*b), Unlit());
    // Both spots add to the same stats object. Renderers are 2 + 1 = 3. The materials are the
    // shared one, the box's second one and the other spot's own, also 3.
    auto stats = std::make_shared<SpotProfilerStats>();
    a->GetProfilerStats().Execute(stats);
    b->GetProfilerStats().Execute(stats);
    EXPECT_EQ(stats->Renderers, 3);
    EXPECT_EQ(stats->Materials, 3);  // the shared one once

    // There are three renderers now, but the content still has two direct children, so the earlier
    // count of 2 is reported.
    AddBox(box->GetTransform(), Unlit());  // below a child: the count stays
    EXPECT_EQ(Added(*a, &SpotProfilerStats::Renderers), 2);
    // A third direct child causes a full recount, which also finds the nested box: 4 renderers.
    // Their materials are the shared one, the first box's second one and the nested one's.
    AddBox(ContentOf(*a), shared);
    EXPECT_EQ(Added(*a, &SpotProfilerStats::Renderers), 4);
    EXPECT_EQ(Added(*a, &SpotProfilerStats::Materials), 3);
    a->GetProfilerStats().Execute(nullptr);  // ignored
}

TEST_F(SpotViewsTest, LoadedContentTakesTheSpotsHitTestColour) {
    // Hit testing has to be bound before the container is initialized, so the fixture's container
    // is replaced. The destructor disposes the new one.
    project->Dispose();
    project = di::DiContainer::Create();
    project->BindInterfacesAndSelfTo<PlayerCameraManager>().AsSingle();
    project->Install<HitTestingInstaller>(RenderBasedHitTestingSettings::Default());
    project->ResolveRoots();
    project->Initialize();
    auto spot = Create();
    // The spot has its colour from creation on; loading only passes it to the renderers.
    const auto color = ContainerOf(*spot)->Resolve<HitTestablesColorizer>()->HitTestColor();
    ASSERT_TRUE(color);
    auto box = AddBox(ContentOf(*spot), Unlit());

    render::MaterialPropertyBlock block;
    box->GetPropertyBlock(block);
    // A box added before loading carries no colour yet, which shows that the load applies it and
    // not the adding.
    EXPECT_FALSE(block.HasProperty(render::ShaderProperties::HitTestColor()));
    Loaded(*spot);
    box->GetPropertyBlock(block);
    // Compared as 8-bit channels, because the block holds a floating-point colour.
    EXPECT_EQ(ToColor32(block.GetColor(render::ShaderProperties::HitTestColor())), *color);
}

namespace {

bool Near(const Vector3& a, const Vector3& b) { return glm::length(a - b) < 1e-4f; }

// A camera of which only the position matters here: there is no render camera, and both clip
// planes are zero.
class FixedCamera final : public IPlayerCamera {
public:
    FixedCamera() : object(engine::GameObject::Create("camera")) {}
    engine::Ref<engine::GameObject> gameObject() const override { return object; }
    engine::Ref<engine::Transform> transform() const override { return &object->GetTransform(); }
    engine::Ref<render::Camera> camera() const override { return nullptr; }
    float nearClipPlane() const override { return 0.0f; }
    float farClipPlane() const override { return 0.0f; }
    engine::Ref<engine::GameObject> object;
};

}  // namespace

TEST_F(SpotViewsTest, FacingTheCameraOnTheParentsUpAxisKeepsTheObjectUprightAtAnyCameraHeight) {
    auto camera = std::make_shared<FixedCamera>();
    // The camera must be bound before the component is injected, so this test also replaces the
    // fixture's container.
    project->Dispose();
    project = di::DiContainer::Create();
    project->Bind<IPlayerCamera>().FromInstance(camera);
    project->Initialize();
    auto parent = engine::GameObject::Create("parent");
    // Tilting the parent makes its up axis differ from the world's, so turning about the world's Y
    // axis would fail the test.
    parent->GetTransform().SetRotation(EulerToQuaternion(Vector3(30, 0, 0)));
    auto object = engine::GameObject::Create("facing", &parent->GetTransform());
    // The object sits at the origin, so the camera's position is also the vector from the object
    // to the camera.
    object->GetTransform().SetLocalPosition(Vector3(0, 0, 0));
    auto face = object->AddComponent<FacePlayerCamera>();
    // A component added directly is not injected by the container. This gives it the camera before
    // the first frame uses it.
    project->Inject(*face);
    const Vector3 up = parent->GetTransform().Up();

    face->YAxisOnly = true;
    for (const Vector3 at : {Vector3(0, 10, 5), Vector3(0, -4, 5), Vector3(3, 0.5f, -2)}) {
        camera->object->GetTransform().SetPosition(at);
        runtime.Tick();
        // Removes the part of the vector along the parent's up axis, leaving the direction within
        // the plane the object may turn in. The camera's height along that axis therefore has no
        // influence.
        const Vector3 foot = at - up * glm::dot(at, up);
        EXPECT_TRUE(Near(object->GetTransform().Up(), up)) << at.y;
        // In this mode the forward axis points away from the camera.
        EXPECT_TRUE(Near(object->GetTransform().Forward(), -glm::normalize(foot))) << at.y;
    }

    face->YAxisOnly = false;
    camera->object->GetTransform().SetPosition(Vector3(0, 3, 4));
    runtime.Tick();
    // Free turning follows the whole vector: (0, 3, 4) has length 5, giving (0, 0.6, 0.8). Forward
    // points at the camera here, the reverse of the upright mode.
    EXPECT_TRUE(Near(object->GetTransform().Forward(), Vector3(0, 0.6f, 0.8f)));
}
