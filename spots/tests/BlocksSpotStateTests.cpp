// The code spot's state class: registered under 17, read polymorphically and written back
// unchanged by its own class.

#include <gtest/gtest.h>

#include "core/json/JsonDotNetSerializer.h"
#include "core/spots/SpotStatesJsonConverter.h"
#include "spots/code/BlocksSpotInstaller.h"
#include "spots/code/BlocksSpotState.h"

using namespace korvan;

namespace {

// Builds a type registry holding the code spot's state and runs it through a serializer with the
// spot states converter. The tests write a state through its base class, read it back, and check
// both the class chosen and the text. Each test gets its own registry, so a registration made in
// one cannot reach another, and the duplicate test starts with exactly one.
std::shared_ptr<SpotStateTypes> CodeStates() {
    auto types = std::make_shared<SpotStateTypes>();
    RegisterBlocksSpotStates(*types);
    return types;
}

}  // namespace

TEST(BlocksSpotState, IsReadAsItsClassUnder17AndRoundTrips) {
    const JsonDotNetSerializer serializer(
        std::vector<std::shared_ptr<IJsonConverter>>{std::make_shared<SpotStatesJsonConverter>(CodeStates())});
    auto written = std::make_shared<BlocksSpotState>("c");
    written->IsActive = true;
    written->remoteCalls = {"x()", "y()"};
    written->blocksState = nlohmann::json{{"visits", 2}};
    // The cast to the base pointer matters: the converter has to find the real class from the
    // object, not from the static type.
    const auto json = serializer.Serialize(std::shared_ptr<SpotStateBase>(written));
    // Searching backwards from position 0 can match nowhere but the start, so this is a prefix
    // check that also fixes the order of id, open and type.
    EXPECT_EQ(json.rfind(R"({"id":"c","open":true,"type":17,)", 0), 0u) << json;

    auto code = std::dynamic_pointer_cast<BlocksSpotState>(serializer.Deserialize<std::shared_ptr<SpotStateBase>>(json));
    ASSERT_TRUE(code);
    EXPECT_EQ(code->Uuid, "c");
    EXPECT_TRUE(code->IsActive);
    EXPECT_EQ(code->remoteCalls, written->remoteCalls);
    EXPECT_EQ(code->blocksState, written->blocksState);
    EXPECT_EQ(serializer.Serialize(std::shared_ptr<SpotStateBase>(code)), json);
    // The key the group's other clients read.
    EXPECT_NE(json.find(R"j("remotecalls":["x()","y()"])j"), std::string::npos) << json;
}

TEST(BlocksSpotState, TheTypeNumberChoosesTheClassWhicheverWayItIsWritten) {
    const JsonDotNetSerializer serializer(
        std::vector<std::shared_ptr<IJsonConverter>>{std::make_shared<SpotStatesJsonConverter>(CodeStates())});
    for (const char* whole : {R"j({"id":"c","type":17.0})j", R"j({"id":"c","type":"17"})j"}) {
        auto state = serializer.Deserialize<std::shared_ptr<SpotStateBase>>(whole);
        EXPECT_TRUE(std::dynamic_pointer_cast<BlocksSpotState>(state)) << whole;
        EXPECT_EQ(state->Type, 17) << whole;
    }
    // A fractional number is no type at all: refused, not read as an undefined state of type 17.
    EXPECT_THROW(serializer.Deserialize<std::shared_ptr<SpotStateBase>>(R"j({"id":"c","type":17.5})j"),
                 JsonSerializationException);
}

TEST(BlocksSpotState, RegisteringTheCodeSpotTwiceFails) {
    auto types = CodeStates();
    // A try block is used because the message is compared too, and FAIL covers the case where
    // nothing is thrown.
    try {
        RegisterBlocksSpotStates(*types);
        FAIL() << "17 is registered already";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "17 is already registered to korvan::BlocksSpotState");
    }
}
