// Script materials: values ledgered per mesh and slot, reading back, reset, copying from another
// spot, and received material states applied to the renderers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "blocks/BlocksException.h"
#include "blocks/api/BlocksSpot.h"
#include "blocks/api/SpaceModule.h"
#include "blocks/api/SpotMaterial.h"
#include "blocks/tests/TestHost.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/spots/SpotMaterialStateController.h"
#include "core/tests/space/TestSpots.h"
#include "platform/engine/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"

using namespace korvan;
using namespace korvan::blocks;
using namespace korvan::blocks::testing;
using ::testing::HasSubstr;
using MaterialsSpot = korvan::testing::DrivenSpotModel<UnknownSpotResponse>;
using MaterialStates = ISpotMaterialState::MaterialStates;

namespace {

std::shared_ptr<const render::Shader> MakeShader(const char* name, std::vector<render::ShaderProperty> properties) {
    render::ShaderDescription description;
    description.name = name;
    description.properties = std::move(properties);
    description.subShaders.push_back({{}, [](const render::DrawProperties&) { return render::PassState{}; }});
    return std::make_shared<render::Shader>(std::move(description));
}

// A spot whose content has one renderer per mesh name, each with two materials: slot 0 of the
// "Lit" shader (_Color white, _Progress 0.25, _Albedo grey), slot 1 of the "Plain" one (_Color).
struct Spot {
    std::shared_ptr<MaterialsSpot> model;
    std::vector<engine::Ref<render::MeshRenderer>> renderers;
    std::unique_ptr<SpotMaterialStateController> states;
    int updates = 0;
    DisposablePtr counting;

    render::MeshRenderer& Renderer(const std::string& mesh) const {
        for (const auto& renderer : renderers)
            if (renderer->GetGameObject().Name() == mesh) return *renderer;
        throw std::logic_error("no mesh " + mesh);
    }
    const render::PropertyValue* Override(const std::string& mesh, int slot, const char* name) const {
        static render::MaterialPropertyBlock block;
        if (slot < 0)
            Renderer(mesh).GetPropertyBlock(block);
        else
            Renderer(mesh).GetPropertyBlock(block, slot);
        return block.FindSet(render::PropertyToID(name));
    }
};

class SpotMaterialTest : public ::testing::Test {
protected:
    SpotMaterialTest() {
        lit = MakeShader("Lit", {{"_Color", render::PropertyType::Color, {1, 1, 1, 1}},
                                 {"_Progress", render::PropertyType::Float, {0.25f, 0, 0, 0}},
                                 {"_Albedo", render::PropertyType::Color, {0.5f, 0.5f, 0.5f, 1}}});
        plain = MakeShader("Plain", {{"_Color", render::PropertyType::Color, {1, 1, 1, 1}}});
        root = engine::GameObject::Create("space");
    }
    ~SpotMaterialTest() override {
        for (auto& spot : spots) {
            spot->counting->Dispose();
            spot->states->Dispose();
            spot->model->Dispose();
        }
    }

    SpaceModule& Space() {
        for (const auto& module : host.modules())
            if (auto* space = dynamic_cast<SpaceModule*>(module.get())) return *space;
        throw std::logic_error("no Space module");
    }

    // Meshes nest: each one under the one before, so names are found anywhere below the spot.
    Spot& Add(const std::string& name, std::vector<std::string> meshes = {"Body", "Arm"}) {
        auto spot = std::make_unique<Spot>();
        auto object = engine::GameObject::Create(name, engine::Ref<engine::Transform>(&root->GetTransform()));
        spot->model = std::make_shared<MaterialsSpot>(std::make_shared<engine::Ref<engine::GameObject>>(object),
                                                      korvan::testing::Spot<UnknownSpotResponse>(name),
                                                      std::make_shared<korvan::testing::SpotCalls>());
        spot->model->Initialize();
        engine::Ref<engine::Transform> parent(&object->GetTransform());
        for (const auto& mesh : meshes) {
            auto child = engine::GameObject::Create(mesh, parent);
            auto renderer = child->AddComponent<render::MeshRenderer>();
            renderer->SetSharedMaterials({std::make_shared<render::Material>(lit), std::make_shared<render::Material>(plain)});
            spot->renderers.push_back(renderer);
            parent = engine::Ref<engine::Transform>(&child->GetTransform());
        }
        spot->states = std::make_unique<SpotMaterialStateController>(spot->model);
        spot->model->Renderers().SetValue(std::make_shared<std::vector<engine::Ref<render::Renderer>>>(
            spot->renderers.begin(), spot->renderers.end()));
        Space().AddSpots({spot->model});
        Spot* raw = spot.get();
        spot->counting = spot->model->MaterialUpdate().Subscribe([raw](const MaterialCommandParams&) { ++raw->updates; });
        spots.push_back(std::move(spot));
        return *spots.back();
    }

