// Particle descriptions: their value forms, reading them from binary and text glTF, building
// particle systems on an import's node objects, and the particles spot that loads them.

#include <cstring>
#include <filesystem>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/data/LocalizationProvider.h"
#include "core/input/SpaceInputModel.h"
#include "core/tests/json/TestSerializers.h"
#include "platform/di/GameObjectContext.h"
#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/testing/TestRuntime.h"
#include "spots/assets/AssetDownloaders.h"
#include "spots/particles/ParticleJsonConverters.h"
#include "spots/particles/ParticleSystemRenderer.h"
#include "spots/particles/ParticlesNodeUtility.h"
#include "spots/particles/ParticlesSpot.h"
#include "spots/tests/GltfTestDoubles.h"

namespace korvan {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using Json = nlohmann::ordered_json;

// Follows particle descriptions from text to running systems: the value converters, the extraction
// of descriptions from glTF, the building of systems on imported nodes, and a whole spot that does
// all of it. The helpers write a scene's text and wrap it in binary glTF, so that a test can bend
// one thing, such as a version, a chunk or a value's type. Descriptions are applied only once the
// scene's objects exist, and they refer to one another by id, not by position. Files that cannot
// be used give a log line and an empty list, while a value of the wrong type throws
// ParticlesFormatError.
void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

// Binary glTF: the header, then each chunk (type, bytes) padded to four bytes.
std::vector<std::uint8_t> Glb(const std::vector<std::pair<std::uint32_t, std::string>>& chunks, std::uint32_t version = 2) {
    std::vector<std::uint8_t> out;
    // Writes the low byte first whatever the machine's own order is: 2 becomes 02 00 00 00.
    auto u32 = [&out](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    u32(0x46546C67);
    u32(version);
    // Holds the place of the total length, which is known only once the chunks are written.
    u32(0);
    // Each pair is copied, so the padding does not touch the caller's data. JSON is filled up with
    // spaces and other data with zeros, and the size is written afterwards: 5 bytes become 8, and
    // the size field says 8.
    for (auto [type, data] : chunks) {
        while (data.size() % 4) data.push_back(type == 0x4E4F534A ? ' ' : '\0');
        u32(static_cast<std::uint32_t>(data.size()));
        u32(type);
        out.insert(out.end(), data.begin(), data.end());
    }
    const auto total = static_cast<std::uint32_t>(out.size());
    // Offset 8 lies behind the first two fields of four bytes each.
    std::memcpy(out.data() + 8, &total, 4);
    return out;
}
constexpr std::uint32_t kJson = 0x4E4F534A, kBin = 0x004E4942;

// A scene of the given nodes (each {"name", optional description}) and one material.
std::string SceneText(const std::vector<std::pair<std::string, Json>>& nodes) {
    // Json is the ordered kind, so the text keeps its members in the order in which a test gives
    // them.
    Json document = {{"asset", {{"version", "2.0"}}}, {"materials", Json::array({{{"name", "spark"}}})}};
    Json list = Json::array(), roots = Json::array();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Json node = {{"name", nodes[i].first}};
        // A null description makes a plain node without the extension, not an extension that holds
        // null.
        if (!nodes[i].second.is_null()) node["extensions"]["KORVAN_particles"] = nodes[i].second;
        list.push_back(node);
        // Every node is a root, so the scene has no hierarchy of its own and a node's place in the
        // argument is its index in the document.
        roots.push_back(i);
    }
    document["nodes"] = list;
    document["scenes"] = Json::array({{{"nodes", roots}}});
    document["extensionsUsed"] = Json::array({"KORVAN_particles"});
    return document.dump();
}

// Collects the text of warnings and errors logged while it lives, one line each. The callback
// captures this, so the object has to stay where it was made and must end the subscription before
// it goes.
class LogLines {
public:
    LogLines() {
        subscription_ = Log::OnMessage([this](const LogMessage& message) {
            if (message.level >= LogLevel::Warning) text += message.text + "\n";
        });
    }
    ~LogLines() { subscription_->Dispose(); }
    std::string text;

private:
    DisposablePtr subscription_;
};

TEST(ParticleValuesTest, ColoursReadFromHexAndAnythingElseIsTransparentBlack) {
    // Eight digits carry an alpha, 80 giving 128 / 255, and six mean fully opaque. The # is
    // dropped wherever it stands. Five or seven digits, a letter that is not hexadecimal, a bare
    // number and text that is not JSON all give four zeros, and none of them throws.
    const std::pair<const char*, Color> cases[] = {
        {R"("#FF000080")", Color(1, 0, 0, 128 / 255.0f)},
        {R"("#00FF00")", Color(0, 1, 0, 1)},
        {R"("00FF00#")", Color(0, 1, 0, 1)},
        {R"("#00FF0")", Color(0, 0, 0, 0)},
        {R"("#00FF00F")", Color(0, 0, 0, 0)},
        {R"("#GG0000")", Color(0, 0, 0, 0)},
        {"5", Color(0, 0, 0, 0)},
        {"not json", Color(0, 0, 0, 0)},
    };
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        const Color read = ColorJsonConverter::Read(json);
        EXPECT_NEAR(read.r, expected.r, 1e-6f);
        EXPECT_NEAR(read.g, expected.g, 1e-6f);
        EXPECT_NEAR(read.b, expected.b, 1e-6f);
        EXPECT_NEAR(read.a, expected.a, 1e-6f);
    }
    // Channels are cut, not rounded: 0.5 * 255 is 127.5, which becomes 127 or 7F.
    EXPECT_EQ(ColorJsonConverter::Write(Color(1, 0.5f, 0, 1)), "#FF7F00FF");
    EXPECT_EQ(ColorJsonConverter::Write(Color32(1, 2, 255, 16)), "#0102FF10");
}

TEST(ParticleValuesTest, VectorsAndRotationsUseSemicolonsAndADecimalPoint) {
    // At most three decimals are written and trailing zeros are dropped.
    EXPECT_EQ(Vector3JsonConverter::Write({1.23456f, 0, -2}), "1.235;0;-2");
    // -0.0001 rounds to zero and is written without its sign.
    EXPECT_EQ(Vector2JsonConverter::Write({-0.0001f, 0.5f}), "0;0.5");
    EXPECT_EQ(Vector4JsonConverter::Write({1, 2, 3, 4}), "1;2;3;4");
    // Read takes JSON text, hence the inner quotes, while Write returns the value without them.
    EXPECT_EQ(Vector3JsonConverter::Read(R"("1.5;2;3")"), Vector3(1.5f, 2, 3));
    EXPECT_EQ(Vector4JsonConverter::Read(R"("1;0;0.25;-1")"), Vector4(1, 0, 0.25f, -1));
    // null stands for no value and gives an empty optional; the malformed values below throw
    // instead.
    EXPECT_EQ(Vector3JsonConverter::Read("null"), std::nullopt);
    // Too few parts, a decimal comma, a letter, a bare number and too many parts.
    for (const char* bad : {R"("1;2")", R"("1,5;2;3")", R"("1;x;3")", "7", R"("1;2;3;4")"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(Vector3JsonConverter::Read(bad), ParticlesFormatError);
    }
    const auto quarter = QuaternionJsonConverter::Read(R"("0;90;0")");
    ASSERT_TRUE(quarter);
    // The text holds degrees about x, y and z: 90 about y turns (0, 0, 1) into (1, 0, 0).
    ExpectNear(*quarter * Vector3(0, 0, 1), {1, 0, 0});
    EXPECT_EQ(QuaternionJsonConverter::Write(*quarter), "0;90;0");
}

TEST(ParticleFilesTest, BinaryFilesGiveTheirFirstJsonChunksDescriptionsInNodeOrder) {
    const std::string text = SceneText({{"a", {{"id", 1}, {"renderer", Json::object()}}}, {"b", nullptr},
                                        {"c", {{"renderer", Json::object()}, {"id", 2}}}});
    // The JSON chunk after a binary one is still found; a second JSON chunk is never read.
    const auto found = ParticlesNodeUtility::ExtractJSONFromGLBBytes(
        Glb({{kBin, std::string(5, '\1')}, {kJson, text}, {kJson, SceneText({{"d", {{"id", 9}}}})}}));
    // Three nodes but two descriptions: b has none and leaves no gap, so a place in this list is
    // not a node index.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], R"({"id":1,"renderer":{}})");
    // Members keep the order of the file.
    EXPECT_EQ(found[1], R"({"renderer":{},"id":2})");
}

TEST(ParticleFilesTest, UnusableFilesGiveNoDescriptionsAndSayWhy) {
    const std::string text = SceneText({{"a", {{"id", 1}}}});
    auto truncated = Glb({{kJson, text}});
    // Cuts four bytes from the end while the chunk's size field stays as it was, so the chunk
    // claims more than is there.
    truncated.resize(truncated.size() - 4);
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* message;  // empty: none
    };
    // A fault is told by a log line and an empty list, not by an exception. A sound file that
    // merely has no JSON chunk is not worth a line.
    const Case cases[] = {
        {"version 1", Glb({{kJson, text}}, 1), "Invalid GLB version."},
        {"not binary", std::vector<std::uint8_t>(text.begin(), text.end()), "Not a binary file."},
        {"truncated chunk", truncated, "Chunk incomplete."},
        {"no JSON chunk", Glb({{kBin, "data"}}), ""},
        {"broken JSON", Glb({{kJson, "{\"nodes\": [}"}}), "An exception occurred:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so that one row's message cannot satisfy the next.
        LogLines log;
        EXPECT_TRUE(ParticlesNodeUtility::ExtractJSONFromGLBBytes(c.bytes).empty());
        if (*c.message) {
            EXPECT_THAT(log.text, HasSubstr(c.message));
        }
        else EXPECT_EQ(log.text, "");
    }
}

TEST(ParticleFilesTest, FilesAreReadByTheirKindAndFileWithoutDescriptionsGiveAnEmptyList) {
    testing::TestRuntime runtime;
    const fs::path folder = fs::path(engine::Application::TemporaryCachePath()) / "particle-files";
    fs::create_directories(folder);
    const std::string described = SceneText({{"a", {{"id", 1}, {"renderer", Json::object()}}}});
    // The ending is in capitals to show that the kind is recognised in either case.
    testing::WriteFile(folder / "fx.GLB", Glb({{kJson, described}}));
    testing::WriteFile(folder / "fx.gltf", std::vector<std::uint8_t>(described.begin(), described.end()));
    const std::string plain = SceneText({{"a", nullptr}});
    testing::WriteFile(folder / "plain.gltf", std::vector<std::uint8_t>(plain.begin(), plain.end()));

    EXPECT_EQ(ParticlesNodeUtility::GetRawJsonFromFile((folder / "fx.GLB").string()).size(), 1u);
    EXPECT_EQ(ParticlesNodeUtility::GetRawJsonFromFile((folder / "fx.gltf").string()).size(), 1u);
    LogLines log;
    EXPECT_TRUE(ParticlesNodeUtility::GetRawJsonFromFile((folder / "plain.gltf").string()).empty());
    EXPECT_THAT(log.text, HasSubstr("Path not found in the JSON file."));
    // The reader catches the failure to open the file and logs it, so callers need no try of their
    // own.
    EXPECT_TRUE(ParticlesNodeUtility::GetRawJsonFromFile((folder / "missing.glb").string()).empty());
    EXPECT_THAT(log.text, HasSubstr("An IO exception occurred:"));
    // An unpacked package's folder is not looked into.
    log.text.clear();
    // The log was cleared first, so the empty text below speaks for the folder alone.
    EXPECT_TRUE(ParticlesNodeUtility::GetRawJsonFromFile(folder.string()).empty());
    EXPECT_EQ(log.text, "");
    // The checks above are EXPECTs, which go on after a failure, so the folder is removed then
    // too.
    fs::remove_all(folder);
}

// Imports a scene of nodes and builds the descriptions found in it.
class ParticleBuildTest : public ::testing::Test {
protected:
    // The order matters: the text is loaded into the import, the scene's objects are made below
    // parent, and only then are the descriptions applied, since the systems go on those objects.
    // Both steps read the same text, so ids and nodes agree. A bad description throws out of this
    // method with the objects already made, and TearDown has to remove them.
    void Build(const std::vector<std::pair<std::string, Json>>& nodes) {
        const std::string text = SceneText(nodes);
        import = std::make_unique<GltfImport>();
        parent = engine::GameObject::Create("parent");
        instantiator = std::make_unique<ParticlesNodeInstantiator>(importer, *import,
                                                                   engine::Ref<engine::Transform>(&parent->GetTransform()));
        importer.LoadText(*import, text, {});
        instantiator->Instantiate(0);
        ParticlesNodeUtility::DeserializeAndProcessParticles(ParticlesNodeUtility::ExtractJSONFromGLTFText(text),
                                                             *instantiator);
    }
    // The argument is the node's place in the list given to Build. An object without a system
    // gives an empty reference, which tests use to show that none was made.
    engine::Ref<engine::ParticleSystem> SystemOf(std::size_t node) {
        return import->nodeObjects.at(node)->GetComponent<engine::ParticleSystem>();
    }
    // Destroying the parent takes the imported scene below it along, at once and not at the end of
    // a frame. One test also calls this by hand between its rounds, so it must bear a second call
    // for a parent already destroyed; the check on parent sees to that.
    void TearDown() override {
        if (parent) engine::Object::DestroyImmediate(engine::Ref<engine::Object>(parent.Get()));
    }

    // The first member, so it is destroyed after the importer, the import and the instantiator.
    testing::TestRuntime runtime;
    GltfImporter importer{nullptr};
    std::unique_ptr<GltfImport> import;
    std::unique_ptr<ParticlesNodeInstantiator> instantiator;
    engine::Ref<engine::GameObject> parent;
};

TEST_F(ParticleBuildTest, AMinimalDescriptionPlaysOnItsNodeWithItsMaterialAndLimit) {
    Build({{"other", nullptr}, {"sparks", {{"id", 3}, {"renderer", {{"material", 0}}}, {"main", {{"maxParticles", 500}}}}}});
    EXPECT_FALSE(SystemOf(0));
    auto system = SystemOf(1);
    ASSERT_TRUE(system);
    // The test never calls Play: applying the description has started the system.
    EXPECT_TRUE(system->IsPlaying());
    EXPECT_EQ(system->Main().maxParticles, 500);
    // The description names no space. A system then simulates in a custom space, which is its own
    // node's transform.
    EXPECT_EQ(system->Main().simulationSpace, engine::ParticleSystemSimulationSpace::Custom);
    EXPECT_EQ(system->Main().customSimulationSpace, engine::Ref<engine::Transform>(&import->nodeObjects[1]->GetTransform()));
    auto renderer = import->nodeObjects[1]->GetComponent<ParticleSystemRenderer>();
    ASSERT_TRUE(renderer);
    ASSERT_EQ(renderer->SharedMaterials().size(), 1u);
    // The material's number is an index into the import's list, and the renderer gets that very
    // object, not a copy.
    EXPECT_EQ(renderer->SharedMaterials()[0], import->materials.at(0));
    EXPECT_EQ(renderer->SharedMaterials()[0]->Name(), "spark");

    // The limit holds while the system runs: 10 a second for 5 s lives would make 50.
    system->Main().maxParticles = 20;
    // Four seconds at 10 a second would make 40 particles, none of them dead yet, so only the
    // limit can explain 20.
    system->Step(4.0f);
    EXPECT_EQ(system->ParticleCount(), 20);
}

// Only the documented settings are taken from the file; a misspelt module is ignored.
TEST_F(ParticleBuildTest, OnlyDocumentedSettingsApplyAndTheRendererKeyIgnoresCase) {
    Build({{"a",
            {{"id", 1},
             {"Renderer", {{"receiveShadows", false}, {"sortingOrder", 4}, {"lightmapScaleOffset", "2;2;0.5;0"}, {"name", "fx"}}},
             {"main", {{"simulationSpace", 1}, {"simulationSpeed", 2.5}, {"duration", 1}, {"playOnAwake", false}}},
             {"emission", {{"rateOverTime", 99}, {"enabled", false}}},
             {"useAutoRandomSeed", false},
             {"randomSeed", 77},
             {"startDelay", 3}}},
           {"b", {{"id", 2}, {"renderer", Json::object()}, {"Main", {{"maxParticles", 5}}}}}});
    auto a = SystemOf(0);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Main().simulationSpace, engine::ParticleSystemSimulationSpace::World);
    EXPECT_FLOAT_EQ(a->Main().simulationSpeed, 2.5f);
    // The file asks for a duration of 1, yet the 5 stays. The checks on playOnAwake, startDelay
    // and the emission likewise expect values other than the file's, because those settings are
    // not taken from it.
    EXPECT_FLOAT_EQ(a->Main().duration, 5.0f);
    EXPECT_TRUE(a->Main().playOnAwake);
    EXPECT_FLOAT_EQ(a->Main().startDelay, 0.0f);
    EXPECT_FLOAT_EQ(a->Emission().rateOverTime, 10.0f);
    EXPECT_TRUE(a->Emission().enabled);
    EXPECT_EQ(a->RandomSeed(), 77u);
    auto renderer = import->nodeObjects[0]->GetComponent<ParticleSystemRenderer>();
    // These settings stand under Renderer with a capital, so they arrive only if that key is
    // matched without regard to case.
    EXPECT_FALSE(renderer->ReceiveShadows());
    EXPECT_EQ(renderer->SortingOrder(), 4);
    EXPECT_EQ(renderer->LightmapScaleOffset(), Vector4(2, 2, 0.5f, 0));
    EXPECT_EQ(import->nodeObjects[0]->Name(), "fx");
    auto b = SystemOf(1);
    ASSERT_TRUE(b);
    // Here the capital matters: Main is not main, so the 5 is ignored and 1000 stays.
    EXPECT_EQ(b->Main().maxParticles, 1000);
}

// The sub-emitter's node comes first in the file: every system exists before any is linked.
TEST_F(ParticleBuildTest, SubEmittersAndCollisionPlanesLinkOnceEverySystemExists) {
    Build({{"burst", {{"id", 1}, {"renderer", Json::object()}}},
           {"floor", {{"id", 5}}},
           {"rocket",
            {{"id", 2},
             {"renderer", Json::object()},
             {"collision", {{"baseProperties", {{"enabled", true}}}, {"instanceIds", {5, 42}}}},
             {"subEmitters",
              {{"baseProperties", Json::object()}, {"instanceIds", {1, 5}}, {"subEmitterTypes", {2, 0}}, {"subEmitterProperties", {3, 0}}}}}}});
    auto rocket = SystemOf(2);
    ASSERT_TRUE(rocket);
    // Unknown ids and nodes without a system are left out.
    ASSERT_EQ(rocket->Collision().planes.size(), 1u);
    // A collision plane needs only a node: the floor has no particle system and is still linked,
    // while 42 belongs to no node.
    EXPECT_EQ(rocket->Collision().planes[0], engine::Ref<engine::Transform>(&import->nodeObjects[1]->GetTransform()));
    // Of the ids 1 and 5, the floor's 5 is dropped because it has no system. Types and properties
    // are read at the same place as the id, so the entry for 1 keeps its 2 and 3.
    ASSERT_EQ(rocket->SubEmitters().subEmitters.size(), 1u);
    const auto& entry = rocket->SubEmitters().subEmitters[0];
    EXPECT_EQ(entry.system, SystemOf(0));
    EXPECT_EQ(entry.type, engine::ParticleSystemSubEmitterType::Death);
    // The 3 is a set of flags, colour and size together.
    EXPECT_EQ(entry.properties, engine::InheritColor | engine::InheritSize);
    // Linking moves the burst from the scene's top level to below the rocket, so the rocket's
    // transform now carries it.
    EXPECT_EQ(import->nodeObjects[0]->GetTransform().Parent(), engine::Ref<engine::Transform>(&rocket->GetTransform()));
}

TEST_F(ParticleBuildTest, LookupsPreferTheLaterNodeAndSkipNodesWithoutAnObjectOrId) {
    Build({{"first", {{"id", 4}}}, {"zero", {{"id", 0}, {"renderer", Json::object()}}}, {"second", {{"id", 4}, {"renderer", Json::object()}}},
           {"bare", {{"id", 6}}}});
    // Nodes 0 and 2 both have id 4, and the later one replaces the earlier.
    EXPECT_EQ(instantiator->LookupNodeObject(4), import->nodeObjects[2]);
    // An id of 0 counts as none: this node has a renderer, yet it cannot be looked up and gets no
    // system.
    EXPECT_FALSE(instantiator->LookupNodeObject(0));
    // An unknown id gives an empty reference and does not throw.
    EXPECT_FALSE(instantiator->LookupNodeObject(7));
    EXPECT_TRUE(SystemOf(2));
    EXPECT_FALSE(SystemOf(0));
    EXPECT_FALSE(SystemOf(1));
    // No renderer: no system.
    EXPECT_FALSE(SystemOf(3));
}

TEST_F(ParticleBuildTest, AValueOfTheWrongTypeStopsTheImportNamingIt) {
    // The messages give the path to the value, as in main.maxParticles. A space number outside the
    // known ones, a negative seed and sub-emitter lists of unequal length are refused like a wrong
    // type.
    const std::pair<Json, const char*> cases[] = {
        {{{"id", 1}, {"renderer", Json::object()}, {"main", {{"maxParticles", "lots"}}}}, "main.maxParticles"},
        {{{"id", 1}, {"renderer", {{"enabled", 1}}}}, "renderer.enabled"},
        {{{"id", "one"}, {"renderer", Json::object()}}, ".id"},
        {{{"id", 1}, {"renderer", Json::object()}, {"main", {{"simulationSpace", 7}}}}, "main.simulationSpace"},
        {{{"id", 1}, {"renderer", Json::object()}, {"randomSeed", -1}}, "randomSeed"},
        {{{"id", 1}, {"renderer", Json::object()}, {"subEmitters", {{"instanceIds", {1}}, {"subEmitterTypes", Json::array()}}}},
         "each sub-emitter needs one of each"},
    };
    for (const auto& entry : cases) {
        // Named references take the place of a structured binding, which a lambda may not capture
        // before C++20.
        const auto& description = entry.first;
        const auto& fault = entry.second;
        SCOPED_TRACE(fault);
        // Build lets the error through to its caller. In a spot the same error ends as a warning
        // and the load still succeeds, as the last test shows.
        EXPECT_THAT([&] { Build({{"a", description}}); }, ::testing::ThrowsMessage<ParticlesFormatError>(HasSubstr(fault)));
        // Build threw with the scene's objects already standing. The next round overwrites parent,
        // so they have to go while it still points to them.
        TearDown();
    }
}

// The particles spot through its template, files from an in-memory downloader.
class ParticlesSpotTest : public ::testing::Test {
protected:
    ParticlesSpotTest() {
        project->Bind<IAssetDownloader<DownloadedFile>>().FromInstance(
            std::static_pointer_cast<IAssetDownloader<DownloadedFile>>(files));
        project->Bind<IRuntimeShaders>().FromInstance(
            std::static_pointer_cast<IRuntimeShaders>(std::make_shared<testing::NoRuntimeShaders>()));
        project->Bind<ILocalizationProvider>().To<LocalizationProvider>().AsSingle();
        project->Bind<ISpaceInputModel>().To<SpaceInputModel>().AsSingle();
        project->Bind<ActionFactory>().FromInstance(std::static_pointer_cast<ActionFactory>(std::make_shared<testing::NoActions>()));
        project->Initialize();
        // The described node comes second, so a system put on the first node would be noticed by
        // its name.
        const std::string text = SceneText({{"holder", nullptr}, {"sparks", {{"id", 3}, {"renderer", {{"material", 0}}}}}});
        files->files["http://fx/sparks.glb"] = Glb({{kJson, text}});
        // The same scene as in the binary file, here as text within a package, so a difference in
        // the outcome comes from the packing alone.
        files->files["http://fx/sparks.zip"] = testing::ZipBytes({{"sparks.gltf", text}});
        // A text where true or false belongs: the file itself is sound and only its description is
        // refused.
        files->files["http://fx/broken.glb"] =
            Glb({{kJson, SceneText({{"sparks", {{"id", 3}, {"renderer", {{"enabled", "yes"}}}}}})}});
    }
    ~ParticlesSpotTest() override {
        project->Dispose();
        // The cache belongs to the class, not to this fixture, and would otherwise carry files
        // over to the next test.
        GLTFFilesDownloader::ClearCache();
    }
    // Runs a fixed number of frames and checks nothing itself; callers test the state afterwards,
    // which fails if the frames were too few.
    void Settle(int frames = 6) {
        for (int i = 0; i < frames; ++i) runtime.Tick();
    }
    // Type 22 makes the serializer give a ParticlesSpotResponse, and textBlob carries the file's
    // url. The spot is returned active but not yet loaded.
    std::shared_ptr<ParticlesSpotModel> Create(const std::string& url) {
        const nlohmann::json json = {{"type", 22}, {"uuid", Guid::NewGuid().ToString()}, {"textBlob", url}};
        auto record = std::dynamic_pointer_cast<ParticlesSpotResponse>(
            testing::CoreSerializer().Deserialize<std::shared_ptr<SpotResponse>>(json.dump()));
        auto spot = std::dynamic_pointer_cast<ParticlesSpotModel>(
            di::CreateFromTemplate<ISpotModel>(*project, *ParticlesSpotTemplate(), nullptr, record));
        spot->IsActiveSelf().SetValue(true);
        return spot;
    }
    // The container below which a load puts the scene. It exists before any load and then has no
    // children.
    static engine::Transform& Content(const ParticlesSpotModel& spot) {
        return spot.SceneObject()->GetComponent<ParticlesSpotView>()->ContentContainer->GetTransform();
    }
    // Inactive objects are searched too, so an empty list means that no system was made, not that
    // one is switched off.
    static std::vector<engine::Ref<engine::ParticleSystem>> Systems(const ParticlesSpotModel& spot) {
        return Content(spot).GetComponentsInChildren<engine::ParticleSystem>(true);
    }

    testing::TestRuntime runtime;
    std::shared_ptr<testing::FakeFileDownloader> files = std::make_shared<testing::FakeFileDownloader>();
    std::shared_ptr<di::DiContainer> project = di::DiContainer::Create();
};

// The binary file is deleted as soon as it is delivered: its descriptions are read before that.
TEST_F(ParticlesSpotTest, ABinaryFileLoadsWithItsParticleSystemsPlaying) {
    auto spot = Create("http://fx/sparks.glb");
    spot->Load().Execute();
    // Checked before the first frame has run, while the load is still waiting for its file.
    EXPECT_EQ(spot->LoadState().Value(), LoadStates::Loading);
    Settle();
    ASSERT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
    EXPECT_FLOAT_EQ(spot->LoadProgress().Value(), 1.0f);
    ASSERT_EQ(Content(*spot).ChildCount(), 1);
    auto& scene = Content(*spot).GetChild(0);
    EXPECT_TRUE(scene.GetGameObject().ActiveSelf());
    // The scene is shown at its own scale, with no fitting to a size.
    ExpectNear(scene.LocalScale(), {1, 1, 1});
    const auto systems = Systems(*spot);
    ASSERT_EQ(systems.size(), 1u);
    EXPECT_EQ(systems[0]->GetGameObject().Name(), "sparks");
    EXPECT_TRUE(systems[0]->IsPlaying());
    // The state controller fixed the seed after loading.
    EXPECT_FALSE(systems[0]->UseAutoRandomSeed());
    // Pausing holds the system's speed.
    spot->Pause().Execute();
    EXPECT_EQ(systems[0]->Main().simulationSpeed, 0.0f);
    spot->Resume().Execute();
    EXPECT_EQ(systems[0]->Main().simulationSpeed, 1.0f);
}

TEST_F(ParticlesSpotTest, PackagesEmptyUrlsAndBadDescriptionsLoadWithoutParticles) {
    struct Case {
        const char* url;
        int children;
        const char* warning;  // empty: none expected
    };
    // An empty url gives no scene. The package and the file with the bad description both give
    // theirs, hence one child, but without systems. Only the bad description is expected to leave
    // a warning, and even that does not fail the load.
    for (const Case& c : {Case{"", 0, ""}, Case{"http://fx/sparks.zip", 1, ""},
                          Case{"http://fx/broken.glb", 1, "renderer.enabled must be true or false"}}) {
        SCOPED_TRACE(c.url);
        // Made anew in each round, so that it holds only that round's warnings.
        testing::Warnings warnings;
        auto spot = Create(c.url);
        spot->Load().Execute();
        // With no url there is nothing to wait for, so the load has to be over before any frame
        // runs.
        if (!*c.url) {
            EXPECT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
            EXPECT_FLOAT_EQ(spot->LoadProgress().Value(), 1.0f);
        }
        Settle();
        ASSERT_EQ(spot->LoadState().Value(), LoadStates::Loaded);
        EXPECT_EQ(Content(*spot).ChildCount(), c.children);
        EXPECT_TRUE(Systems(*spot).empty());
        if (*c.warning) {
            EXPECT_THAT(warnings.All(), HasSubstr(c.warning));
        }
        // Disposed within the round, so the next spot starts without this one still running.
        spot->Dispose();
    }
}

}  // namespace
}  // namespace korvan
