/*
 * Checks how script text is read. Broken JSON and wrongly shaped documents throw
 * std::invalid_argument with a message naming the trouble, while empty and null texts give an
 * empty result. A readable text yields nested optional parts, which have to be tested from the
 * outside in before use.
 */
#include "blocks/BlocksCode.h"

#include <stdexcept>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace korvan::blocks {
namespace {

using ::testing::HasSubstr;

TEST(BlocksCodeTest, ScriptsThatAreNotReadableJsonFailSayingWhy) {
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {"{\"globalEvents\": ", "not valid JSON"},
        {"{\"globalEvents\": {\"init\": 1e999999999999}}", "not valid JSON"},  // a number out of range
        {"[1, 2]", "must be a JSON object"},
        {"{\"localEvents\": 3}", "localEvents must be an object"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            BlocksCode::Read(c.text);
            // ADD_FAILURE notes the failure without leaving the test, so the remaining cases still
            // run.
            ADD_FAILURE() << "read without an error";
        } catch (const std::invalid_argument& error) {
            EXPECT_THAT(error.what(), HasSubstr(c.says));
        }
    }
}

TEST(BlocksCodeTest, EmptyAndNullTextsAreNoScript) {
    EXPECT_FALSE(BlocksCode::Read("").has_value());
    EXPECT_FALSE(BlocksCode::Read("null").has_value());
    const auto code = BlocksCode::Read(R"({"globalEvents": {"init": "log(1);"}})");
    ASSERT_TRUE(code && code->globalEvents && code->globalEvents->init);
    EXPECT_EQ(*code->globalEvents->init, "log(1);");
}

}  // namespace
}  // namespace korvan::blocks
