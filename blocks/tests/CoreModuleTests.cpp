// The value types, constant objects and colour parser scripts get, and the text members.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "blocks/BlocksException.h"
#include "blocks/api/CoreModule.h"
#include "blocks/tests/TestHost.h"

using namespace korvan;
using namespace korvan::blocks;
using namespace korvan::blocks::testing;

namespace {

// Evaluates each expression in one engine and compares its JSON form.
void ExpectValues(BlocksEngine& engine, const std::vector<std::pair<std::string, std::string>>& cases) {
    // The cases share one engine, so a variable declared by one expression is still there for the
    // next.
    for (const auto& [expression, expected] : cases) {
        ScriptValue value;
        // A fatal check returns from this helper, not from the calling test: the remaining cases
        // are skipped and the test goes on after the call.
        ASSERT_NO_THROW(value = engine.Evaluate(expression)) << expression;
        EXPECT_EQ(value, ScriptValue::parse(expected)) << expression;
    }
}

}  // namespace

TEST(CoreModuleTest, VectorsRotationsAndColours) {
    TestHost host;
    auto& engine = host.Engine("");
    // Several rows pin edge cases. Normalizing the zero vector gives zero and not a division by
    // zero, and an angle with the zero vector is 0. Lerp holds its factor to 1, so factor 2 ends
    // at x = 10 and not 20. Members answer to both spellings, as magnitude and Magnitude. Left out
    // components are 0, but a colour's alpha is 1.
    ExpectValues(engine, {
        {"new Vector3(1, 2, 3)", R"({"x": 1, "y": 2, "z": 3})"},
        {"Vector3(1, 2)", R"({"x": 1, "y": 2, "z": 0})"},
        {"new Vector3(3, 0, 4).magnitude", "5"},
        {"new Vector3(3, 0, 4).Magnitude", "5"},
        {"new Vector3(0, 0, 5).normalized", R"({"x": 0, "y": 0, "z": 1})"},
        {"Vector3.zero.normalized", R"({"x": 0, "y": 0, "z": 0})"},
        {"[Vector3.back, Vector3.left, Vector3.Up]",
         R"([{"x": 0, "y": 0, "z": -1}, {"x": -1, "y": 0, "z": 0}, {"x": 0, "y": 1, "z": 0}])"},
        {"Vector3.Cross(Vector3.right, Vector3.up)", R"({"x": 0, "y": 0, "z": 1})"},
        {"Vector3.Dot(new Vector3(1, 2, 3), new Vector3(4, 5, 6))", "32"},
        {"Math.round(Vector3.Angle(Vector3.right, Vector3.up) * 1e6) / 1e6", "90"},
        {"Vector3.angle(Vector3.zero, Vector3.up)", "0"},
        {"Vector3.Distance(Vector3.zero, new Vector3(0, 3, 4))", "5"},
        {"Vector3.Lerp(Vector3.zero, new Vector3(10, 0, 0), 2)", R"({"x": 10, "y": 0, "z": 0})"},
        {"Vector3.Lerp(Vector3.zero, new Vector3(10, 0, 0), 0.5) instanceof Vector3", "true"},
        {"String(new Vector3(1, 2, 3))", "\"(1.00, 2.00, 3.00)\""},
        {"Vector4.Dot(Vector4.one, new Vector4(1, 2, 3, 4))", "10"},
        {"new Vector4(0, 0, 0, 2).normalized", R"({"x": 0, "y": 0, "z": 0, "w": 1})"},
        {"Vector2.Distance(new Vector2(0, 0), new Vector2(3, 4))", "5"},
        {"Quaternion.identity", R"({"x": 0, "y": 0, "z": 0, "w": 1})"},
        {"[new Color(1, 0.5, 0), new Color(1, 0, 0, 0.25)]",
         R"([{"r": 1, "g": 0.5, "b": 0, "a": 1}, {"r": 1, "g": 0, "b": 0, "a": 0.25}])"},
        {"var v = new Vector3(1, 2, 3); v.x = 7; v", R"({"x": 7, "y": 2, "z": 3})"},
    });

    // Rotations go through the engine's math and back.
    const auto near = [&](const std::string& expression, std::initializer_list<double> expected) {
        const ScriptValue value = engine.Evaluate(expression);
        // Guards the indexing below; on failure it leaves just this lambda.
        ASSERT_TRUE(value.is_array()) << expression;
        size_t i = 0;
        for (double e : expected) EXPECT_NEAR(value[i++].get<double>(), e, 1e-4) << expression;
    };
    near("var e = Quaternion.Euler(0, 90, 0).eulerAngles; [e.x, e.y, e.z]", {0, 90, 0});
    // A quaternion stores the half angle: 90 degrees about y gives y = sin 45 and w = cos 45, both
    // sqrt(0.5), about 0.7071.
    near("var q = Quaternion.Euler(0, 90, 0); [q.x, q.y, q.z, q.w]", {0, std::sqrt(0.5), 0, std::sqrt(0.5)});
    near("var q = Quaternion.Euler(new Vector3(0, 90, 0)); [q.y, q.w]", {std::sqrt(0.5), std::sqrt(0.5)});
    // Half of the way from 0 to 90 degrees is 45.
    EXPECT_NEAR(engine.Evaluate("Quaternion.Slerp(Quaternion.identity, Quaternion.Euler(0, 90, 0), 0.5)"
                                ".eulerAngles.y").get<double>(),
                45, 1e-3);
    // The factor is held to 1, so 5 stops at the end rotation of 90 degrees and doesn't run on
    // past it.
    EXPECT_NEAR(engine.Evaluate("Quaternion.Slerp(Quaternion.identity, Quaternion.Euler(0, 90, 0), 5)"
                                ".eulerAngles.y").get<double>(),
                90, 1e-3);
    // Writing eulerAngles changes the quaternion itself, and reading it back converts from the
    // stored components.
    near("var q = new Quaternion(); q.eulerAngles = new Vector3(0, 0, 30); var e = q.eulerAngles; [e.x, e.y, e.z]",
         {0, 0, 30});
    // setLookRotation returns a rotation, so it can be chained. Turning from forward (z) to right
    // (x) is 90 degrees about y.
    near("var q = Quaternion.identity.setLookRotation(Vector3.right); var e = q.eulerAngles; [e.x, e.y, e.z]",
         {0, 90, 0});
}

