#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "core/data/DisabledSpotResponse.h"
#include "core/data/GltfSpotResponse.h"
#include "core/data/UnknownSpotResponse.h"
#include "core/json/AssetUrlJsonConverter.h"
#include "core/json/ColorJsonConverter.h"
#include "core/json/LessPrecisionVector3JsonConverter.h"
#include "core/json/ReadFloatWriteIntJsonConverter.h"
#include "core/tests/json/TestSerializers.h"
#include "platform/engine/Log.h"
#include "platform/json/JsonFields.h"

using namespace korvan;
using korvan::testing::AppSerializer;
using korvan::testing::CoreSerializer;
using nlohmann::json;

namespace {

// Collects the warnings logged while it lives.
class WarningLog {
public:
    WarningLog()
        : subscription_(Log::OnMessage([this](const LogMessage& message) {
              if (message.level == LogLevel::Warning) warnings.push_back(message.text);
          })) {}
    ~WarningLog() { subscription_->Dispose(); }
    std::vector<std::string> warnings;

private:
    DisposablePtr subscription_;
};

std::shared_ptr<SpotResponse> ReadSpot(const std::string& text) {
    return CoreSerializer().Deserialize<std::shared_ptr<SpotResponse>>(text);
}

}  // namespace

TEST(SpotResponseJsonConverter, ChoosesTheRecordByTypeAndTellsOfUnknownTypes) {
    struct Case {
        const char* json;
        const std::type_info& record;
        bool warns;
    };
    const Case cases[] = {
        {R"({"type":5})", typeid(UnknownSpotResponse), true},
        {R"({})", typeid(UnknownSpotResponse), false},
        {R"({"id":"x"})", typeid(UnknownSpotResponse), false},
        {R"({"type":null,"name":"n"})", typeid(UnknownSpotResponse), false},
        {R"({"type":16,"enabled":false})", typeid(DisabledSpotResponse), false},
        {R"({"type":99,"enabled":"False"})", typeid(DisabledSpotResponse), false},
        {R"({"type":16,"enabled":true})", typeid(GltfSpotResponse), false},
        {R"({"type":"16"})", typeid(GltfSpotResponse), false},
        {R"({"type":21,"name":"retired"})", typeid(DisabledSpotResponse), false},
    };
    for (const Case& c : cases) {
        WarningLog log;
        const auto spot = ReadSpot(c.json);
        ASSERT_NE(spot, nullptr) << c.json;
        EXPECT_EQ(typeid(*spot), c.record) << c.json;
        EXPECT_EQ(log.warnings.size(), c.warns ? 1u : 0u) << c.json;
    }
    WarningLog log;
    ReadSpot(R"({"type":5})");
    EXPECT_THAT(log.warnings, ::testing::ElementsAre(
                                  "Unknown type '5' found. Please add it to the known types in SpotResponseJsonConverter"));
}

TEST(SpotResponseJsonConverter, AListWarnsOncePerUnknownTypeWithItsSpotCount) {
    std::string text = "[";
    for (int i = 0; i < 1000; ++i) text += R"({"type":5},{"type":0},)";
    text += R"({"type":6}])";
    WarningLog log;
    const auto spots = CoreSerializer().Deserialize<std::vector<std::shared_ptr<SpotResponse>>>(text);
    ASSERT_EQ(spots.size(), 2001u);
    EXPECT_EQ(typeid(*spots[0]), typeid(UnknownSpotResponse));
    EXPECT_THAT(log.warnings,
                ::testing::ElementsAre(
                    "Unknown type '5' found (1000 spots). Please add it to the known types in SpotResponseJsonConverter",
                    "Unknown type '6' found (1 spot). Please add it to the known types in SpotResponseJsonConverter"));
}