    BlocksEngine& Engine() { return host.Engine(nlohmann::json{{"globalEvents", {{"init", ""}}}}.dump(), "Painter"); }

    // (mesh or "*", slot) of the spot's recorded material states.
    static std::vector<std::pair<std::string, int>> Recorded(const Spot& spot) {
        std::vector<std::pair<std::string, int>> entries;
        for (const auto& entry : spot.states->MaterialStates()->States.value_or(std::vector<ISpotMaterialState::MaterialState>{}))
            entries.emplace_back(entry.MeshName.value_or("*"), entry.MaterialId);
        return entries;
    }

    TestHost host;
    std::shared_ptr<const render::Shader> lit, plain;
    engine::Ref<engine::GameObject> root;
    std::vector<std::unique_ptr<Spot>> spots;
};

}  // namespace

TEST_F(SpotMaterialTest, ValuesAreLedgeredPerMeshAndSlotAndReadBack) {
    auto& robot = Add("Robot");
    auto& engine = Engine();
    engine.ExecuteScript(R"(var robot = Space.getSpot('Robot');
        var body1 = robot.material.meshName('Body').materialId(1).setFloat('_Progress', 0.5);)");

    // Slot 1 of Body only; the state is recorded for that mesh and slot.
    ASSERT_NE(robot.Override("Body", 1, "_Progress"), nullptr);
    EXPECT_FLOAT_EQ(robot.Override("Body", 1, "_Progress")->value.x, 0.5f);
    EXPECT_EQ(robot.Override("Body", -1, "_Progress"), nullptr);
    EXPECT_EQ(robot.Override("Arm", 1, "_Progress"), nullptr);
    EXPECT_EQ(Recorded(robot), (std::vector<std::pair<std::string, int>>{{"Body", 1}}));
    EXPECT_EQ(robot.updates, 1);

    EXPECT_EQ(engine.Evaluate("body1.getFloat('_Progress')"), 0.5);
    // Everything: the slot entry does not apply, so the first material's own value is read.
    EXPECT_EQ(engine.Evaluate("robot.material.getFloat('_Progress')"), 0.25);
    // Names match exactly: nothing is selected, getters give null.
    EXPECT_EQ(engine.Evaluate("robot.material.meshName('body').getFloat('_Progress')"), nullptr);
    EXPECT_EQ(engine.Evaluate("robot.material.getFloat('_Missing')"), nullptr);

    // Colours and vectors come back as Core values; setColor(null) does nothing and sends nothing.
    engine.ExecuteScript(R"(var all = robot.material; all.color = new Color(1, 0, 0, 1);
        all.setVector('_Direction', new Vector4(1, 2, 3, 4)); all.setColor(null);)");
    EXPECT_EQ(robot.updates, 3);
    EXPECT_EQ(engine.Evaluate("var c = robot.material.color; [c instanceof Color, c.r, c.g]"),
              ScriptValue::parse("[true, 1, 0]"));
    EXPECT_EQ(engine.Evaluate("var v = robot.material.getVector('_Direction'); [v instanceof Vector4, v.w]"),
              ScriptValue::parse("[true, 4]"));
    EXPECT_EQ(engine.Evaluate("robot.material.materialId(1).getColor('_Color').r"), 1);

    engine.ExecuteScript("robot.material.setFloat('_Progress', 'much');");
    EXPECT_THAT(BlocksException::LastError().Value()->what(), HasSubstr("setFloat takes a number."));
}