TEST(CoreModuleTest, ConstantObjectsAndTheColourParser) {
    TestHost host;
    auto& engine = host.Engine("");
    // Assigning to a constant raises no error here but changes nothing: LoopType.none is still -2
    // after the write of 5. ToString gives null for a number without a name. A bad or absent hex
    // text gives a colour of zeros, alpha included, whereas a valid six digit one gets alpha 1.
    // The helper name __korvanCoreMath must not be visible to scripts.
    ExpectValues(engine, {
        {"[EaseType.linear, EaseType.inSine, EaseType.outElastic, EaseType.inOutBounce]", "[1, 2, 24, 31]"},
        {"[LoopType.none, LoopType.initial, LoopType.normal, LoopType.PingPong, LoopType.incremental]",
         "[-2, -1, 0, 1, 2]"},
        {"[LoopType.IsDefined(-2), LoopType.IsDefined(3), EaseType.isDefined(31), EaseType.IsDefined(0)]",
         "[true, false, true, false]"},
        {"LoopType.none = 5; LoopType.none", "-2"},
        {"[TimeTriggerType.momentary, TimeTriggerType.always, TimeTriggerType.custom]", "[0, 1, 2]"},
        {"[TimeTriggerType.ToString(1), TimeTriggerType.ToString(3), TimeTriggerType.IsDefined(2)]",
         R"(["always", null, true])"},
        {"Util.hexToColor('#FF0000')", R"({"r": 1, "g": 0, "b": 0, "a": 1})"},
        {"Util.HexToColor('zzz')", R"({"r": 0, "g": 0, "b": 0, "a": 0})"},
        {"Util.hexToColor()", R"({"r": 0, "g": 0, "b": 0, "a": 0})"},
        {"Util.hexToColor('#00ff0080') instanceof Color", "true"},
        {"typeof __korvanCoreMath", R"("undefined")"},
        {"typeof Application", R"("object")"},
    });
    // The C++ lookups have to agree with the script objects above: 31 is the highest ease value,
    // and -3 lies just below the lowest loop value, -2.
    EXPECT_TRUE(IsDefinedEaseType(31));
    EXPECT_FALSE(IsDefinedLoopType(-3));
    EXPECT_EQ(EaseTypes().size(), 31u);
}

// These rules differ from standard JavaScript: an empty prefix and a negative start both answer
// false, where the built-in method would answer true for 'hello' with '' or with 'he' at -1.
// Scripts therefore see the replaced method.
TEST(StringExtensionsTest, StartsWithAndFirstCharToUpper) {
    TestHost host;
    auto& engine = host.Engine("");
    ExpectValues(engine, {
        {"'hello'.startsWith('llo', 2)", "true"},
        {"'hello'.startsWith('llo', 5)", "false"},
        {"'hello'.startsWith('he')", "true"},
        {"'hello'.startsWith('')", "false"},
        {"'hello'.startsWith()", "false"},
        {"'hello'.startsWith('he', -1)", "false"},
        {"''.startsWith('a')", "false"},
        {"'abc'.FirstCharToUpper()", R"("Abc")"},
        {"'éa'.FirstCharToUpper()", R"("Éa")"},
    });
    // The failure doesn't leave ExecuteScript as a C++ exception; it is read from LastError
    // afterwards.
    engine.ExecuteScript("''.FirstCharToUpper();");
    EXPECT_THAT(BlocksException::LastError().Value()->what(), ::testing::HasSubstr("input cannot be empty"));
}

TEST(CoreModuleTest, DocumentationRecords) {
    const auto core = CoreModule::GetDocumentation();
    EXPECT_EQ(core.name(), "Core module");
    std::vector<std::string> names;
    for (const auto& record : core.mappings()) names.push_back(record->name());
    // The order of the records is part of the check, and the index used below depends on it.
    EXPECT_EQ(names, (std::vector<std::string>{"Vector3", "Vector4", "Quaternion", "Color", "Application", "LoopType",
                                               "EaseType"}));
    // Index 6 is EaseType, the last of the names above. Casting to a reference throws if the
    // record is of another kind.
    const auto& eases = dynamic_cast<const docs::BDObject&>(*core.mappings()[6]);
    ASSERT_EQ(eases.mappings().size(), 31u);
    bool found = false;
    for (const auto& record : eases.mappings())
        if (record->name() == "outElastic") {
            found = true;
            // The description carries the number 24, the same value scripts read from
            // EaseType.outElastic.
            EXPECT_EQ(record->description(),
                      "Interpolation starts abruptly, and then progressively slows down towards the end. (value 24)");
        }
    EXPECT_TRUE(found);
    // A fixed text, to be changed here together with the module's documented version.
    EXPECT_EQ(UtilityModule::GetDocumentation().version(), "0.2.5");
}
