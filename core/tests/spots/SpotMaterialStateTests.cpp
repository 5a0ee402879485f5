// Material states: recording the scripts' changes per slot and mesh, carrying them in captured
// states, taking them from received ones, forgetting them on reset and applying them again to
// new renderers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/spots/SpotMaterialStateController.h"
#include "core/tests/spots/AnimatedSpots.h"
#include "platform/testing/TestRuntime.h"

using namespace korvan;
using namespace korvan::testing;

namespace {

using MaterialState = ISpotMaterialState::MaterialState;
using MaterialStates = ISpotMaterialState::MaterialStates;

// An animated spot with materials: renderers on objects "A" and "B", a material-state controller
// bound after the state controller, and what the scripts' side was asked to apply.
struct MaterialSpot {
    // The two subscriptions come before the material controller, so what it applies while being
    // constructed is recorded too. The object names "A" and "B" serve as mesh names in the
    // changes.
    explicit MaterialSpot(di::DiContainer& project) : animated(project, Guid::NewGuid()) {
        auto root = engine::Ref<engine::Transform>(&animated.spot->SceneObject()->GetTransform());
        for (const char* name : {"A", "B"})
            renderers.push_back(engine::GameObject::Create(name, root)->AddComponent<render::MeshRenderer>());
        applying = animated.spot->MaterialSet().Subscribe(
            [this](const std::shared_ptr<MaterialStates>& states) { applied.push_back(states); });
        changed = animated.spot->StateChanged().Subscribe([this](rx::Unit) { ++changes; });
        controller = std::make_unique<SpotMaterialStateController>(animated.spot);
        ShowRenderers();
    }
    // Both handlers write into this object through a captured this, so they are detached before
    // its members go.
    ~MaterialSpot() {
        applying->Dispose();
        changed->Dispose();
    }

    // Makes a new list on each call. The property then holds a different pointer even though the
    // renderers are the same, and that counts as rebuilt content.
    void ShowRenderers() const {
        animated.spot->Renderers().SetValue(
            std::make_shared<std::vector<engine::Ref<render::Renderer>>>(renderers.begin(), renderers.end()));
    }

    // Without a mesh the change is meant for the slot on every renderer. Only the colour is filled
    // in; the shader parameters stay empty.
    void Change(std::optional<std::string> mesh, int slot, const Color& colour) const {
        MaterialCommandParams params;
        params.MeshName = std::move(mesh);
        params.MaterialId = slot;
        params.Color = colour;
        animated.spot->MaterialUpdate().Execute(params);
    }

    // (mesh, slot) of the recorded entries, oldest first; "*" for an entry without a mesh.
    std::vector<std::pair<std::string, int>> Entries() const {
        std::vector<std::pair<std::string, int>> entries;
        // States is absent until something is recorded and again after a reset or a clearing
        // state; that reads as no entries.
        for (const auto& entry : controller->MaterialStates()->States.value_or(std::vector<MaterialState>{}))
            entries.emplace_back(entry.MeshName.value_or("*"), entry.MaterialId);
        return entries;
    }

    // Declared before the controller, which is built on its spot and is therefore destroyed
    // earlier.
    AnimatedSpot animated;
    std::vector<engine::Ref<render::MeshRenderer>> renderers;
    std::unique_ptr<SpotMaterialStateController> controller;
    std::vector<std::shared_ptr<MaterialStates>> applied;
    int changes = 0;
    DisposablePtr applying, changed;
};

class SpotMaterialStateTest : public ::testing::Test {
protected:
    SpotMaterialStateTest() { project->Initialize(); }
    ~SpotMaterialStateTest() override { project->Dispose(); }

    TestRuntime runtime;
    std::shared_ptr<di::DiContainer> project = di::DiContainer::Create();
};

struct Change {
    std::optional<std::string> mesh;
    int slot;
};

// The name becomes part of the test's name, so it has to be unique and consist of letters and
// digits.
struct RecordCase {
    const char* name;
    std::vector<Change> changes;
    std::vector<std::pair<std::string, int>> entries;
};

class SpotMaterialRecordTest : public SpotMaterialStateTest, public ::testing::WithParamInterface<RecordCase> {};

}  // namespace

