/*
 * Checks JSON reading and writing through the serializer that CoreSerializer() builds from the
 * core converters, with a small Note as the payload. TryDeserialize turns a failure into false
 * plus an exception_ptr, while Deserialize lets the exception out to its caller. The closing two
 * tests pin the set and order of the core converters, first from the plain list and then as
 * resolved from a DI container.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "core/json/ColorJsonConverter.h"
#include "core/json/CoreJsonConverters.h"
#include "core/json/JsonConvertersInstaller.h"
#include "core/json/SpotResponseJsonConverter.h"
#include "core/tests/json/TestSerializers.h"
#include "platform/di/DiContainer.h"
#include "platform/json/JsonFields.h"

using namespace korvan;
using korvan::testing::CoreSerializer;

namespace {

// The order of the calls in Describe matches the member order in the exact JSON strings expected
// further down.
struct Note {
    std::string Text;
    int Stars = 0;
    std::optional<Guid> Author;
    static void Describe(JsonFields<Note>& fields) {
        fields("text", &Note::Text);
        fields("stars", &Note::Stars);
        fields("author", &Note::Author);
    }
};

// An exception_ptr can't be read directly, so it is rethrown and caught to reach its text. The
// pointer must not be null, since rethrowing a null one is undefined.
std::string MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return e.what();
    }
}

}  // namespace

TEST(JsonDotNetSerializer, TryDeserializeRefusesBlankTextWithTheReadersMessage) {
    for (const char* blank : {"", "   ", " \n\t "}) {
        Note note;
        // A non-default value makes the reset visible: without it the check for 0 would pass on an
        // untouched note.
        note.Stars = 5;
        std::exception_ptr error;
        EXPECT_FALSE(CoreSerializer().TryDeserialize(blank, note, error)) << '"' << blank << '"';
        EXPECT_EQ(note.Stars, 0);  // the result is reset to the default first
        ASSERT_TRUE(error);
        EXPECT_THROW(std::rethrow_exception(error), JsonReaderException);
        EXPECT_EQ(MessageOf(error), "json is null or whitespace");

        bool called = false;
        EXPECT_FALSE(CoreSerializer().TryDeserialize<Note>(blank, [&](Note) { called = true; }, error));
        EXPECT_FALSE(called);
        EXPECT_EQ(MessageOf(error), "json is null or whitespace");
    }
}

TEST(JsonDotNetSerializer, TryDeserializeCatchesEveryFailureAndCallsBackOnSuccess) {
    Note note;
    std::exception_ptr error;
    // Text that breaks off fails in the reader; the next input is well-formed JSON with a wrong
    // value type, and its message starts with the member's name.
    EXPECT_FALSE(CoreSerializer().TryDeserialize(R"({"text":)", note, error));
    EXPECT_THROW(std::rethrow_exception(error), JsonReaderException);
    EXPECT_FALSE(CoreSerializer().TryDeserialize(R"({"stars":"many"})", note, error));
    EXPECT_EQ(MessageOf(error), "stars: 'many' is not an integer");

    std::optional<Note> received;
    EXPECT_TRUE(CoreSerializer().TryDeserialize<Note>(R"({"text":"hi","stars":4})", [&](Note n) { received = n; }, error));
    // The variable still held the failure from the call above, so a successful call has to clear
    // it.
    EXPECT_FALSE(error);
    ASSERT_TRUE(received);
    EXPECT_EQ(received->Stars, 4);
    EXPECT_TRUE(CoreSerializer().TryDeserialize<Note>(R"({})", nullptr, error));  // no callback is fine
}

TEST(JsonDotNetSerializer, DeserializeFailsOnBadInputAndGivesTheDefaultForTextWithoutContent) {
    EXPECT_THROW(CoreSerializer().Deserialize<Note>("{oops}"), JsonReaderException);
    // Well-formed JSON with a value that doesn't fit the member gives a different exception type
    // than malformed text.
    EXPECT_THROW(CoreSerializer().Deserialize<Note>(R"({"author":"nobody"})"), JsonSerializationException);
    // An answer without a body reads as nothing rather than failing.
    EXPECT_EQ(CoreSerializer().Deserialize<Note>("").Stars, 0);
    EXPECT_EQ(CoreSerializer().Deserialize<Note>("null").Stars, 0);
    EXPECT_EQ(CoreSerializer().Deserialize<std::shared_ptr<Note>>("null"), nullptr);
}

TEST(JsonDotNetSerializer, SerializesCompactlyWithoutNullMembers) {
    Note note;
    note.Text = "hi";
    // The unset Author is left out, but Stars is written although it is 0: missing optionals are
    // skipped, default values are not.
    EXPECT_EQ(CoreSerializer().Serialize(note), R"({"text":"hi","stars":0})");
    note.Author = Guid::Parse("0f8fad5b-d9cb-469f-a165-70867728950e");
    EXPECT_EQ(CoreSerializer().Serialize(note), R"({"text":"hi","stars":0,"author":"0f8fad5b-d9cb-469f-a165-70867728950e"})");
}

TEST(CoreJsonConverters, AreTheSpotConverterThenTheColourConverter) {
    const auto converters = CoreJsonConverters();
    ASSERT_EQ(converters.size(), 2u);
    // Through the dereferenced pointer typeid gives the runtime type, so a class derived from the
    // expected converter would not match.
    EXPECT_EQ(typeid(*converters[0]), typeid(SpotResponseJsonConverter));
    EXPECT_EQ(typeid(*converters[1]), typeid(ColorJsonConverter));
}

TEST(JsonConvertersInstaller, BindsTheCoreConvertersInTheirOrder) {
    auto container = di::DiContainer::Create();
    container->Install<JsonConvertersInstaller>();
    const auto bound = container->ResolveAll<IJsonConverter>();
    ASSERT_EQ(bound.size(), 2u);
    EXPECT_EQ(typeid(*bound[0]), typeid(SpotResponseJsonConverter));
    EXPECT_EQ(typeid(*bound[1]), typeid(ColorJsonConverter));
    EXPECT_EQ(bound[0], container->ResolveAll<IJsonConverter>()[0]);  // one instance each
}