TEST(SpotResponseJsonConverter, ReadsNothingIntoAnEmptyOrDisabledPlaceholder) {
    const auto disabled = ReadSpot(R"({"type":16,"enabled":false,"name":"hidden","buttonUrl":"x.test"})");
    EXPECT_EQ(disabled->Name, "");
    EXPECT_EQ(disabled->ClickAction(), nullptr);
    const auto untyped = ReadSpot(R"({"name":"no type","buttonUrl":"x.test"})");
    EXPECT_EQ(untyped->Name, "");
    EXPECT_EQ(untyped->ClickAction(), nullptr);
}

TEST(SpotResponseJsonConverter, RefusesWhatIsNotASpotObject) {
    EXPECT_THROW(CoreSerializer().Deserialize<std::vector<std::shared_ptr<SpotResponse>>>("[null]"),
                 JsonSerializationException);
    try {
        CoreSerializer().Deserialize<std::vector<std::shared_ptr<SpotResponse>>>(R"([{"type":0},{"type":[1]}])");
        FAIL();
    } catch (const JsonException& error) {
        EXPECT_STREQ(error.what(), "[1].type: expected an integer, got an array");
    }
}

TEST(ColorJsonConverter, ReadsHexTextAndAnythingElseAsTransparentBlack) {
    struct Case {
        json value;
        Color expected;
    };
    const Case cases[] = {
        {"#FF000080", {1, 0, 0, 128 / 255.0f}},
        {"FF0000", {1, 0, 0, 1}},
        {"##00ff00##", {0, 1, 0, 1}},
        {"#3366CCFFEE", {0x33 / 255.0f, 0x66 / 255.0f, 0xCC / 255.0f, 1}},
        {"#FF00", Color::Clear()},
        {"#FF00001", Color::Clear()},  // seven characters
        {"#GG0000", Color::Clear()},
        {"", Color::Clear()},
        {12, Color::Clear()},
        {json::array(), Color::Clear()},
    };
    const JsonMapper& mapper = CoreSerializer().Mapper();
    for (const Case& c : cases) EXPECT_EQ(mapper.ReadAs<Color>(c.value), c.expected) << c.value;
    EXPECT_EQ(mapper.ReadAs<Color32>(json("#FF000080")), Color32(255, 0, 0, 128));
}

TEST(ColorJsonConverter, WritesTruncatedChannelsClampedToTwoDigits) {
    const JsonMapper& mapper = CoreSerializer().Mapper();
    EXPECT_EQ(mapper.Write(Color(1, 0.5f, 0, 1)), "#FF7F00FF");
    EXPECT_EQ(mapper.Write(Color32(1, 2, 254, 255)), "#0102FEFF");
    // Out of range channels keep two digits each, so the text reads back.
    EXPECT_EQ(mapper.Write(Color(2, -1, 0.25f, 1)), "#FF003FFF");
    EXPECT_EQ(mapper.ReadAs<Color>(json(mapper.Write(Color(2, -1, 0, 1)))), Color(1, 0, 0, 1));
}

namespace {

struct Asset {
    std::string Url = "kept";
    static void Describe(JsonFields<Asset>& fields) { fields("url", &Asset::Url).Converter<AssetUrlJsonConverter>(); }
};

}  // namespace

