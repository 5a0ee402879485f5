// The `korvan open` command on the shipped spaces: exit codes, text and JSON reports.

#include <filesystem>
#include <sstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tools/korvan/KorvanCommand.h"

using namespace korvan::tool;
using ::testing::HasSubstr;

namespace {

class KorvanCommandTest : public ::testing::Test {
protected:
    KorvanCommandTest() {
        folder = std::filesystem::temp_directory_path() / ("korvan-tool-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    ~KorvanCommandTest() override { std::filesystem::remove_all(folder); }

    int Open(const std::string& space, bool json) {
        OpenOptions options;
        options.file = std::string(KORVAN_SOURCE_DIR) + "/testdata/spaces/" + space;
        options.json = json;
        options.timeoutSeconds = 10;
        options.runtime.persistentDataPath = (folder / "data").string();
        options.runtime.temporaryCachePath = (folder / "cache").string();
        out.str("");
        err.str("");
        return korvan::tool::Open(options, out, err);
    }
    nlohmann::json Summary() const { return nlohmann::json::parse(out.str()); }

    std::filesystem::path folder;
    std::ostringstream out, err;
};

}  // namespace

TEST_F(KorvanCommandTest, ALoadedSpaceExitsZeroAndReportsItsSpotsPerType) {
    EXPECT_EQ(Open("code-and-unknown.json", true), kLoaded);
    auto summary = Summary();
    EXPECT_EQ(summary["state"], "Loaded");
    EXPECT_EQ(summary["progress"], 1.0);
    EXPECT_EQ(summary["space"]["name"], "Scripted gallery");
    EXPECT_EQ(summary["spots"]["BlocksSpotResponse"], 2);
    EXPECT_EQ(summary["spots"]["UnknownSpotResponse"], 2);
    EXPECT_TRUE(summary["errors"].empty());

    EXPECT_EQ(Open("code-and-unknown.json", false), kLoaded);
    EXPECT_THAT(out.str(), HasSubstr("spots: 4 of 6 created"));
    EXPECT_THAT(out.str(), HasSubstr("loading\n"));
    EXPECT_THAT(out.str(), HasSubstr("state: Loaded\n"));
}

TEST_F(KorvanCommandTest, AnEmptySpaceLoadsWithFullProgress) {
    EXPECT_EQ(Open("empty.json", true), kLoaded);
    EXPECT_EQ(Summary()["progress"], 1.0);
    EXPECT_EQ(Open("empty.json", false), kLoaded);
    EXPECT_THAT(out.str(), HasSubstr("progress: 100%"));
}

TEST_F(KorvanCommandTest, AnUnsupportedSpaceExitsWithTheReasonOfTheSupportCheck) {
    EXPECT_EQ(Open("outdated.json", true), kUnsupported);
    EXPECT_EQ(Summary()["state"], "Unsupported");
    EXPECT_EQ(Summary()["reason"], "OUTDATED");
    EXPECT_EQ(Summary()["errors"][0], "Space requires Core version: 1.5.0");

    EXPECT_EQ(Open("invalid-assets.json", false), kUnsupported);
    EXPECT_THAT(out.str(), HasSubstr("state: Unsupported (ASSETS_VALIDATION_FAILED)"));
    EXPECT_THAT(out.str(), HasSubstr("error: Space is missing or contains invalid assets"));
}

TEST_F(KorvanCommandTest, AnUnreadableOrMalformedFileIsReportedAsBadInput) {
    EXPECT_EQ(Open("malformed.json", true), kBadInput);
    EXPECT_EQ(Summary()["state"], "Invalid");
    EXPECT_THAT(Summary()["errors"][0].get<std::string>(), HasSubstr("holds no valid space record"));
    EXPECT_EQ(Open("missing.json", false), kBadInput);
    EXPECT_THAT(out.str(), HasSubstr("cannot read"));
}

TEST(KorvanCommandLine, RefusesWhatItDoesNotUnderstand) {
    std::ostringstream out, err;
    EXPECT_EQ(korvan::tool::Run({}, out, err), kUsage);
    EXPECT_EQ(korvan::tool::Run({"close", "x.json"}, out, err), kUsage);
    EXPECT_EQ(korvan::tool::Run({"open"}, out, err), kUsage);
    EXPECT_EQ(korvan::tool::Run({"open", "a.json", "b.json"}, out, err), kUsage);
    EXPECT_EQ(korvan::tool::Run({"open", "a.json", "--yaml"}, out, err), kUsage);
    EXPECT_THAT(err.str(), HasSubstr("usage: korvan open FILE [--json]"));
}
