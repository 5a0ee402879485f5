// The code and Unknown spot types, and a whole space record of them loaded through the SDK.

#include <fstream>
#include <map>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/testing/SourceDir.h"
#include "core/json/CoreJsonConverters.h"
#include "core/json/IJsonSerializer.h"
#include "core/json/JsonDotNetSerializer.h"
#include "sdk/tests/SpaceHarness.h"
#include "sdk/BuiltInSpotTemplates.h"
#include "spots/code/BlocksCodeSpotModel.h"
#include "spots/code/BlocksSpotState.h"
#include "spots/unknown/UnknownSpot.h"

using namespace korvan;
using namespace korvan::testing;
using ::testing::HasSubstr;
using ::testing::SizeIs;

namespace {

// The path starts from the source folder, so the working directory does not matter. The serializer
// is built once and shared, while each call returns a freshly read record, so a test may change
// its own without affecting another.
std::shared_ptr<SpaceResponse> ReadSpace(const std::string& file) {
    std::ifstream in(korvan::testing::SourceDir() + "/testdata/spaces/" + file);
    std::stringstream text;
    text << in.rdbuf();
    static const JsonDotNetSerializer serializer(CoreJsonConverters());
    return std::make_shared<SpaceResponse>(serializer.Deserialize<SpaceResponse>(text.str()));
}

class CodeAndUnknownSpotsTest : public ::testing::Test {
protected:
    SpaceHarness harness{BuiltInSpotTemplates()};
};

}  // namespace

TEST_F(CodeAndUnknownSpotsTest, ASpaceOfCodeUnknownAndNotYetBuiltSpotsLoads) {
    auto data = ReadSpace("code-and-unknown.json");
    ASSERT_THAT(data->Spots, SizeIs(6));  // the disabled spot is gone after reading
    auto space = KorvanSDK::LoadSpace(data);
    auto model = space->GetSpaceModel();

    // A type this build does not know is an Unknown spot like one without a type.
    ASSERT_EQ(model->Spots().Count(), 6);
    // Types without a template of their own are not treated as errors: they fall back to the
    // Unknown template, and the error list stays empty.
    EXPECT_THAT(harness.errors, SizeIs(0));

    std::map<std::string, int> types;
    auto spaceContainer = SpaceHarness::ContainerOf(model->SceneObject());
    // Gathers the container of each spot by address. Two spots sharing a container would collapse
    // into one entry, so six entries prove that each spot has its own.
    std::set<di::DiContainer*> containers;
    for (const auto& spot : model->Spots()) {
        // The scene object's name tells which template the spot was made from; a name not seen
        // before starts at zero.
        ++types[spot->SceneObject()->Name()];
        auto container = SpaceHarness::ContainerOf(spot->SceneObject());
        ASSERT_NE(container, nullptr);
        // Each spot's container hangs directly under the space's container, without another level
        // between them.
        EXPECT_EQ(container->Parent(), spaceContainer.get());
        containers.insert(container.get());
    }
    EXPECT_EQ(containers.size(), 6u);
    EXPECT_EQ(types["ImageSpot"], 1);
    EXPECT_EQ(types["BlocksSpot"], 2);
    EXPECT_EQ(types["UnknownSpot"], 3);  // the type 99 and 23 spots and the one without a type

    EXPECT_TRUE(space->Load());
    harness.Tick(2);
    EXPECT_EQ(model->LoadState().Value(), LoadStates::Loaded);
    // The fallback spots must reach Loaded like the others, since one spot left behind or holding
    // an error would show in the state or errors of the whole space.
    for (const auto& spot : model->Spots()) {
        EXPECT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
        EXPECT_FLOAT_EQ(spot->LoadProgress().Value(), 1.0f);
        EXPECT_EQ(spot->LoadError().Value(), nullptr);
    }
    EXPECT_EQ(model->LoadErrors().Value(), nullptr);
}