TEST_P(SpotMaterialRecordTest, KeepsOneEntryPerSlotAndMesh) {
    MaterialSpot spot(*project);
    const auto& changes = GetParam().changes;
    // The red value carries the index of the change: the third change, for example, is 2/255. That
    // makes it possible to tell which change an entry came from.
    for (size_t i = 0; i < changes.size(); ++i)
        spot.Change(changes[i].mesh, changes[i].slot, Color(static_cast<float>(i) / 255.0f, 0, 0));
    EXPECT_EQ(spot.Entries(), GetParam().entries);
    // This includes the change for mesh "C", which is signalled although nothing is recorded for
    // it.
    EXPECT_EQ(spot.changes, static_cast<int>(changes.size()));  // every change is signalled
    // The last change of a slot wins.
    const auto& states = spot.controller->MaterialStates()->States;
    // Where nothing was recorded there is no last entry to look at. In the other cases the latest
    // change stands at the end of the list, also when it replaced an earlier entry.
    if (!GetParam().entries.empty()) {
        EXPECT_EQ(states->back().Color, Color(static_cast<float>(changes.size() - 1) / 255.0f, 0, 0));
    }
}

// An entry without a mesh covers its slot on all meshes. A later change of that kind makes the
// earlier entries of the slot pointless, so A and B give way to a single "*". The reverse does not
// hold: a change to mesh A after "*" covers only part of it, so both entries are kept, in the
// order in which they must be applied.
INSTANTIATE_TEST_SUITE_P(
    Changes, SpotMaterialRecordTest,
    ::testing::Values(RecordCase{"TwoOfOneSlotLeaveTheLater", {{{}, 0}, {{}, 0}}, {{"*", 0}}},
                      RecordCase{"SlotsAreApart", {{{}, 0}, {{}, 1}}, {{"*", 0}, {"*", 1}}},
                      RecordCase{"OneSlotOnTwoMeshes", {{"A", 0}, {"B", 0}}, {{"A", 0}, {"B", 0}}},
                      RecordCase{"NoMeshReplacesEveryMeshOfTheSlot", {{"A", 0}, {"B", 0}, {{}, 0}}, {{"*", 0}}},
                      RecordCase{"AMeshKeepsTheEntryWithoutMesh", {{{}, 0}, {"A", 0}}, {{"*", 0}, {"A", 0}}},
                      RecordCase{"AMeshNoRendererBearsRecordsNothing", {{"C", 0}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpotMaterialStateTest, CapturedStatesCarryTheRecordAndReceivedOnesReplaceIt) {
    MaterialSpot spot(*project);
    spot.Change("A", 2, Color(1, 0, 0));
    const auto captured = spot.animated.Capture();
    ASSERT_TRUE(captured);
    EXPECT_EQ(captured->materialStates, spot.controller->MaterialStates());  // the record itself, not a copy

    const std::string uuid = spot.animated.spot->Uuid().ToString();
    // Reads a state from JSON, sends it to the spot and returns how many times the scripts' side
    // was asked to apply materials because of it.
    auto receive = [&](const std::string& json) {
        const size_t before = spot.applied.size();
        spot.animated.spot->SetState().Execute(
            SpotSetStateArgs(StatesSerializer().Deserialize<std::shared_ptr<SpotStateBase>>(json)));
        return spot.applied.size() - before;
    };
    // Left without its closing brace, so that each call below can add "mats" or end the object at
    // once.
    const std::string head = R"({"id":")" + uuid + R"(","type":16,"open":true)";

    // No "mats": the entries stay and nothing is applied.
    EXPECT_EQ(receive(head + "}"), 0u);
    EXPECT_EQ(spot.Entries(), (std::vector<std::pair<std::string, int>>{{"A", 2}}));
    // A state for another spot is not taken.
    EXPECT_EQ(receive(R"({"id":"other","type":16,"mats":{"id":"other"}})"), 0u);
    EXPECT_EQ(spot.Entries().size(), 1u);
    // Received entries replace the recorded ones and are applied.
    EXPECT_EQ(receive(head + R"(,"mats":{"id":")" + uuid + R"(","states":[{"meshname":"B","id":1,"color":"#00FF00FF"}]}})"), 1u);
    EXPECT_EQ(spot.Entries(), (std::vector<std::pair<std::string, int>>{{"B", 1}}));
    // What is applied is the controller's record itself, compared here by pointer; its uuid and
    // entries come from the JSON. The colour text is red, green, blue and alpha, so "#00FF00FF" is
    // opaque green.
    EXPECT_EQ(spot.applied.back(), spot.controller->MaterialStates());
    EXPECT_EQ(spot.applied.back()->Uuid, uuid);
    EXPECT_EQ(spot.applied.back()->States->front().Color, Color(0, 1, 0));
    // "mats" without "states" clears them, and is still applied.
    EXPECT_EQ(receive(head + R"(,"mats":{"id":")" + uuid + R"("}})"), 1u);
    EXPECT_TRUE(spot.Entries().empty());
}

TEST_F(SpotMaterialStateTest, ResetForgetsAndNewRenderersReapply) {
    MaterialSpot spot(*project);
    ASSERT_EQ(spot.applied.size(), 2u);  // the list at subscription, then the first real one
    // A change from the scripts is only recorded and not sent back to them. The count therefore
    // goes from 2 to 3 below because of the new list alone.
    spot.Change({}, 0, Color(1, 1, 1));

    spot.ShowRenderers();  // the content was rebuilt: a new list
    ASSERT_EQ(spot.applied.size(), 3u);
    EXPECT_EQ(spot.applied.back()->States->size(), 1u);

    spot.animated.spot->Reset().Execute();
    EXPECT_EQ(spot.applied.size(), 3u);  // the spot's own reset restores its materials
    const auto captured = spot.animated.Capture();
    ASSERT_TRUE(captured && captured->materialStates);
    // The reset leaves the record in place, with its uuid, and drops the list of entries.
    EXPECT_FALSE(captured->materialStates->States);
    // The written form is thus "mats" with an id and no "states", which is the form that makes a
    // receiving spot clear its own entries.
    EXPECT_EQ(StatesSerializer().Mapper().Write(*captured->materialStates).dump(),
              R"({"id":")" + spot.animated.spot->Uuid().ToString() + R"("})");
}

TEST(SpotMaterialState, TheParameterViewSplitsByTypeAndLeavesEmptyMapsAbsent) {
    MaterialCommandParams params;
    params.MeshName = "A";
    params.MaterialId = 3;
    params.MaterialSpotBaseUuid = "base";
    // One value of each supported type, plus one that holds nothing.
    params.ShaderParameterValues = {
        {"_Tint", Color(1, 0, 0)}, {"_Gloss", 0.5f}, {"_Mode", 2}, {"_Offset", Vector4(1, 2, 3, 4)}, {"_None", {}}};
    const MaterialState entry(params);
    EXPECT_EQ(entry.MeshName, "A");
    EXPECT_EQ(entry.MaterialId, 3);
    EXPECT_EQ(entry.MaterialSpotBaseUuid, "base");
    // No colour was given in the parameters. The "_Tint" shader parameter is a separate thing and
    // does not fill this field.
    EXPECT_FALSE(entry.Color);
    EXPECT_EQ(entry.ShaderParameterColorValues->at("_Tint"), Color(1, 0, 0));
    EXPECT_EQ(entry.ShaderParameterIntValues->at("_Mode"), 2);
    const auto values = entry.ShaderParameterValues();
    // The view joins the maps by type into one again, so the colour, float, integer and vector
    // values are all there under their names.
    EXPECT_EQ(values.size(), 4u);  // the value-less entry is dropped
    EXPECT_EQ(std::get<Vector4>(values.at("_Offset")), Vector4(1, 2, 3, 4));

    // With a single float the other three maps stay absent, so they would not be mistaken for
    // empty ones.
    MaterialState floatsOnly;
    floatsOnly.SetShaderParameterValues(std::map<std::string, ShaderParameterValue>{{"_Gloss", 0.25f}});
    EXPECT_TRUE(floatsOnly.ShaderParameterFloatValues);
    EXPECT_FALSE(floatsOnly.ShaderParameterColorValues || floatsOnly.ShaderParameterIntValues ||
                 floatsOnly.ShaderParameterVectorValues);
    // Passing no map removes the values that were set before, as opposed to leaving them
    // untouched.
    floatsOnly.SetShaderParameterValues(std::nullopt);
    EXPECT_FALSE(floatsOnly.ShaderParameterFloatValues);
}
