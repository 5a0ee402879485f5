// The `korvan open` command on the shipped spaces and on spaces fetched by uuid from a loopback
// backend: exit codes, text and JSON reports.

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/testing/SourceDir.h"
#include "platform/testing/LoopbackServer.h"
#include "tools/korvan/KorvanCommand.h"

using namespace korvan::tool;
using korvan::testing::LoopbackReply;
using korvan::testing::LoopbackServer;
using korvan::testing::RecordedRequest;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// Calls the command's Open with options built here, without going through the command line. The
// file and uuid helpers both end in Open(const OpenOptions&), which stores the exit code's
// matching output in `out` and `err` for the test to inspect. KorvanOpenUuidTest adds a backend to
// the same helpers.
class KorvanCommandTest : public ::testing::Test {
protected:
    KorvanCommandTest() {
        folder = std::filesystem::temp_directory_path() / ("korvan-tool-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~KorvanCommandTest() override { std::filesystem::remove_all(folder); }

    // `space` is a file name under testdata/spaces. Its existence is not checked here, which lets
    // a test pass a missing file on purpose.
    int Open(const std::string& space, bool json) {
        OpenOptions options = Options(json);
        options.file = korvan::testing::SourceDir() + "/testdata/spaces/" + space;
        return Open(options);
    }
    // A file of `content` in the test's folder, under `name`.
    std::string Write(const std::string& name, const std::string& content) const {
        const auto path = (folder / name).string();
        // The temporary stream is closed at the end of this statement, so the content is on disk
        // before the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // `open --uuid ... --backend ...` with `arguments`.
    int OpenUuid(const std::vector<std::string>& arguments, bool json) {
        OpenOptions options = Options(json);
        options.backend = korvan::ParseOpenSpaceFromBackendArguments(arguments);
        return Open(options);
    }
    // Ten seconds replace the default 300 so that a stuck load fails soon. Data and cache paths
    // lie in the test's folder, which keeps the user's own data out of the run and lets a test
    // look at what was stored.
    OpenOptions Options(bool json) const {
        OpenOptions options;
        options.json = json;
        options.timeoutSeconds = 10;
        options.runtime.persistentDataPath = (folder / "data").string();
        options.runtime.temporaryCachePath = (folder / "cache").string();
        return options;
    }
    // Clears the last run's output first; without that, Summary would find two JSON documents
    // after a second run and fail to parse.
    int Open(const OpenOptions& options) {
        out.str("");
        err.str("");
        return korvan::tool::Open(options, out, err);
    }
    // Valid only after a run with json set. The parser throws on anything besides a single JSON
    // value, so each use also checks that no progress or log text was mixed into the output.
    nlohmann::json Summary() const { return nlohmann::json::parse(out.str()); }

    std::filesystem::path folder;
    std::ostringstream out, err;
};

}  // namespace

// The counts per type add up to the records: 2 blocks, 3 unknown and 1 image make 6, all created.
// The second run checks the text form, which reports the loading state on its way to the final
// one.
TEST_F(KorvanCommandTest, ALoadedSpaceExitsZeroAndReportsItsSpotsPerType) {
    EXPECT_EQ(Open("code-and-unknown.json", true), kLoaded);
    auto summary = Summary();
    EXPECT_EQ(summary["state"], "Loaded");
    EXPECT_EQ(summary["progress"], 1.0);
    EXPECT_EQ(summary["space"]["name"], "Scripted gallery");
    EXPECT_EQ(summary["spots"]["BlocksSpotResponse"], 2);
    EXPECT_EQ(summary["spots"]["UnknownSpotResponse"], 3);
    EXPECT_EQ(summary["spotRecords"], 6);
    EXPECT_EQ(summary["spots"]["ImageSpotResponse"], 1);
    EXPECT_EQ(summary["spotsCreated"], 6);
    EXPECT_TRUE(summary["skipped"].empty());
    EXPECT_TRUE(summary["errors"].empty());

    EXPECT_EQ(Open("code-and-unknown.json", false), kLoaded);
    EXPECT_THAT(out.str(), HasSubstr("spots: 6 of 6 created"));
    EXPECT_THAT(out.str(), HasSubstr("loading\n"));
    EXPECT_THAT(out.str(), HasSubstr("state: Loaded\n"));
}

TEST_F(KorvanCommandTest, TheReportGivesTheSpacesBoundsAndProfilerTotals) {
    OpenOptions options = Options(true);
    options.file = Write("two-scripts.json", R"({"id": "6b1f0c2e-4a7d-4e58-9c3b-7d2e1f0a9b02", "name": "Two scripts",
        "spotData": [
          {"type": 17, "guid": "6b1f0c2e-4a7d-4e58-9c3b-000000000011", "textBlob": "", "position": {"x": 2, "y": 0, "z": 0}},
          {"type": 17, "guid": "6b1f0c2e-4a7d-4e58-9c3b-000000000012", "textBlob": "", "position": {"x": 0, "y": 1, "z": -1}}
        ]})");
    EXPECT_EQ(Open(options), kLoaded);
    auto summary = Summary();
    // The spots stand at (2, 0, 0) and (0, 1, -1), so the box runs from (0, 0, -1) to (2, 1, 0):
    // centre (1, 0.5, -0.5), size (2, 1, 1). The spots add no extent of their own. These values
    // are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(summary["bounds"]["center"], nlohmann::json({{"x", 1.0}, {"y", 0.5}, {"z", -0.5}}));
    EXPECT_EQ(summary["bounds"]["size"], nlohmann::json({{"x", 2.0}, {"y", 1.0}, {"z", 1.0}}));
    EXPECT_EQ(summary["profiler"], nlohmann::json({{"renderers", 2}, {"materials", 2}}));  // one each per spot

    options.json = false;
    EXPECT_EQ(Open(options), kLoaded);
    EXPECT_THAT(out.str(), HasSubstr("bounds: center (1, 0.5, -0.5), size (2, 1, 1)\n"));
    EXPECT_THAT(out.str(), HasSubstr("profiler: 2 renderers, 2 materials\n"));
}

// Every type number this build does not know becomes an Unknown spot: nothing is skipped.
TEST_F(KorvanCommandTest, SpotsOfTypesThisBuildDoesNotKnowAreCreatedAsUnknownSpots) {
    // Despite the file's name, both of its records become spots.
    EXPECT_EQ(Open("all-skipped.json", true), kLoaded);
    auto summary = Summary();
    EXPECT_EQ(summary["spotRecords"], 2);
    EXPECT_EQ(summary["spotsCreated"], 2);
    EXPECT_EQ(summary["spots"]["UnknownSpotResponse"], 2);
    EXPECT_TRUE(summary["skipped"].empty());

    EXPECT_EQ(Open("all-skipped.json", false), kLoaded);
    EXPECT_THAT(out.str(), HasSubstr("spots: 2 of 2 created\n"));
    // The text report leaves the line out when nothing was skipped, where the JSON summary keeps
    // an empty list.
    EXPECT_THAT(out.str(), Not(HasSubstr("skipped:")));
}

TEST_F(KorvanCommandTest, BytesThatAreNotUtf8AreShownEscapedInEveryReport) {
    // Byte FF never occurs in UTF-8, and C3 must be followed by a byte from 80 to BF, which 28 is
    // not. So both the path and the record hold invalid text, and the record is refused.
    const std::string path = Write("bad-\xFF.json", "{\"name\": \"\xC3\x28\"}");
    for (const bool json : {true, false}) {
        OpenOptions options = Options(json);
        options.file = path;
        EXPECT_EQ(Open(options), kBadInput);
        if (json) {
            // The parse would already fail if raw bytes had reached the summary, since JSON text
            // must be valid UTF-8. The expected strings hold a backslash, an x and two hex digits
            // in place of each bad byte.
            const auto summary = Summary();
            EXPECT_EQ(summary["state"], "Invalid");
            const std::string error = summary["errors"][0];
            EXPECT_THAT(error, HasSubstr("bad-\\xFF.json holds no valid space record"));
            EXPECT_THAT(error, HasSubstr("\\xC3"));
        } else {
            EXPECT_THAT(out.str(), HasSubstr("error: " + (folder / "bad-\\xFF.json").string()));
        }
    }
}

TEST_F(KorvanCommandTest, HostileFilesAreRefusedAsBadInputWithoutReadingThemWhole) {
    // Opening a pipe for reading normally waits for a writer, and none ever comes here, so a run
    // that simply opened the file would hang instead of failing.
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    struct Case {
        std::string file;
        std::string says;
    };
    // With the limit lowered to 64 bytes, big.json is too large at 9 + 100 + 2 = 111 bytes. The
    // null, array and blank files stay below it, so they reach the parser and are refused for
    // their content.
    std::vector<Case> cases = {
        {folder.string(), "is a directory"},
        {(folder / "fifo").string(), "is not a regular file"},
        {Write("big.json", R"({"name":")" + std::string(100, 'x') + R"("})"), "larger than the limit of 64 bytes"},
        {Write("null.json", "null"), "expected a space object, got null"},
        {Write("array.json", "[1, 2]"), "expected a space object, got an array"},
        {Write("blank.json", "  \n"), "holds no valid space record"},
    };
    // This device can be read without end and reports no useful size, so a check of the size alone
    // would not stop it.
    if (std::filesystem::exists("/dev/zero")) cases.push_back({"/dev/zero", "is not a regular file"});
    for (const Case& c : cases) {
        OpenOptions options = Options(true);
        options.file = c.file;
        options.maxFileBytes = 64;
        EXPECT_EQ(Open(options), kBadInput) << c.file;
        EXPECT_EQ(Summary()["state"], "Invalid") << c.file;
        EXPECT_THAT(Summary()["errors"][0].get<std::string>(), HasSubstr(c.says)) << c.file;
    }
}

// Without spots there is no share of loaded ones to work out, yet progress must still end at 1.0,
// shown as 100% in text.
TEST_F(KorvanCommandTest, AnEmptySpaceLoadsWithFullProgress) {
    EXPECT_EQ(Open("empty.json", true), kLoaded);
    EXPECT_EQ(Summary()["progress"], 1.0);
    EXPECT_EQ(Open("empty.json", false), kLoaded);
    EXPECT_THAT(out.str(), HasSubstr("progress: 100%"));
}

// Both forms carry the reason code and the message: JSON has the code in its own field, while text
// puts it in brackets after the state.
TEST_F(KorvanCommandTest, AnUnsupportedSpaceExitsWithTheReasonOfTheSupportCheck) {
    EXPECT_EQ(Open("outdated.json", true), kUnsupported);
    EXPECT_EQ(Summary()["state"], "Unsupported");
    EXPECT_EQ(Summary()["reason"], "OUTDATED");
    EXPECT_EQ(Summary()["errors"][0], "Space requires Core version: 1.5.0");

    EXPECT_EQ(Open("invalid-assets.json", false), kUnsupported);
    EXPECT_THAT(out.str(), HasSubstr("state: Unsupported (ASSETS_VALIDATION_FAILED)"));
    EXPECT_THAT(out.str(), HasSubstr("error: Space is missing or contains invalid assets"));
}

// A file with bad content and a file that isn't there share an exit code, so only the message
// tells them apart.
TEST_F(KorvanCommandTest, AnUnreadableOrMalformedFileIsReportedAsBadInput) {
    EXPECT_EQ(Open("malformed.json", true), kBadInput);
    EXPECT_EQ(Summary()["state"], "Invalid");
    EXPECT_THAT(Summary()["errors"][0].get<std::string>(), HasSubstr("holds no valid space record"));
    EXPECT_EQ(Open("missing.json", false), kBadInput);
    EXPECT_THAT(out.str(), HasSubstr("cannot read"));
}

// The shipped spot types draw nothing, so a ray misses and a camera sees no spot; the hit paths
// are the SDK's and are tested with box spots there.
TEST_F(KorvanCommandTest, ARayAndACameraTestRunAfterLoading) {
    OpenOptions options = Options(true);
    options.file = korvan::testing::SourceDir() + "/testdata/spaces/code-and-unknown.json";
    options.ray = ParsePointAndDirection("0,1.5,-2,0,0,1");
    options.cameraTest = ParsePointAndDirection("0,1.5,-2,0,0,1");
    ASSERT_EQ(Open(options), kLoaded);
    // A miss is reported as an empty uuid with distance 0, and a camera that sees nothing as an
    // empty list. The keys are there whenever the test was asked for, so a reader of the summary
    // must look at the uuid, not the distance, to tell a hit.
    EXPECT_EQ(Summary()["ray"], nlohmann::json({{"uuid", ""}, {"distance", 0.0}}));
    EXPECT_EQ(Summary()["cameraTest"], nlohmann::json::array());

    options.json = false;
    ASSERT_EQ(Open(options), kLoaded);
    EXPECT_THAT(out.str(), HasSubstr("ray: no spot hit\n"));
    EXPECT_THAT(out.str(), HasSubstr("camera test: no spot visible\n"));
    // Without the options, neither is reported.
    EXPECT_EQ(Open("code-and-unknown.json", true), kLoaded);
    EXPECT_FALSE(Summary().contains("ray"));
    EXPECT_FALSE(Summary().contains("cameraTest"));
}

// A model served on loopback is drawn in the final view the tests use, so a ray hits it.
TEST_F(KorvanCommandTest, ARayAndACameraTestFindAModelOfTheSpace) {
    std::ifstream model(korvan::testing::SourceDir() + "/testdata/gltf/tall.glb", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(model)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    LoopbackServer server;
    // The route has to be in place before Open, because the model is fetched during the load.
    server.On("GET", "/tall.glb").Reply(200, bytes, "model/gltf-binary");
    const std::string spot = "6b1f0c2e-4a7d-4e58-9c3b-000000000101";
    OpenOptions options = Options(true);
    options.file = Write("model.json", R"({"id":"6b1f0c2e-4a7d-4e58-9c3b-7d2e1f0a9b99","name":"Model","version":"1.4.0",
        "spotData":[{"type":16,"guid":")" + spot + R"(","name":"Tall","autoShow":true,"gltfUrl":")" +
                                             server.Url("/tall.glb") + R"(","position":{"x":0,"y":0,"z":2}}]})");
    // The ray starts at z = 5 and runs towards negative z; the model stands at z = 2, which gives
    // the expected distance of 5 - 2 = 3.
    options.ray = ParsePointAndDirection("0,0.17,5,0,0,-1");
    options.cameraTest = ParsePointAndDirection("0,0.2,5,0,0,-1");
    ASSERT_EQ(Open(options), kLoaded) << out.str() << err.str();
    const auto summary = Summary();
    EXPECT_EQ(summary["ray"]["uuid"], spot);
    // With the default range of 1000 m a first estimate may be off by 1000 / 255, about 3.9 m. The
    // 0.05 m tolerance therefore holds only if the ray test is repeated with nearer limits.
    EXPECT_NEAR(summary["ray"]["distance"].get<double>(), 3.0, 0.05);
    ASSERT_EQ(summary["cameraTest"].size(), 1u);
    EXPECT_EQ(summary["cameraTest"][0]["uuid"], spot);
    EXPECT_GT(summary["cameraTest"][0]["share"].get<double>(), 0.0);
}

TEST_F(KorvanCommandTest, ScriptsRunAfterTheLoadAndTheirOutputAndPosesAreReported) {
    OpenOptions options = Options(true);
    options.file = korvan::testing::SourceDir() + "/testdata/blocks/scripted-timers.json";
    // One second of frame time is 60 frames, which lets the scripts' timers fire. It passes
    // without waiting for the real clock.
    options.runSeconds = 1.0;
    EXPECT_EQ(Open(options), kLoaded);
    auto summary = Summary();
    EXPECT_EQ(summary["scriptLog"], nlohmann::json::parse(R"(["start", "three"])"));
    ASSERT_EQ(summary["scriptErrors"].size(), 2u);
    const auto& broken = summary["scriptErrors"][0];
    EXPECT_EQ(broken["codeSpot"], "Broken");
    EXPECT_EQ(broken["line"], 2);
    EXPECT_EQ(broken["snippet"], "001 var a = 1;\n002 missing();\n003 var b = 2;");
    // A script that never ends by itself is stopped by its instruction budget, so the frame loop
    // goes on and the other scripts' results still reach the summary.
    EXPECT_THAT(summary["scriptErrors"][1]["message"].get<std::string>(),
                HasSubstr("[ApplicationError] Korvan Blocks error: The script ran past its instruction budget in Runaway"));
    const auto& marker = summary["poses"]["b10c0000-0000-4000-8000-000000000104"];
    EXPECT_EQ(marker["position"], nlohmann::json::parse(R"({"x": 1, "y": 2, "z": 3})"));
    EXPECT_EQ(marker["scale"], nlohmann::json::parse(R"({"x": 2, "y": 2, "z": 2})"));
    EXPECT_EQ(summary["poses"].size(), 4u);

    options.json = false;
    options.runSeconds.reset();
    EXPECT_EQ(Open(options), kLoaded);
    EXPECT_THAT(out.str(), HasSubstr("script log: start\n"));
    EXPECT_THAT(out.str(), HasSubstr("Broken (Line 2, Column 0)\n001 var a = 1;\n002 missing();"));
    EXPECT_THAT(out.str(), Not(HasSubstr("poses")));
}

TEST_F(KorvanCommandTest, AScriptMovesTurnsAndHidesASpotOverTime) {
    OpenOptions options = Options(true);
    options.file = korvan::testing::SourceDir() + "/testdata/spaces/scripted-moves.json";
    options.runSeconds = 3.0;
    ASSERT_EQ(Open(options), kLoaded) << out.str() << err.str();
    const auto summary = Summary();
    EXPECT_EQ(summary["scriptErrors"].size(), 0u) << summary["scriptErrors"].dump();
    // The second entry is an object the script logged, so its JSON text arrives as a string inside
    // the list. It records the same position as the final pose checked below.
    EXPECT_EQ(summary["scriptLog"], nlohmann::json::parse(R"(["moved", "hidden at {\"x\":2,\"y\":0,\"z\":1}"])"));
    const auto& crate = summary["poses"]["5c0d0000-0000-4000-8000-000000000202"];
    // Compares each component to within a thousandth, since poses reached step by step in floating
    // point need not be exact.
    const auto near = [](const nlohmann::json& v, double x, double y, double z) {
        return std::abs(v["x"].get<double>() - x) < 1e-3 && std::abs(v["y"].get<double>() - y) < 1e-3 &&
               std::abs(v["z"].get<double>() - z) < 1e-3;
    };
    EXPECT_TRUE(near(crate["position"], 2, 0, 1)) << crate.dump();
    EXPECT_TRUE(near(crate["rotation"], 0, 45, 0)) << crate.dump();
    EXPECT_TRUE(near(crate["scale"], 2, 2, 2)) << crate.dump();
    // A hidden spot keeps its entry and its last pose in the summary; only the active flag
    // changes.
    EXPECT_EQ(crate["active"], false);
}

// The sample space with its model served on loopback in place of its model host: the script
// switches the box's physics on and it lands on the floor.
TEST_F(KorvanCommandTest, AScriptDropsABoxThatComesToRestOnTheFloor) {
    const auto read = [](const std::string& path) {
        std::ifstream file(korvan::testing::SourceDir() + path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    };
    const std::string model = read("/testdata/gltf/box.glb");
    std::string space = read("/testdata/spaces/falling-box.json");
    ASSERT_FALSE(model.empty());
    LoopbackServer server;
    server.On("GET", "/box.glb").Reply(200, model, "model/gltf-binary");
    const std::string host = "http://models.korvan.test/box.glb";
    // The address must be found first: replace throws when given npos as its position. The
    // loopback server's address is only known at run time, so it cannot stand in the shipped file.
    ASSERT_NE(space.find(host), std::string::npos);
    space.replace(space.find(host), host.size(), server.Url("/box.glb"));
    OpenOptions options = Options(true);
    options.file = Write("falling-box.json", space);
    // Three seconds, or 180 frames, cover the fall and the bounces, so that the pose is taken at
    // rest.
    options.runSeconds = 3.0;
    ASSERT_EQ(Open(options), kLoaded) << out.str() << err.str();
    const auto summary = Summary();
    EXPECT_EQ(summary["scriptErrors"].size(), 0u) << summary["scriptErrors"].dump();
    // A landing may bounce once or twice; each touch after a quarter second is another event.
    ASSERT_FALSE(summary["scriptLog"].empty());
    for (const auto& line : summary["scriptLog"]) EXPECT_EQ(line, "landed on the floor");
    // The half-metre box stands on the floor: its centre, the spot's position, 0.25 m up.
    const auto& box = summary["poses"]["5c0d0000-0000-4000-8000-000000000302"]["position"];
    EXPECT_NEAR(box["y"].get<double>(), 0.25, 0.02) << box.dump();
    // The box falls straight down, so x and z must stay where they were within the same two
    // centimetres.
    EXPECT_NEAR(box["x"].get<double>(), 0.0, 0.02) << box.dump();
    EXPECT_NEAR(box["z"].get<double>(), 1.0, 0.02) << box.dump();
}

// These run the whole command line without the fixture. No a.json is needed, because wrong
// arguments must be refused before the file is looked at; otherwise the exit code would be
// kBadInput.
TEST(KorvanCommandLine, MalformedVectorsAreWrongUsage) {
    // Covers too few and too many numbers, letters, a zero direction, a value that isn't finite,
    // an empty field, a trailing comma and a space inside a field. 1e99 is a valid double but lies
    // beyond the largest float, about 3.4e38.
    const std::vector<std::string> wrong = {
        "",           "1,2,3",     "1,2,3,4,5,6,7", "a,b,c,d,e,f", "1,2,3,0,0,0",
        "1,2,3,4,5,nan", "1,,3,4,5,6", "1,2,3,4,5,6,", "1 ,2,3,4,5,6", "1e99,2,3,4,5,6",
    };
    for (const char* option : {"--ray", "--camera-test"}) {
        for (const auto& value : wrong) {
            std::ostringstream out, err;
            EXPECT_EQ(korvan::tool::Run({"open", "a.json", option, value}, out, err), kUsage) << option << " " << value;
            EXPECT_THAT(err.str(), HasSubstr(std::string(option) + " takes ")) << value;
            EXPECT_THAT(err.str(), HasSubstr("(got '" + value + "')")) << value;
        }
        std::ostringstream out, err;
        EXPECT_EQ(korvan::tool::Run({"open", "a.json", option}, out, err), kUsage) << option;
        EXPECT_THAT(err.str(), HasSubstr("six numbers in metres"));
    }
    // Signs, fractions and exponents are accepted: "3e0" gives 3. A direction needs just one part
    // that isn't zero.
    const auto parsed = ParsePointAndDirection("-1.5,2,3e0,0,0,-1");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(korvan::Vector3(-1.5f, 2, 3), parsed->point);
    EXPECT_EQ(korvan::Vector3(0, 0, -1), parsed->direction);
}

// Help that was asked for is a success and goes to `out`, while the usage shown after a mistake
// goes to `err`.
TEST(KorvanCommandLine, HelpPrintsTheUsageOnStandardOutput) {
    for (const char* help : {"--help", "-h"}) {
        std::ostringstream out, err;
        EXPECT_EQ(korvan::tool::Run({help}, out, err), 0) << help;
        EXPECT_THAT(out.str(), HasSubstr("usage: korvan open FILE [--json]")) << help;
        EXPECT_EQ(err.str(), "") << help;
    }
}

TEST(KorvanCommandLine, RefusesWhatItDoesNotUnderstand) {
    std::ostringstream out, err;
    EXPECT_EQ(korvan::tool::Run({}, out, err), kUsage);
    EXPECT_EQ(korvan::tool::Run({"close", "x.json"}, out, err), kUsage);
    EXPECT_EQ(korvan::tool::Run({"open"}, out, err), kUsage);
    EXPECT_EQ(korvan::tool::Run({"open", "a.json", "b.json"}, out, err), kUsage);
    // 1e9 is a well-formed number and is still refused, so the run time has an upper limit as well
    // as a lower one. "2s" shows that text left over after the number counts as a mistake.
    for (const char* seconds : {"-1", "soon", "1e9", "2s"})
        EXPECT_EQ(korvan::tool::Run({"open", "a.json", "--run", seconds}, out, err), kUsage) << seconds;
    EXPECT_EQ(korvan::tool::Run({"open", "a.json", "--run"}, out, err), kUsage);
    EXPECT_EQ(korvan::tool::Run({"open", "a.json", "--yaml"}, out, err), kUsage);
    EXPECT_THAT(err.str(), HasSubstr("usage: korvan open FILE [--json]"));
    EXPECT_THAT(err.str(), HasSubstr("korvan open --uuid ID --backend URL [--pincode CODE] [--json]"));

    const std::string uuid = "6f1c2b9e-0d4a-4c57-9a61-2f3e8b7d5c10";
    // In turn: an ID that is no uuid, a uuid without a backend, a backend without a uuid, a
    // pincode for a file, and a file together with a uuid. `err` is cleared for each, so an
    // earlier case's usage text cannot satisfy the check.
    for (const auto& wrong : std::vector<std::vector<std::string>>{
             {"open", "--uuid", "nope", "--backend", "http://127.0.0.1:9"},
             {"open", "--uuid", uuid},
             {"open", "--backend", "http://127.0.0.1:9"},
             {"open", "a.json", "--pincode", "1234"},
             {"open", "a.json", "--uuid", uuid, "--backend", "http://127.0.0.1:9"},
         }) {
        err.str("");
        EXPECT_EQ(korvan::tool::Run(wrong, out, err), kUsage) << ::testing::PrintToString(wrong);
        EXPECT_THAT(err.str(), HasSubstr("usage:"));
    }
}

// Spaces served at /api/v2/Space/<uuid> by a loopback backend.
class KorvanOpenUuidTest : public KorvanCommandTest {
protected:
    static constexpr const char* kUuid = "6f1c2b9e-0d4a-4c57-9a61-2f3e8b7d5c10";
    // The record has no spots, so loading it needs nothing beyond the one fetch. The default
    // version passes the support check; a test passes a newer one to be refused.
    static std::string SpaceJson(const std::string& name, const std::string& version = "1.4.0") {
        return std::string(R"({"id":")") + kUuid + R"(","name":")" + name + R"(","version":")" + version +
               R"(","spotData":[]})";
    }
    std::string Path() const { return std::string("/api/v2/Space/") + kUuid; }
    // The backend argument is the base address only; the command itself appends /Space/ and the
    // uuid, which gives the route in Path().
    std::vector<std::string> Arguments(std::vector<std::string> extra = {}) const {
        std::vector<std::string> arguments = {"--uuid", kUuid, "--backend", server.Url("/api/v2")};
        arguments.insert(arguments.end(), extra.begin(), extra.end());
        return arguments;
    }

    // Each test gets its own server, so the list of recorded requests starts empty and can be
    // counted exactly.
    LoopbackServer server;
};

TEST_F(KorvanOpenUuidTest, AFetchedSpaceIsLoadedAndReportedLikeAFile) {
    server.On("GET", Path()).Reply(200, SpaceJson("Remote gallery"), "application/json");
    EXPECT_EQ(OpenUuid(Arguments(), true), kLoaded);
    auto summary = Summary();
    EXPECT_EQ(summary["state"], "Loaded");
    EXPECT_EQ(summary["space"]["id"], kUuid);
    EXPECT_EQ(summary["space"]["name"], "Remote gallery");
    EXPECT_EQ(summary["progress"], 1.0);
    EXPECT_TRUE(summary["errors"].empty());

    EXPECT_EQ(OpenUuid(Arguments(), false), kLoaded);
    EXPECT_THAT(out.str(), HasSubstr(std::string("space: Remote gallery (") + kUuid + ")\n"));
    EXPECT_THAT(out.str(), HasSubstr("state: Loaded\n"));
}

TEST_F(KorvanOpenUuidTest, AProtectedSpaceOpensWithThePincodeGivenWhichIsNotRemembered) {
    // Answers with the space only when the right pincode comes in the header; a missing or wrong
    // one gets 403.
    server.On("GET", Path()).Handle([](const RecordedRequest& request, LoopbackReply& reply) {
        reply.ContentType = "application/json";
        if (request.Header("pincode") == "1234") {
            reply.Body = SpaceJson("Protected");
        } else {
            reply.Status = 403;
            reply.Body = R"({"status":403,"title":"Forbidden"})";
        }
    });
    EXPECT_EQ(OpenUuid(Arguments({"--pincode", "1234"}), true), kLoaded);
    EXPECT_EQ(Summary()["space"]["name"], "Protected");
    const auto requests = server.Requests("GET", Path());
    // The first request goes out without the code even though it was given. Only after the 403 is
    // it sent, in the second request.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_FALSE(requests[0].Header("pincode"));
    EXPECT_EQ(requests[1].Header("pincode"), std::optional<std::string>("1234"));
    // Nothing kept on the device: no pincode cache file was written.
    std::vector<std::string> stored;
    // The folder may not exist at all, and the directory iterator would throw on a missing one.
    if (std::filesystem::exists(folder / "data"))
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "data"))
            if (entry.is_regular_file()) stored.push_back(entry.path().string());
    EXPECT_THAT(stored, ::testing::IsEmpty());

    // The same space and data folder without the code must fail again, which shows that the
    // successful run left nothing to reuse.
    EXPECT_EQ(OpenUuid(Arguments(), false), kFailed);
    EXPECT_THAT(out.str(), HasSubstr("state: Failed\n"));
    EXPECT_THAT(out.str(), HasSubstr("error: the server refused the space: 403 Forbidden (Forbidden); a protected "
                                     "space needs --pincode CODE\n"));
    // A wrong code gets its own message; advice to pass --pincode would mislead someone who just
    // did.
    EXPECT_EQ(OpenUuid(Arguments({"--pincode", "0000"}), false), kFailed);
    EXPECT_THAT(out.str(), HasSubstr("error: the pincode given with --pincode is wrong: the server refused the "
                                     "space: 403 Forbidden (Forbidden)\n"));
    EXPECT_THAT(out.str(), ::testing::Not(HasSubstr("needs --pincode")));
}