TEST(AssetUrlJsonConverter, CleansAbsoluteUrlsAndKeepsTheMemberForAnythingElse) {
    struct Case {
        json value;
        const char* expected;
    };
    const Case cases[] = {
        {"https://CDN.Example.com:443/models/a%20b.glb?token=%41%62c%2F%3D&x=1#part",
         "https://cdn.example.com/models/a%20b.glb?token=Abc%2F%3D&x=1"},
        {"http://example.com:8080/a.png?", "http://example.com:8080/a.png"},
        {"https://user:secret@example.com/a b.png", "https://example.com/a%20b.png"},
        {"https://example.com", "https://example.com/"},
        {"https://example.com/q?a=%zz&b=%7e", "https://example.com/q?a=%25zz&b=~"},
        {"httpish-text", "httpish-text"},  // not an absolute URL: unchanged
        {"ftp://example.com/a.png", "kept"},
        {"models/a.glb", "kept"},
        {"HTTPS://example.com/a.png", "kept"},  // letter case matters for "http"
        {"   ", "kept"},
        {12, "kept"},
    };
    const JsonMapper& mapper = CoreSerializer().Mapper();
    for (const Case& c : cases) {
        EXPECT_EQ(mapper.ReadAs<Asset>(json{{"url", c.value}}).Url, c.expected) << c.value;
    }
    // It does not write: the member's text goes out as it is.
    Asset asset;
    asset.Url = "https://example.com/a.png#x";
    EXPECT_EQ(CoreSerializer().Serialize(asset), R"({"url":"https://example.com/a.png#x"})");
}

namespace {

struct Sized {
    float Height = 1;
    static void Describe(JsonFields<Sized>& fields) {
        fields("height", &Sized::Height).Converter<ReadFloatWriteIntJsonConverter>();
    }
};

}  // namespace

TEST(ReadFloatWriteIntJsonConverter, ReadsAnyNumberAndWritesTheNearestIntegerTiesToEven) {
    struct Case {
        float height;
        const char* written;
    };
    const Case cases[] = {{12.5f, R"({"height":12})"}, {13.5f, R"({"height":14})"}, {12.4f, R"({"height":12})"},
                          {-2.5f, R"({"height":-2})"}, {180.0f, R"({"height":180})"}, {0.0f, R"({"height":0})"}};
    for (const Case& c : cases) EXPECT_EQ(CoreSerializer().Serialize(Sized{c.height}), c.written) << c.height;

    EXPECT_EQ(CoreSerializer().Deserialize<Sized>(R"({"height":20})").Height, 20.0f);
    EXPECT_EQ(CoreSerializer().Deserialize<Sized>(R"({"height":"7.5"})").Height, 7.5f);
    EXPECT_EQ(CoreSerializer().Deserialize<Sized>(R"({"height":null})").Height, 1.0f);
    EXPECT_THROW(CoreSerializer().Deserialize<Sized>(R"({"height":"tall"})"), JsonSerializationException);
    EXPECT_THROW(CoreSerializer().Serialize(Sized{3e9f}), JsonSerializationException);
    EXPECT_THROW(CoreSerializer().Serialize(Sized{std::nanf("")}), JsonSerializationException);
}

TEST(LessPrecisionVector3JsonConverter, TruncatesTowardZeroAtTheFourthDecimal) {
    const JsonMapper& mapper = AppSerializer().Mapper();
    EXPECT_EQ(mapper.Write(Vector3(0.123456f, 2, -0.00009f)), nlohmann::ordered_json::parse(R"({"x":0.1234,"y":2.0,"z":0.0})"));
    EXPECT_EQ(JsonMapper::Dump(mapper.Write(Vector3(1.23456f, -1.23456f, 0.1f))), R"({"x":1.2345,"y":-1.2345,"z":0.1})");
    EXPECT_EQ(mapper.ReadAs<Vector3>(JsonMapper::Parse(JsonMapper::Dump(mapper.Write(Vector3(0.123456f, 2, -0.00009f))))),
              Vector3(0.1234f, 2, 0));
    // Beyond the 32-bit step's range the value is kept instead of wrapping around.
    EXPECT_EQ(JsonMapper::Dump(mapper.Write(Vector3(300000.5f, -1e10f, 214748.3f))),
              R"({"x":300000.5,"y":-10000000000.0,"z":214748.3})");
}

TEST(LessPrecisionVector3JsonConverter, ReadsNumbersByTheKeysLastLetterAndSkipsTheRest) {
    const JsonMapper& mapper = AppSerializer().Mapper();
    EXPECT_EQ(mapper.ReadAs<Vector3>(json::parse(R"({"x":"1.5","y":2,"z":3})")), Vector3(0, 2, 3));
    EXPECT_EQ(mapper.ReadAs<Vector3>(json::parse(R"({"x":{"y":5},"posz":4,"X":9})")), Vector3(0, 0, 4));
    EXPECT_EQ(mapper.ReadAs<Vector3>(json("1;2;3")), Vector3(0));
}
