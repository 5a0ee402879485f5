// Taps reaching spots: the space's input model, the click controller of each spot and the action
// that its record's button makes, through to the host's handlers.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/actions/IsolateSpotController.h"
#include "core/data/ImageSpotResponse.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/input/ISpaceInputModel.h"
#include "core/spots/SpotCapabilities.h"
#include "core/spots/SpotInstaller.h"
#include "core/spots/SpotModel.h"
#include "platform/di/GameObjectContext.h"
#include "platform/engine/Template.h"
#include "core/tests/json/TestSerializers.h"
#include "sdk/tests/SpaceHarness.h"

using namespace korvan;
using namespace korvan::testing;

namespace {

// An image spot that can be clicked and counts its clicks.
class ClickableSpotModel final : public SpotModelOf<ClickableSpotModel, ImageSpotResponse>,
                                 public IClickableSpotModel {
public:
    using Interfaces = di::Interfaces<ISpotModel, IHitTestable, IClickableSpotModel>;
    using Inject = di::Inject<engine::Ref<engine::GameObject>, ImageSpotResponse>;
    // The object and the record go to the base class in the order that Inject names them; the two
    // lists have to match.
    ClickableSpotModel(std::shared_ptr<engine::Ref<engine::GameObject>> object,
                       std::shared_ptr<ImageSpotResponse> record)
        : SpotModelOf(std::move(object), std::move(record)) {
        // Counts at the command itself, so a click is seen whether or not the spot has an action.
        // The callback holds this, which is why the destructor disposes the subscription.
        counter_ = click_.Subscribe([this](rx::Unit) { ++clicks; });
    }
    ~ClickableSpotModel() override { counter_->Dispose(); }
    const rx::ReactiveCommand<>& Click() const override { return click_; }
    const rx::ReactiveProperty<bool>& HasClickAction() const override { return hasClickAction_; }
    int clicks = 0;

private:
    rx::ReactiveCommand<> click_;
    // Starts false and nothing in this class sets it. The link test expects true after the load,
    // so the value comes from outside the model.
    rx::ReactiveProperty<bool> hasClickAction_{false};
    DisposablePtr counter_;
};

class ClickableSpotInstaller final : public SpotInstaller<ClickableSpotInstaller, ClickableSpotModel, ImageSpotResponse> {
public:
    void InstallBindings() override {
        InstallSpotBindings();
        // Binds the record this spot was made from, which is the second thing the model's
        // constructor asks for.
        Container().Bind<ImageSpotResponse>().FromInstance(Record());
        // The model is bound under its interfaces and under its own type as one instance, so a
        // click that arrives through an interface raises the counter the tests read.
        Container().BindInterfacesAndSelfTo<ClickableSpotModel>().AsSingle();
    }
};

std::shared_ptr<SpotTemplates> ClickableTemplates() {
    auto templates = std::make_shared<SpotTemplates>();
    // The records in this fixture are all of type 0 and are built from this template, so only it
    // needs a context, an installer and a collection for the installer's HitTestables.
    templates->ImageSpotTemplate = engine::Template::Create("ClickableSpot", [](engine::GameObject& root) {
        root.AddComponent<di::GameObjectContext>();
        auto installer = root.AddComponent<ClickableSpotInstaller>();
        installer->HitTestables = root.AddComponent<HitTestablesCollection>();
    });
    // Bare objects are enough here and for the next template, as no record in these tests uses
    // them.
    templates->UnknownSpotTemplate = engine::Template::Create("Unknown", [](engine::GameObject&) {});
    templates->BlocksSpotTemplate = engine::Template::Create("Code", [](engine::GameObject&) {});
    return templates;
}

// Keeps the urls in call order and opens nothing, so a test can check both the text and the number
// of calls.
class RecordingOpenUrlHandler final : public IOpenUrlActionHandler {
public:
    void HandleOpenUrlAction(const std::string& url) override { urls.push_back(url); }
    std::vector<std::string> urls;
};

// These three ids are written into the JSON as text and parsed again by the helpers below, so they
// have to remain valid guids.
constexpr const char* kLink = "1b4c0000-0000-4000-8000-000000000001";
constexpr const char* kPlain = "1b4c0000-0000-4000-8000-000000000002";
constexpr const char* kToggle = "1b4c0000-0000-4000-8000-000000000003";

class SpotClickTest : public ::testing::Test {
protected:
    // The space is read from JSON so that the button fields pass through the real deserialiser.
    // The link spot has a url without a scheme, the plain spot has no button, and the toggle
    // spot's button names the plain spot as one to turn off.
    SpotClickTest() : harness(ClickableTemplates()) {
        auto data = std::make_shared<SpaceResponse>(CoreSerializer().Deserialize<SpaceResponse>(
            std::string(R"({"id":"1b4c0000-0000-4000-8000-0000000000ff","name":"clicks","spotData":[)") +
            R"({"type":0,"guid":")" + kLink + R"(","autoShow":true,"buttonUrl":"korvan.test/page?a=1"},)" +
            R"({"type":0,"guid":")" + kPlain + R"(","autoShow":true},)" + R"({"type":0,"guid":")" + kToggle +
            R"(","autoShow":true,"buttonSpotsOff":[")" + kPlain + R"("]}]})"));
        space = KorvanSDK::LoadSpace(data);
        harness.Tick();
        model = space->GetSpaceModel();
        // Taken from the container of this space's content, so taps sent through it reach this
        // space's spots.
        input = SpaceHarness::ContainerOf(model->SceneObject())->Resolve<ISpaceInputModel>();
        KorvanSDK::SetOpenUrlActionHandler(handler);
    }
    // The handler slot belongs to the SDK and outlives the fixture; without this the next test
    // would start with this test's recorder in it.
    ~SpotClickTest() override { KorvanSDK::SetOpenUrlActionHandler(nullptr); }

    // Gives null for an id that isn't in the space or a spot of another class. The tests
    // dereference the result unchecked, so pass only the three ids above.
    std::shared_ptr<ClickableSpotModel> SpotOf(const char* uuid) {
        for (const auto& spot : model->Spots())
            if (spot->Uuid() == Guid::Parse(uuid)) return std::dynamic_pointer_cast<ClickableSpotModel>(spot);
        return nullptr;
    }
    // Enters at the input model with the spot's id already known, so no hit test against the scene
    // is involved.
    void Tap(const char* uuid) {
        input->Clicked().Execute(std::make_shared<ClickedEventArgs>(nullptr, Guid::Parse(uuid), Vector3(0)));
    }
    bool Clickable(const char* uuid) {
        // The answer comes back in the argument object: whoever handles the query fills it in
        // while Execute runs, and it is read right after.
        auto query = std::make_shared<IsSpotClickableQueryArgs>(Guid::Parse(uuid));
        input->IsSpotClickable().Execute(query);
        return query->IsClickable();
    }

    SpaceHarness harness;
    engine::Ref<KorvanSpace> space;
    std::shared_ptr<SpaceModel> model;
    std::shared_ptr<ISpaceInputModel> input;
    std::shared_ptr<RecordingOpenUrlHandler> handler = std::make_shared<RecordingOpenUrlHandler>();
};

