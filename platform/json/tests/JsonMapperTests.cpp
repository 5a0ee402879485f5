/*
 * Pins down how JsonMapper turns C++ values into JSON and back: records with hooks, polymorphic
 * objects, converters, numbers, dates and engine values. The fixtures register their members and
 * hooks in a static Describe, and the tests drive them through ReadAs, Write and WriteText. Checks
 * made through Text produce the output twice, as a dumped document and straight into a string, and
 * compare the two, so a change to one writing path has to be matched in the other. Many failure
 * messages are compared word for word, including the path to the value that was refused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "platform/json/JsonDateTime.h"
#include "platform/json/JsonFields.h"
#include "platform/json/JsonMapper.h"

using namespace korvan;
using namespace std::chrono_literals;
using nlohmann::json;
using nlohmann::ordered_json;

namespace {

// The gap between 0 and 7 shows that an enum travels as its underlying number and not as its
// position: 7 reads as Dark, and Light is written as 0.
enum class Shade { Light = 0, Dark = 7 };

struct Part {
    std::string Label;
    Vector3 Position{0.0f};
    static void Describe(JsonFields<Part>& fields) {
        fields("label", &Part::Label);
        fields("position", &Part::Position);
    }
};

// The defaults differ from an empty string and zero, so a test can tell a member that was left
// alone from one that was overwritten with an empty value.
struct Base {
    std::string Name = "unnamed";
    int Count = 3;
    std::vector<std::string> Log;  // the order in which the hooks ran; not a member
    void BaseRead() { Log.push_back("base"); }
    static void Describe(JsonFields<Base>& fields) {
        fields("name", &Base::Name);
        fields("count", &Base::Count);
        fields.AfterRead(&Base::BaseRead);
    }
};

struct Derived : Base {
    std::optional<std::string> Link;
    std::shared_ptr<Part> Extra;
    std::vector<Part> Parts;
    std::map<std::string, int> Scores;
    Shade Tone = Shade::Light;
    std::string Derivation;  // derived: never read or written
    void DerivedRead() {
        Log.push_back("derived");
        // Needs the final Name, so the hook gives the right result only after the members were
        // read: "lamp" becomes "lamp!".
        Derivation = Name + "!";
    }
    static void Describe(JsonFields<Derived>& fields) {
        // Brings in name and count together with the BaseRead hook; the tests expect these ahead
        // of the members and the hook added below.
        fields.Base<Base>();
        fields("link", &Derived::Link);
        fields("extra", &Derived::Extra);
        fields("parts", &Derived::Parts);
        fields("scores", &Derived::Scores);
        // Written with exactly this capital T. The reading test supplies "tone", which matches
        // only through the search that ignores letter case.
        fields("Tone", &Derived::Tone);
        fields.AfterRead(&Derived::DerivedRead);
    }
};

// The document's text; the direct text writer must give the same bytes.
std::string Text(const JsonMapper& mapper, const auto& value) {
    const std::string document = JsonMapper::Dump(mapper.Write(value));
    std::string direct;
    JsonTextWriter writer(direct);
    mapper.WriteText(value, writer);
    // An expectation rather than a fatal assertion, which gtest allows only in functions returning
    // void. After a mismatch the caller still gets the document's text for its own comparison.
    EXPECT_EQ(direct, document);
    return document;
}

// Leaves out the comparison made in Text, so the direct writer's own failure can be observed and
// the float sweep can stop at its first mismatch.
std::string DirectText(const JsonMapper& mapper, const auto& value) {
    std::string direct;
    JsonTextWriter writer(direct);
    mapper.WriteText(value, writer);
    return direct;
}

// Catches JsonException and its subclasses; another exception type passes through to the test. A
// successful action gives "no failure", so a comparison with an expected message then fails
// visibly.
std::string FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const JsonException& error) {
        return error.what();
    }
    return "no failure";
}

}  // namespace

TEST(JsonRecord, ReadsKeysExactlyThenInAnyCaseAndIgnoresUnknownKeysAndNulls) {
    JsonMapper mapper;
    // NAME, tone and LABEL each differ from the declared key in letter case. The unknown key holds
    // a nested object, so a whole subtree has to be skipped, not just a scalar.
    Derived record = mapper.ReadAs<Derived>(
        json::parse(R"({"NAME":"lamp","count":null,"tone":7,"unknown":{"deep":[1,2]},"link":null,"parts":[{"LABEL":"a"}]})"));
    EXPECT_EQ(record.Name, "lamp");
    EXPECT_EQ(record.Count, 3);  // null keeps the default
    EXPECT_EQ(record.Tone, Shade::Dark);
    EXPECT_FALSE(record.Link.has_value());
    // Fatal, because the next line indexes the first element.
    ASSERT_EQ(record.Parts.size(), 1u);
    EXPECT_EQ(record.Parts[0].Label, "a");
}

// json::parse stores object keys sorted, so the order in which the two spellings stand in the text
// does not reach the mapper.
TEST(JsonRecord, ExactKeyWinsOverAnotherLetterCase) {
    JsonMapper mapper;
    // "NAME" sorts before and "name" after the exact key's rivals; the exact one wins either way.
    EXPECT_EQ(mapper.ReadAs<Derived>(json::parse(R"({"NAME":"upper","name":"exact"})")).Name, "exact");
    EXPECT_EQ(mapper.ReadAs<Derived>(json::parse(R"({"name":"exact","nAME":"mixed"})")).Name, "exact");
}

TEST(JsonRecord, RunsBaseHooksBeforeDerivedHooksAfterAllMembers) {
    JsonMapper mapper;
    Derived record = mapper.ReadAs<Derived>(json::parse(R"({"name":"lamp"})"));
    // Comparing the whole log checks that each hook ran exactly once as well as the order.
    EXPECT_EQ(record.Log, (std::vector<std::string>{"base", "derived"}));
    EXPECT_EQ(record.Derivation, "lamp!");
}

TEST(JsonRecord, WritesMembersInDeclarationOrderBaseFirstWithoutNullsOrDerivedValues) {
    JsonMapper mapper;
    Derived record;
    record.Name = "lamp";
    record.Derivation = "not written";
    record.Scores = {{"b", 2}, {"a", 1}};
    // The unset Link and Extra vanish from the text, while the empty Parts stays as []. The scores
    // come out sorted because std::map iterates by key, whatever the order of insertion.
    EXPECT_EQ(Text(mapper, record), R"({"name":"lamp","count":3,"parts":[],"scores":{"a":1,"b":2},"Tone":0})");
    record.Link = "https://x";
    // Whole-number floats keep a decimal part in the text, so 1 is written as 1.0, while the
    // integers in scores stay bare.
    record.Extra = std::make_shared<Part>(Part{"e", {1, 2, 3}});
    EXPECT_EQ(Text(mapper, record),
              R"({"name":"lamp","count":3,"link":"https://x","extra":{"label":"e","position":{"x":1.0,"y":2.0,"z":3.0}},)"
              R"("parts":[],"scores":{"a":1,"b":2},"Tone":0})");
}

namespace {

// Prepares a member for writing from its derived value.
struct Stamped {
    int Major = 1;
    int Minor = 2;
    // Mutable because MakeLabel is const: Text hands the record over by const reference, and the
    // hook still has to store its result.
    mutable std::string Label;  // written, made before writing
    void MakeLabel() const { Label = std::to_string(Major) + "." + std::to_string(Minor); }
    static void Describe(JsonFields<Stamped>& fields) {
        fields("label", &Stamped::Label);
        fields.BeforeWrite(&Stamped::MakeLabel);
    }
};

}  // namespace

TEST(JsonRecord, BeforeWriteHooksRunFirst) {
    JsonMapper mapper;
    Stamped stamped;
    // With Minor left at 2 the hook makes "3.2". If it ran after the members were written, the
    // text would hold the empty default instead.
    stamped.Major = 3;
    EXPECT_EQ(Text(mapper, stamped), R"({"label":"3.2"})");
}

TEST(JsonRecord, NullableMembersReadAnEmptyStringAsNull) {
    JsonMapper mapper;
    // The same empty string has two meanings: a shared_ptr to a record has no use for it and
    // becomes null, but for an optional string it is a proper value, so Link is set and holds "".
    Derived record = mapper.ReadAs<Derived>(json::parse(R"({"extra":"","link":""})"));
    EXPECT_EQ(record.Extra, nullptr);
    EXPECT_EQ(record.Link, std::optional<std::string>(""));  // a string stays a string
}

TEST(JsonRecord, FailuresNameThePathAndWhatWasWrong) {
    JsonMapper mapper;
    // Indices count from 0, so the two empty parts in front put the failing one at parts[2]. The
    // text "a" is tried as a number and refused for its content, whereas true in the next case is
    // refused for its kind.
    EXPECT_EQ(FailureOf([&] { mapper.ReadAs<Derived>(json::parse(R"({"parts":[{},{},{"position":{"x":"a"}}]})")); }),
              "parts[2].position.x: 'a' is not a number");
    EXPECT_EQ(FailureOf([&] { mapper.ReadAs<Derived>(json::parse(R"({"parts":[{},{"position":{"x":true}}]})")); }),
              "parts[1].position.x: expected a number, got a boolean");
    // A key with a space would be ambiguous after a dot, so the path shows it quoted in brackets.
    EXPECT_EQ(FailureOf([&] { mapper.ReadAs<Derived>(json::parse(R"({"scores":{"odd key":"x"}})")); }),
              "scores['odd key']: 'x' is not an integer");
    EXPECT_EQ(FailureOf([&] { mapper.ReadAs<Derived>(json::parse(R"({"parts":{}})")); }),
              "parts: expected an array, got an object");
    // At the root there is no path, and the message starts without a prefix.
    EXPECT_EQ(FailureOf([&] { mapper.ReadAs<Derived>(json::parse(R"([])")); }), "expected an object, got an array");
}

TEST(JsonParse, RefusesMalformedAndTooDeepText) {
    EXPECT_THROW(JsonMapper::Parse(R"({"a":)"), JsonReaderException);
    // A complete value followed by leftover text is an error too.
    EXPECT_THROW(JsonMapper::Parse(R"({"a":1} x)"), JsonReaderException);
    // The nesting limit is 64: 65 balanced brackets are refused, and 64 on the next line pass.
    EXPECT_THROW(JsonMapper::Parse(std::string(65, '[') + std::string(65, ']')), JsonReaderException);
    EXPECT_NO_THROW(JsonMapper::Parse(std::string(64, '[') + std::string(64, ']')));
    // Brackets inside strings do not count.
    EXPECT_NO_THROW(JsonMapper::Parse("[\"" + std::string(100, '[') + "\\\"\"]"));
}

namespace {

// A family written by its own type.
struct Shape : JsonPolymorphic {
    int Kind = 0;
    static void Describe(JsonFields<Shape>& fields) { fields("kind", &Shape::Kind); }
};
struct Circle : Shape {
    float Radius = 0;
    // Kind is the tag that ShapeConverter reads to choose a class, so the 1 here and the 2 in
    // Square must stay in step with the test in ReadValue.
    Circle() { Kind = 1; }
    // Hands the mapper the table of the concrete class, so a Circle held as shared_ptr<Shape> is
    // written with its radius and not just its kind.
    const JsonContract& DynamicJsonContract() const override { return ContractOf<Circle>(); }
    static void Describe(JsonFields<Circle>& fields) {
        fields.Base<Shape>();
        fields("radius", &Circle::Radius);
    }
};
struct Square : Shape {
    float Side = 0;
    Square() { Kind = 2; }
    const JsonContract& DynamicJsonContract() const override { return ContractOf<Square>(); }
    static void Describe(JsonFields<Square>& fields) {
        fields.Base<Shape>();
        fields("side", &Square::Side);
    }
};
struct Forgotten : Circle {};  // no DynamicJsonContract of its own

class ShapeConverter : public JsonConverter<std::shared_ptr<Shape>> {
public:
    // With writing declined, the mapper writes the pointer in its usual way, through the object's
    // own DynamicJsonContract.
    bool CanWrite() const override { return false; }
    std::shared_ptr<Shape> ReadValue(const json& value, const std::shared_ptr<Shape>&,
                                     const JsonMapper& mapper) const override {
        // Only 1 is singled out; each other number yields a Square. The call to at throws when
        // kind is missing.
        if (value.at("kind").get<int>() == 1) {
            auto circle = std::make_shared<Circle>();
            // Passes the Circle itself, not the shared_ptr<Shape> this converter serves, so the
            // mapper fills the record's fields instead of coming back here.
            mapper.Read(value, *circle);
            return circle;
        }
        auto square = std::make_shared<Square>();
        mapper.Read(value, *square);
        return square;
    }
};

struct Drawing {
    std::vector<std::shared_ptr<Shape>> Shapes;
    static void Describe(JsonFields<Drawing>& fields) { fields("shapes", &Drawing::Shapes); }
};

}  // namespace

TEST(JsonPolymorphicRecord, AConverterChoosesTheTypeAndWritingUsesTheObjectsOwnType) {
    JsonMapper mapper({std::make_shared<ShapeConverter>()});
    // Serves as both input and expected output, so it has to be in written form: base member
    // first, and 2.0 rather than 2.
    const std::string text = R"({"shapes":[{"kind":1,"radius":0.5},{"kind":2,"side":2.0}]})";
    Drawing drawing = mapper.ReadAs<Drawing>(JsonMapper::Parse(text));
    ASSERT_EQ(drawing.Shapes.size(), 2u);
    ASSERT_NE(std::dynamic_pointer_cast<Circle>(drawing.Shapes[0]), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<Circle>(drawing.Shapes[0])->Radius, 0.5f);
    ASSERT_NE(std::dynamic_pointer_cast<Square>(drawing.Shapes[1]), nullptr);
    EXPECT_EQ(Text(mapper, drawing), text);
}

TEST(JsonPolymorphicRecord, AnAbstractElementWithoutConverterAndAClassWithoutItsOwnTableAreRefused) {
    JsonMapper bare;
    // Without a converter nothing tells the mapper which class to create for a shared_ptr<Shape>.
    EXPECT_THROW(bare.ReadAs<Drawing>(json::parse(R"({"shapes":[{"kind":1}]})")), JsonSerializationException);
    Drawing drawing;
    // Forgotten inherits the override that returns Circle's table, which does not belong to the
    // object's real type. Writing has to throw instead of passing the object off as a Circle.
    drawing.Shapes.push_back(std::make_shared<Forgotten>());
    EXPECT_THROW(bare.Write(drawing), JsonSerializationException);
}

namespace {

// Asks every converter and answers with a tag, so the test sees which one served.
class TaggingConverter : public IJsonConverter {
public:
    TaggingConverter(std::string tag, bool canWrite) : tag_(std::move(tag)), canWrite_(canWrite) {}
    bool CanConvert(std::type_index type) const override { return type == typeid(std::string); }
    bool CanWrite() const override { return canWrite_; }
    // The cast relies on CanConvert having accepted the type first: value must point at a
    // std::string.
    void Read(const json&, std::type_index, void* value, const JsonMapper&) const override {
        *static_cast<std::string*>(value) = tag_;
    }
    ordered_json Write(const void*, std::type_index, const JsonMapper&) const override { return tag_; }

private:
    std::string tag_;
    bool canWrite_;
};

class UpperCaseConverter : public JsonConverter<std::string> {
public:
    bool CanConvert(std::type_index) const override { return false; }  // only where a member names it
    bool CanWrite() const override { return false; }
    std::string ReadValue(const json& value, const std::string&, const JsonMapper&) const override {
        std::string text = value.get<std::string>();
        // std::toupper is undefined for negative values other than EOF, and a plain char above
        // 0x7F may be negative, hence the detour through unsigned char.
        for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
};

// Plain and Shouted share a type, so a difference between them comes from the converter named on
// Shouted. Number shows that string converters leave other types alone.
struct Labelled {
    std::string Plain;
    std::string Shouted;
    int Number = 0;
    static void Describe(JsonFields<Labelled>& fields) {
        fields("plain", &Labelled::Plain);
        fields("shouted", &Labelled::Shouted).Converter<UpperCaseConverter>();
        fields("number", &Labelled::Number);
    }
};

// The converter yields a std::string but the member is an int. This compiles, and the mismatch is
// reported when the record is read.
struct Misdeclared {
    int Number = 0;
    static void Describe(JsonFields<Misdeclared>& fields) {
        fields("number", &Misdeclared::Number).Converter<UpperCaseConverter>();
    }
};

}  // namespace

TEST(JsonConverters, FirstMatchingInBindingOrderServesAndAMembersOwnConverterComesFirst) {
    // Both converters accept std::string, so their place in the list decides which one reads.
    JsonMapper mapper({std::make_shared<TaggingConverter>("first", false), std::make_shared<TaggingConverter>("second", true)});
    Labelled record = mapper.ReadAs<Labelled>(json::parse(R"({"plain":"p","shouted":"quiet","number":4})"));
    EXPECT_EQ(record.Plain, "first");
    EXPECT_EQ(record.Shouted, "QUIET");
    EXPECT_EQ(record.Number, 4);
    // "first" cannot write, so "second" writes; the member's own converter cannot write, so the
    // mapper's converters serve it too.
    EXPECT_EQ(Text(mapper, record), R"({"plain":"second","shouted":"second","number":4})");
}

TEST(JsonConverters, AMemberConverterOfAnotherTypeIsRefused) {
    JsonMapper mapper;
    const std::string failure = FailureOf([&] { mapper.ReadAs<Misdeclared>(json::parse(R"({"number":1})")); });
    // A reverse search from position 0 can match only at the very start, so this checks that the
    // message begins with the member's path.
    EXPECT_EQ(failure.rfind("number: ", 0), 0u) << failure;
    // Only fragments are compared, which leaves open how the message spells the types in between.
    EXPECT_NE(failure.find("UpperCaseConverter converts"), std::string::npos) << failure;
    EXPECT_NE(failure.find(", not int"), std::string::npos) << failure;
}

TEST(JsonNumbers, IntegersAreExactAndRangeChecked) {
    JsonMapper mapper;
    // This is 2^53 + 1, the first positive integer a double cannot hold. A detour through double
    // would give 9007199254740992.
    EXPECT_EQ(mapper.ReadAs<std::int64_t>(json::parse("9007199254740993")), 9007199254740993);
    EXPECT_EQ(mapper.ReadAs<std::int64_t>(json::parse("-9223372036854775808")), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(mapper.ReadAs<std::uint64_t>(json::parse("18446744073709551615")), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(Text(mapper, std::int64_t{9007199254740993}), "9007199254740993");
    // A zero fraction still counts as whole, and numeric text may have spaces around it.
    EXPECT_EQ(mapper.ReadAs<int>(json::parse("2.0")), 2);
    EXPECT_EQ(mapper.ReadAs<int>(json::parse("\" 42 \"")), 42);

    struct Case {
        const char* text;
        const char* failure;
    };
    // All of these are read as int8. 300 is a fine JSON integer and fails on the range alone; 1e30
    // is whole as well but parses as a floating-point number, hence the spelling 1e+30 in the
    // message.
    const Case failures[] = {
        {"300", "300 is out of range (-128 to 127)"},
        {"1.5", "expected a whole number, got 1.5"},
        {"\"12abc\"", "'12abc' is not an integer"},
        {"true", "expected an integer, got a boolean"},
        {"1e30", "1e+30 is out of range (-128 to 127)"},
    };
    for (const Case& c : failures) {
        EXPECT_EQ(FailureOf([&] { mapper.ReadAs<std::int8_t>(json::parse(c.text)); }), c.failure) << c.text;
    }
    // A negative number must be refused and not wrap around to 4294967295.
    EXPECT_EQ(FailureOf([&] { mapper.ReadAs<std::uint32_t>(json::parse("-1")); }), "-1 is out of range (0 to 4294967295)");
}

TEST(JsonNumbers, FloatsAreWrittenWithTheShortestTextThatReadsBackTheSameFloat) {
    JsonMapper mapper;
    struct Case {
        float value;
        const char* text;
    };
    // The digits must be the shortest for a float, not for the double it widens to: 0.1f printed
    // as a double would be 0.10000000149011612. Exponents have at least two digits, as in 1e-07.
    const Case cases[] = {{0.1f, "0.1"},        {1.2345f, "1.2345"}, {2.0f, "2.0"},         {-0.5f, "-0.5"},
                          {16777216.0f, "16777216.0"}, {1e-7f, "1e-07"}, {3.4028235e38f, "3.4028235e+38"}};
    for (const Case& c : cases) EXPECT_EQ(Text(mapper, c.value), c.text) << c.value;

    // The fixed seed gives the same bit patterns on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    for (int i = 0; i < 20000; ++i) {
        const std::uint32_t bits = random();
        float value;
        // Copying random bits into the float spreads the values over all exponents, subnormal
        // numbers included, instead of a narrow range.
        std::memcpy(&value, &bits, sizeof value);
        // Infinities and NaN are written as quoted text and have their own test; NaN would also
        // fail the equality check, being unequal to itself.
        if (!std::isfinite(value)) continue;
        const float back = mapper.ReadAs<float>(JsonMapper::Parse(Text(mapper, value)));
        ASSERT_EQ(back, value) << Text(mapper, value);
    }
}

TEST(JsonNumbers, NonFiniteNumbersTravelAsText) {
    JsonMapper mapper;
    // JSON has no number literal for infinity or NaN, so they are written as strings, and reading
    // has to accept those strings for a floating-point target.
    EXPECT_EQ(Text(mapper, std::numeric_limits<float>::infinity()), R"("Infinity")");
    EXPECT_EQ(Text(mapper, -std::numeric_limits<double>::infinity()), R"("-Infinity")");
    EXPECT_TRUE(std::isnan(mapper.ReadAs<float>(JsonMapper::Parse(Text(mapper, std::nanf(""))))));
}

TEST(JsonDateTimes, ReadAsUtcFromIsoTextWithOrWithoutOffset) {
    JsonMapper mapper;
    using Clock = std::chrono::system_clock;
    const Clock::time_point may = std::chrono::sys_days(std::chrono::year(2024) / 5 / 1) + 10h;
    struct Case {
        const char* text;
        Clock::time_point expected;
    };
    // The first four texts name one instant: 12:00 at +02:00 and 07:30 at -0230 are both 10:00
    // UTC, and a missing offset means UTC. A bare date is midnight. Of ten fraction digits nine
    // are kept, as nanoseconds. The first and last dates of the years 1 to 9999 become the ends of
    // the clock's range instead of errors.
    const Case cases[] = {
        {"2024-05-01T10:00:00Z", may},
        {"2024-05-01T12:00:00+02:00", may},
        {"2024-05-01T07:30:00-0230", may},
        {"2024-05-01T10:00:00", may},
        {"2024-05-01T10:00:00.25Z", may + 250ms},
        {"2024-05-01T10:00:00.1234567891Z", may + 123456789ns},
        {"2024-05-01", may - 10h},
        {"0001-01-01T00:00:00Z", Clock::time_point::min()},
        {"9999-12-31T23:59:59.9999999Z", Clock::time_point::max()},
    };
    for (const Case& c : cases) {
        // json(c.text) builds a JSON string value directly, so the case texts need no quotes of
        // their own.
        EXPECT_EQ(mapper.ReadAs<Clock::time_point>(json(c.text)), c.expected) << c.text;
    }
    // An impossible month, day and hour, a text that is no date, and a stray character at the end.
    for (const char* bad : {"2024-13-01T00:00:00Z", "2024-02-30", "2024-05-01T25:00:00Z", "yesterday", "2024-05-01T10:00Zx"}) {
        EXPECT_THROW(mapper.ReadAs<Clock::time_point>(json(bad)), JsonSerializationException) << bad;
    }
    EXPECT_THROW(mapper.ReadAs<Clock::time_point>(json(5)), JsonSerializationException);
}

TEST(JsonDateTimes, WrittenInUtcWithZAndTheRangesEndsAsTheMinimumAndMaximumDates) {
    JsonMapper mapper;
    using Clock = std::chrono::system_clock;
    const Clock::time_point may = std::chrono::sys_days(std::chrono::year(2024) / 5 / 1) + 10h;
    EXPECT_EQ(Text(mapper, may), R"("2024-05-01T10:00:00Z")");
    // Trailing zeros of the fraction are dropped, so 1500 ms gives 01.5.
    EXPECT_EQ(Text(mapper, may + 1500ms), R"("2024-05-01T10:00:01.5Z")");
    // At most seven fraction digits are written and the rest is cut, not rounded: .001234567
    // becomes .0012345, where rounding would give .0012346.
    EXPECT_EQ(Text(mapper, may + 1234567ns), R"("2024-05-01T10:00:00.0012345Z")");
    EXPECT_EQ(Text(mapper, Clock::time_point(std::chrono::sys_days(std::chrono::year(1969) / 12 / 31))),
              R"("1969-12-31T00:00:00Z")");
    // The counterpart of the reading test: the clock's two ends stand for the minimum and maximum
    // dates, so both survive a round trip.
    EXPECT_EQ(Text(mapper, Clock::time_point::min()), R"("0001-01-01T00:00:00Z")");
    EXPECT_EQ(Text(mapper, Clock::time_point::max()), R"("9999-12-31T23:59:59.9999999Z")");
}

TEST(JsonDateTimes, RecordDateTimesKeepTheYearsOneTo9999AndOthersAreRefused) {
    JsonMapper mapper;
    using namespace std::chrono;
    const struct {
        const char* text;
        UtcDateTime expected;
    } kept[] = {
        {"1500-06-01T12:00:00.5Z", UtcDateTime(sys_days(year(1500) / 6 / 1) + 12h + 500ms)},
        {"2300-01-01T00:00:00Z", UtcDateTime(sys_days(year(2300) / 1 / 1))},
        {"0001-01-01T00:00:00Z", MinimumUtcDateTime},
        {"9999-12-31T23:59:59.9999999Z", MaximumUtcDateTime},
    };
    // UtcDateTime covers years such as 1500 and 2300 exactly, so the text that was read must come
    // back unchanged.
    for (const auto& c : kept) {
        const auto read = mapper.ReadAs<UtcDateTime>(json(c.text));
        EXPECT_EQ(read, c.expected) << c.text;
        EXPECT_EQ(Text(mapper, read), std::string("\"") + c.text + "\"") << c.text;
    }
    // The offset is applied before the range is checked. Midnight on 0001-01-01 at +01:00 is 23:00
    // UTC in the year 0, and 23:00 on 9999-12-31 at -02:00 is 01:00 UTC in the year 10000.
    for (const char* outside : {"0000-12-31T00:00:00Z", "0001-01-01T00:00:00+01:00", "9999-12-31T23:00:00-02:00"}) {
        try {
            mapper.ReadAs<UtcDateTime>(json(outside));
            // Reached only when nothing was thrown; it records the failure and lets the loop go on
            // to the next text.
            ADD_FAILURE() << outside;
        } catch (const JsonSerializationException& error) {
            EXPECT_THAT(error.what(), ::testing::HasSubstr("outside the years 1 to 9999")) << outside;
        }
    }
    // Writing keeps the same limits as reading, tested one second beyond each end.
    EXPECT_THROW(Text(mapper, MinimumUtcDateTime - 1s), JsonSerializationException);
    EXPECT_THROW(Text(mapper, MaximumUtcDateTime + 1s), JsonSerializationException);

    // The system clock's nanoseconds cannot hold 1500: an error, not the nearest end.
    try {
        mapper.ReadAs<system_clock::time_point>(json("1500-01-01T00:00:00Z"));
        ADD_FAILURE();
    } catch (const JsonSerializationException& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr("1500-01-01T00:00:00Z is outside what this value holds"));
    }
}

TEST(JsonEngineValues, GuidsVersionsAndVectors) {
    JsonMapper mapper;
    const Guid guid = Guid::Parse("0F8FAD5B-D9CB-469F-A165-70867728950E");
    // Upper-case digits are accepted when parsing, but the written form is lower case.
    EXPECT_EQ(Text(mapper, guid), R"("0f8fad5b-d9cb-469f-a165-70867728950e")");
    EXPECT_EQ(mapper.ReadAs<Guid>(json("0f8fad5b-d9cb-469f-a165-70867728950e")), guid);
    // A plain Guid has no null to fall back on, so an empty string is an error; the optional on
    // the next line takes it as null.
    EXPECT_THROW(mapper.ReadAs<Guid>(json("")), JsonSerializationException);
    EXPECT_EQ(mapper.ReadAs<std::optional<Guid>>(json("")), std::nullopt);

    EXPECT_EQ(Text(mapper, Version(2, 6)), R"({"Major":2,"Minor":6,"Build":-1,"Revision":-1})");
    EXPECT_EQ(mapper.ReadAs<Version>(json::parse(R"({"major":2,"minor":6,"build":0})")), Version(2, 6, 0));
    // The unset build of 2.6 is -1, which sorts before the 0 in 2.6.0. If the round trip turned it
    // into 0, the two versions would compare as equal.
    EXPECT_LT(mapper.ReadAs<Version>(JsonMapper::Parse(Text(mapper, Version(2, 6)))), Version(2, 6, 0));

    // A component may be numeric text, its key may be in either case, and the missing z stays 0.
    EXPECT_EQ(mapper.ReadAs<Vector3>(json::parse(R"({"X":1,"y":"2.5"})")), Vector3(1, 2.5f, 0));
    EXPECT_EQ(Text(mapper, Vector2(0.1f, -3)), R"({"x":0.1,"y":-3.0})");
}

TEST(JsonValues, BooleansAndStringsAcceptTheLibrarysUsualSpellings) {
    JsonMapper mapper;
    EXPECT_TRUE(mapper.ReadAs<bool>(json("True")));
    EXPECT_FALSE(mapper.ReadAs<bool>(json(0)));
    EXPECT_THROW(mapper.ReadAs<bool>(json("yes")), JsonSerializationException);
    // Scalars are turned into their JSON text, but an array has no such reading and is refused.
    EXPECT_EQ(mapper.ReadAs<std::string>(json(12)), "12");
    EXPECT_EQ(mapper.ReadAs<std::string>(json(false)), "false");
    EXPECT_THROW(mapper.ReadAs<std::string>(json::array()), JsonSerializationException);
}

TEST(JsonDump, RefusesTextThatIsNotUtf8) {
    // The byte 0xFF cannot occur in UTF-8. The failure has to surface as the mapper's own
    // exception type, not as the one nlohmann::json throws from dump.
    EXPECT_THROW(JsonMapper::Dump(ordered_json("\xff")), JsonSerializationException);
}

TEST(JsonTextWriter, WritesTheBytesOfTheDocumentsText) {
    JsonMapper mapper;
    // Escapes, control characters, text beyond ASCII, and keys that need them.
    const std::vector<std::string> texts = {"", "plain", "quote \" and \\", "\b\f\n\r\t", std::string("\x01\x1f\x7f", 3),
                                            "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80", std::string("nul\0in", 6)};
    // The results are not used, since the check is the comparison inside Text. Each string is
    // tried both as a value and as a key, because keys need escaping as well.
    for (const auto& text : texts) {
        Text(mapper, text);
        Text(mapper, std::map<std::string, int>{{text, 1}});
    }
    // A null element is written, unlike a null member of a record, since leaving it out would
    // shift the elements after it.
    EXPECT_EQ(Text(mapper, std::vector<std::optional<int>>{1, std::nullopt, -3}), "[1,null,-3]");
    Text(mapper, std::vector<std::vector<int>>{{}, {1}, {}});
    // Covers negative zero, whose sign must survive, a very large value, and 5e-324, the smallest
    // positive double.
    Text(mapper, std::map<std::string, std::vector<double>>{{"a", {0.1, -0.0, 1e300, 5e-324}}, {"b", {}}});
    Text(mapper, std::numeric_limits<std::int64_t>::min());
    Text(mapper, std::numeric_limits<std::uint64_t>::max());
    Text(mapper, Version(1, 2, 3, 4));
    Text(mapper, Guid::NewGuid());
    Text(mapper, std::chrono::system_clock::time_point(1714557600s + 500ms));
    Text(mapper, json::parse(R"({"b":[1,{"a":null}],"a":"x"})"));

    // Floats: the powers of two and their neighbours, where the printers differ most, and a sweep.
    for (int exponent = -149; exponent <= 127; ++exponent) {
        // The exponents run from the smallest subnormal float, 2^-149, to 2^127, the largest power
        // of two a float holds. At a normal power of two the gap to the neighbour below is half
        // the gap above, which makes the shortest digits harder to find.
        const float power = std::ldexp(1.0f, exponent);
        for (float value : {power, std::nextafter(power, 0.0f), std::nextafter(power, INFINITY), -power})
            Text(mapper, value);
    }
    for (float value : {0.0f, -0.0f, std::numeric_limits<float>::max(), std::numeric_limits<float>::denorm_min(),
                        1.0069882f, 6.0456515e19f, 1.10097e-40f, 90282311680.0f})
        Text(mapper, value);
    std::mt19937 random(11);
    for (int i = 0; i < 200000; ++i) {
        const std::uint32_t bits = random();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        // Unlike Text, this stops at the first mismatch, and the hexadecimal form identifies the
        // exact float. Infinities and NaN are not skipped here, so both paths must agree on them
        // too.
        ASSERT_EQ(DirectText(mapper, value), JsonMapper::Dump(mapper.Write(value))) << std::hexfloat << value;
    }
}

TEST(JsonTextWriter, FailsAsTheDocumentWould) {
    JsonMapper mapper;
    // The text writer knows where the value was.
    const std::map<std::string, std::string> badValue{{"key", "\xff"}};
    const std::string documentFailure = FailureOf([&] { JsonMapper::Dump(mapper.Write(badValue)); });
    // Makes sure that the document path failed at all; otherwise the check below would search for
    // the words "no failure".
    ASSERT_NE(documentFailure, "no failure");
    EXPECT_THAT(FailureOf([&] { DirectText(mapper, badValue); }),
                ::testing::AllOf(::testing::HasSubstr(documentFailure), ::testing::HasSubstr("key")));
    const std::map<std::string, int> badKey{{"\xfe", 1}};
    // For a bad key the two messages must be identical, without the extra location allowed for a
    // bad value.
    EXPECT_EQ(FailureOf([&] { DirectText(mapper, badKey); }),
              FailureOf([&] { JsonMapper::Dump(mapper.Write(badKey)); }));
}