TEST_F(SpotMaterialTest, ResetRestoresTheFirstLookButKeepsTheHitTestColouring) {
    auto& robot = Add("Robot");
    Add("Donor", {"Shell"});
    render::MaterialPropertyBlock hitTest;
    hitTest.SetColor("_HitTestColor", Color(0, 0, 1, 1));
    hitTest.SetFloat("_Cutoff", 0.3f);
    hitTest.SetInt("_AlphaCutOffSetByHitTestColorizer", 1);
    robot.Renderer("Body").SetPropertyBlock(hitTest);
    const auto original = robot.Renderer("Arm").SharedMaterials();
    auto& engine = Engine();
    engine.ExecuteScript(R"(var robot = Space.getSpot('Robot');
        robot.material.meshName('Arm').set(Space.getSpot('Donor').material);
        robot.material.setColor('_Albedo', new Color(0, 1, 0, 1));
        var albedo = robot.material.getColor('_Albedo').g;)");
    EXPECT_EQ(engine.Evaluate("albedo"), 1);
    EXPECT_NE(robot.Renderer("Arm").SharedMaterials()[0], original[0]);

    // A reset of one mesh puts back the materials of the whole spot, clearing overrides on Body only.
    engine.ExecuteScript("robot.material.meshName('Body').reset();");
    EXPECT_EQ(robot.Renderer("Arm").SharedMaterials(), original);
    EXPECT_EQ(robot.Override("Body", -1, "_Albedo"), nullptr);
    EXPECT_NE(robot.Override("Arm", -1, "_Albedo"), nullptr);
    ASSERT_NE(robot.Override("Body", -1, "_HitTestColor"), nullptr);
    EXPECT_FLOAT_EQ(robot.Override("Body", -1, "_HitTestColor")->value.z, 1.0f);
    EXPECT_FLOAT_EQ(robot.Override("Body", -1, "_Cutoff")->value.x, 0.3f);

    // The whole spot: back to the materials' own values; a slot whose material lacks the property
    // reads null. The reset reaches the spot's material state as an empty record.
    const int before = robot.updates;
    engine.ExecuteScript("robot.material.reset();");
    EXPECT_EQ(robot.updates, before + 1);
    EXPECT_EQ(engine.Evaluate("robot.material.getColor('_Albedo').g"), 0.5);
    EXPECT_EQ(engine.Evaluate("robot.material.materialId(1).getColor('_Albedo')"), nullptr);
}

TEST_F(SpotMaterialTest, SetCopiesAnotherSpotsMaterialsAndValuesAndRecordsItsBase) {
    auto& robot = Add("Robot");
    auto& donor = Add("Donor", {"Shell"});
    auto& third = Add("Third", {"Hull"});
    auto& engine = Engine();
    engine.ExecuteScript(R"(var donor = Space.getSpot('Donor').material;
        donor.setFloat('_Progress', 0.9).setColor('_HitTestColor', new Color(1, 1, 1, 1)).setFloat('_Cutoff', 0.1);
        Space.getSpot('Robot').material = donor;)");
    const auto& materials = robot.Renderer("Body").SharedMaterials();
    ASSERT_EQ(materials.size(), 2u);
    EXPECT_NE(materials[0], donor.Renderer("Shell").SharedMaterials()[0]);  // copies
    EXPECT_EQ(materials[0]->GetShader(), lit);
    EXPECT_FLOAT_EQ(engine.Evaluate("Space.getSpot('Robot').material.getFloat('_Progress')").get<float>(), 0.9f);
    // The hit-test colouring stays the spot's own: transparent here, without a cut-off.
    ASSERT_NE(robot.Override("Body", -1, "_HitTestColor"), nullptr);
    EXPECT_EQ(robot.Override("Body", -1, "_HitTestColor")->value.w, 0.0f);
    EXPECT_EQ(robot.Override("Body", -1, "_Cutoff"), nullptr);
    const auto base = [&robot] {
        return robot.states->MaterialStates()->States->back().MaterialSpotBaseUuid.value_or("");
    };
    EXPECT_EQ(base(), donor.model->Uuid().ToString());

    engine.ExecuteScript("Space.getSpot('Robot').material.set(Space.getSpot('Third').material);");
    EXPECT_EQ(base(), third.model->Uuid().ToString());
    // The donor's script-set value went with the second copy's reset.
    EXPECT_EQ(engine.Evaluate("Space.getSpot('Robot').material.getFloat('_Progress')"), 0.25);

    engine.ExecuteScript("Space.getSpot('Robot').material = 'red';");
    EXPECT_THAT(BlocksException::LastError().Value()->what(), HasSubstr("material takes the material of a spot"));
}