TEST_F(SpotClickTest, ATapOnALinkSpotOpensItsCompletedUrlOnly) {
    ASSERT_EQ(3, model->Spots().Count());
    Tap(kLink);
    // The record says "korvan.test/page?a=1"; the scheme is put in front and the query is kept.
    // Comparing the whole vector also proves that the url was opened once.
    EXPECT_EQ(std::vector<std::string>{"https://korvan.test/page?a=1"}, handler->urls);
    EXPECT_EQ(1, SpotOf(kLink)->clicks);
    EXPECT_EQ(0, SpotOf(kPlain)->clicks);
    EXPECT_TRUE(SpotOf(kLink)->HasClickAction().Value());
}

TEST_F(SpotClickTest, ASpotWithoutAnActionIsNotClickableButStillGetsItsClick) {
    EXPECT_TRUE(Clickable(kLink));
    EXPECT_FALSE(Clickable(kPlain));
    Tap(kPlain);
    // Being clickable only reports whether there is an action. It doesn't hold back the click,
    // which still reaches the model.
    EXPECT_EQ(1, SpotOf(kPlain)->clicks);
    EXPECT_TRUE(handler->urls.empty());
}

TEST_F(SpotClickTest, AToggleButtonHidesItsSpotsAndInputCanBeHeldBack) {
    Tap(kToggle);
    EXPECT_FALSE(SpotOf(kPlain)->IsActiveSelf().Value());
    // With input off, the plain spot is shown again by hand before the second tap. Had it stayed
    // hidden, a tap that was held back would look the same as one that hid it again.
    input->IsInputAllowed().SetValue(false);
    SpotOf(kPlain)->SetActive().Execute(true);
    Tap(kToggle);
    EXPECT_TRUE(SpotOf(kPlain)->IsActiveSelf().Value());
}

TEST_F(SpotClickTest, EachSpaceHasItsOwnIsolateController) {
    auto isolate = SpaceHarness::ContainerOf(model->SceneObject())->Resolve<IsolateSpotController>();
    isolate->IsolateSpot(Guid::Parse(kLink));
    // Isolating one spot mutes the others, and a muted spot no longer counts as active. Lifting
    // the isolation brings it back without a SetActive command.
    EXPECT_TRUE(SpotOf(kPlain)->IsMuted().Value());
    EXPECT_FALSE(SpotOf(kPlain)->IsActive().Value());
    isolate->UnisolateSpot(Guid::Parse(kLink));
    EXPECT_TRUE(SpotOf(kPlain)->IsActive().Value());
}

}  // namespace