TEST_F(KorvanOpenUuidTest, FetchFailuresSayWhatWentWrongAndExitOne) {
    // The body is HTML, so the report has to come from the status and not from an attempt to read
    // the page as a space.
    server.On("GET", Path()).Reply(404, "<html>gone</html>", "text/html");
    EXPECT_EQ(OpenUuid(Arguments(), false), kFailed);
    EXPECT_THAT(out.str(), HasSubstr("state: Failed\n"));
    EXPECT_THAT(out.str(), HasSubstr("error: HTTP error 404"));
    EXPECT_THAT(out.str(), ::testing::Not(HasSubstr("progress:")));  // no space was made

    // RefusedUrl gives an address where nothing accepts the connection, so no HTTP status exists
    // and the error speaks of the connection instead.
    EXPECT_EQ(OpenUuid({"--uuid", kUuid, "--backend", LoopbackServer::RefusedUrl("/api/v2")}, true), kFailed);
    EXPECT_EQ(Summary()["state"], "Failed");
    EXPECT_EQ(Summary()["errors"][0], "no connection to the backend");
}

TEST_F(KorvanOpenUuidTest, AnUnsupportedFetchedSpaceExitsWithTheReason) {
    // The support check applies to fetched spaces too, and its result keeps its own exit code
    // instead of counting as a failed fetch. The two-part version is repeated in the message as
    // the record has it.
    server.On("GET", Path()).Reply(200, SpaceJson("Future", "1.5"), "application/json");
    EXPECT_EQ(OpenUuid(Arguments(), true), kUnsupported);
    EXPECT_EQ(Summary()["state"], "Unsupported");
    EXPECT_EQ(Summary()["reason"], "OUTDATED");
    EXPECT_EQ(Summary()["errors"][0], "Space requires Core version: 1.5");
}