TEST_F(SpotMaterialTest, AReceivedStateReplacesTheScriptValuesAndIsAppliedOncePerSpot) {
    auto& sender = Add("Sender");
    auto& receiver = Add("Receiver");
    auto& unloaded = Add("Unloaded", {});
    auto& engine = Engine();
    // Material objects that scripts read and hold add no work of their own to a received state.
    engine.ExecuteScript(R"(var held = []; for (var i = 0; i < 5; i++) held.push(Space.getSpot('Receiver').material);
        Space.getSpot('Receiver').material.setFloat('_Progress', 0.75);
        Space.getSpot('Sender').material.meshName('Body').setColor(new Color(1, 0, 0, 1));)");
    ASSERT_EQ(Recorded(sender), (std::vector<std::pair<std::string, int>>{{"Body", -1}}));

    // The sender's record arrives at the receiver, as from another device.
    auto received = std::make_shared<MaterialStates>(*sender.states->MaterialStates());
    received->Uuid = receiver.model->Uuid().ToString();
    const int updates = receiver.updates;
    receiver.model->MaterialSet().Execute(received);
    ASSERT_NE(receiver.Override("Body", -1, "_Color"), nullptr);
    EXPECT_FLOAT_EQ(receiver.Override("Body", -1, "_Color")->value.x, 1.0f);
    EXPECT_FLOAT_EQ(receiver.Override("Body", -1, "_Color")->value.y, 0.0f);
    EXPECT_EQ(receiver.Override("Arm", -1, "_Color"), nullptr);
    EXPECT_EQ(receiver.Override("Body", -1, "_Progress"), nullptr);  // the list replaces what scripts set
    EXPECT_EQ(receiver.updates, updates);                            // and is not sent back
    EXPECT_EQ(engine.Evaluate("held[0].meshName('Body').color.r"), 1);
    EXPECT_EQ(engine.Evaluate("held[1].getFloat('_Progress')"), 0.25);

    // A material base that names no spot skips the copy and goes on with the colour.
    auto& entry = received->States->front();
    entry.MaterialSpotBaseUuid = Guid::NewGuid().ToString();
    entry.SetShaderParameterValues(std::nullopt);
    entry.Color = Color(0, 0, 1, 1);
    const auto materials = receiver.Renderer("Body").SharedMaterials();
    receiver.model->MaterialSet().Execute(received);
    EXPECT_EQ(receiver.Renderer("Body").SharedMaterials(), materials);
    EXPECT_FLOAT_EQ(receiver.Override("Body", -1, "_Color")->value.z, 1.0f);

    // A base spot without renderers yet: the copy fails once, however many material objects exist.
    entry.MaterialSpotBaseUuid = unloaded.model->Uuid().ToString();
    host.errors.clear();
    receiver.model->MaterialSet().Execute(received);
    EXPECT_EQ(host.errors, (std::vector<std::string>{"No source renderers found to get materials from."}));
    EXPECT_FLOAT_EQ(receiver.Override("Body", -1, "_Color")->value.z, 1.0f);
}

TEST_F(SpotMaterialTest, EveryMemberButAllIsDocumented) {
    auto& robot = Add("Robot");
    auto material = Space().GetSpot(*robot.model)->NewMaterial();
    const std::vector<docs::DocPtr> documentation = {SpotMaterial::GetDocumentation()};
    std::vector<std::string> names;
    for (const auto& [name, function] : material->Members()) names.push_back(name);
    for (const auto& property : material->Properties()) names.push_back(property.name);
    for (const auto& name : names) {
        if (name == "all") continue;  // a new material object already selects everything
        const docs::BDVar* found = nullptr;
        EXPECT_TRUE(docs::DocTools::FindInDocs<docs::BDVar>(name, documentation, found)) << name;
    }
    const std::vector<docs::DocPtr> space = {std::make_shared<docs::BDModule>(SpaceModule::GetDocumentation())};
    const docs::BDObject* spot = nullptr;
    ASSERT_TRUE(docs::DocTools::FindInDocs<docs::BDObject>("Spot", space, spot));
    const docs::BDObject* nested = nullptr;
    EXPECT_TRUE(docs::DocTools::FindInDocs<docs::BDObject>("SpotMaterial", spot->mappings(), nested));
}