TEST_F(CodeAndUnknownSpotsTest, ACodeSpotIsFoundAsACodeSpotAndFollowsTheSpacesPause) {
    auto space = KorvanSDK::LoadSpace(ReadSpace("code-and-unknown.json"));
    auto model = space->GetSpaceModel();
    // Depends on the data file listing a code spot first.
    auto code = model->Spots()[0];
    auto container = SpaceHarness::ContainerOf(code->SceneObject());
    auto asCode = container->Resolve<BlocksCodeSpotModel>();
    // Resolving by the concrete class must give the same object that the space lists, not a second
    // model made on request.
    EXPECT_EQ(std::static_pointer_cast<ISpotModel>(asCode), code);
    // The concrete pointer is cast to the interface before comparing, because an object with
    // several bases can have a different address for each of them. Equal addresses then mean one
    // shared instance.
    EXPECT_EQ(container->Resolve<IPausableSpotModel>().get(), static_cast<IPausableSpotModel*>(asCode.get()));
    EXPECT_EQ(std::dynamic_pointer_cast<BlocksSpotResponse>(code->AbstractResponse())->blocksCode,
              R"({"globalEvents":{"init":"var state = {visits: 1}; log('visits: ' + state.visits);"}})");

    int pauses = 0, resumes = 0;
    const auto pausing = asCode->Pause().Subscribe([&] { ++pauses; });
    const auto resuming = asCode->Resume().Subscribe([&] { ++resumes; });
    space->Load();
    harness.Tick(2);
    ASSERT_TRUE(space->IsLoaded());
    // Loading may itself raise Resume, so resumes are counted from here. Pauses are compared with
    // exactly 1, which also requires that loading raised none.
    const int resumedBefore = resumes;
    space->Pause();
    EXPECT_EQ(pauses, 1);
    space->Resume();
    EXPECT_EQ(resumes, resumedBefore + 1);

    // The pausable query reports the code spots only.
    auto pausable = std::make_shared<SpotModelList>();
    // The list is passed in empty and filled during Execute. Two entries match the two BlocksSpot
    // objects counted in the first test.
    model->GetPausableSpots().Execute(pausable);
    EXPECT_THAT(*pausable, SizeIs(2));
}

TEST_F(CodeAndUnknownSpotsTest, CodeAndUnknownSpotsLoadAtOnceWhateverTheirData) {
    auto space = KorvanSDK::LoadSpace(ReadSpace("code-and-unknown.json"));
    auto model = space->GetSpaceModel();
    for (const auto& spot : model->Spots()) {
        // The stale error is planted so that the null check below proves that Load clears it;
        // without it the check would pass on a spot that never had one.
        spot->LoadError().SetValue(std::make_exception_ptr(std::runtime_error("stale")));
        // The space itself is not loaded and no tick runs between this call and the checks, so the
        // load must finish inside Execute. The loop covers each spot in the file, the image spot
        // included.
        spot->Load().Execute();
        EXPECT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
        EXPECT_FLOAT_EQ(spot->LoadProgress().Value(), 1.0f);
        EXPECT_EQ(spot->LoadError().Value(), nullptr);
    }
    // Depends on the type 99 record being second in the file. The model stands in for an unknown
    // type, but its record keeps the original number.
    auto unknown = std::dynamic_pointer_cast<UnknownSpotModel>(model->Spots()[1]);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->Response()->SpotType(), 99);
}

TEST_F(CodeAndUnknownSpotsTest, DestroyingTheSpaceRemovesEverySpotInstance) {
    auto space = KorvanSDK::LoadSpace(ReadSpace("code-and-unknown.json"));
    auto model = space->GetSpaceModel();
    // Both lists are filled before the space is destroyed, since the spots cannot be reached
    // through it afterwards. The object references turn false once their object is gone, while the
    // shared pointers keep the containers alive to be asked whether they were disposed.
    std::vector<engine::Ref<engine::GameObject>> objects;
    std::vector<std::shared_ptr<di::DiContainer>> containers;
    for (const auto& spot : model->Spots()) {
        objects.push_back(spot->SceneObject());
        containers.push_back(SpaceHarness::ContainerOf(spot->SceneObject()));
    }
    engine::Object::Destroy(engine::Ref<engine::Object>(&space->GetGameObject()));
    // The checks wait for two ticks, so destruction does not have to be complete when Destroy
    // returns.
    harness.Tick(2);
    for (const auto& object : objects) EXPECT_FALSE(object);
    for (const auto& container : containers) EXPECT_TRUE(container->IsDisposed());
}

TEST_F(CodeAndUnknownSpotsTest, TheProjectSerializerReadsTheStatesOfTheBuiltInTypes) {
    // Taken from the project container, unlike the serializer in ReadSpace, because the test is
    // about which state types the project has registered.
    const auto serializer = harness.Project().Resolve<IJsonSerializer>();
    // The type number selects the class: 17 gives the code spot's state and 2 the video's. An
    // unregistered 99 still gives an object, of the undefined state class, instead of null or an
    // error.
    auto code = serializer->Deserialize<std::shared_ptr<SpotStateBase>>(R"({"id": "c", "type": 17})");
    ASSERT_TRUE(std::dynamic_pointer_cast<BlocksSpotState>(code));
    EXPECT_EQ(code->Uuid, "c");
    auto video = serializer->Deserialize<std::shared_ptr<SpotStateBase>>(R"({"id": "v", "type": 2})");
    ASSERT_TRUE(video);
    // typeid on the dereferenced pointer gives the class of the actual object, not of the base
    // pointer it is held by.
    EXPECT_EQ(di::TypeName(typeid(*video)), "korvan::VideoSpotState");
    auto unknown = serializer->Deserialize<std::shared_ptr<SpotStateBase>>(R"({"id": "u", "type": 99})");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(di::TypeName(typeid(*unknown)), "korvan::UndefinedSpotState");  // no spot type has 99
}
