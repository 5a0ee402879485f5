/*
 * Tests the store through its static functions, and TermSource on its own. The store is
 * process-wide, so the fixture empties it before and after each test, fixes the device language
 * through the environment and adds one source with three languages. Parameter providers join the
 * global list for as long as a local object lives. The TermSource tests need no fixture, since
 * they never touch the store.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/l10n/LocalizationParamsProviders.h"
#include "platform/l10n/TermStore.h"

namespace korvan::l10n {
namespace {

// The gaps matter: "Only-English" and "Greeting" have no German or Arabic text, which the fallback
// test relies on and the parameter test must work around.
constexpr const char* kSource = R"({
  "languages": [{"name": "English", "code": "en"}, {"name": "Deutsch", "code": "de"}, {"name": "العربية", "code": "ar"}],
  "terms": {
    "Hello": {"en": "Hello", "de": "Hallo", "ar": "مرحبا"},
    "Only-English": {"en": "Only in English"},
    "Greeting": {"en": "Hello {[user]}, you speak {[language]}"}
  }
})";

// The global list holds this object's address from construction to destruction, so a test can
// declare one as a local and need not clean up.
struct FixedParam final : ILocalizationParamsProvider {
    std::string name, value;
    FixedParam(std::string n, std::string v) : name(std::move(n)), value(std::move(v)) { LocalizationParamsProviders::AddFirst(this); }
    ~FixedParam() override { LocalizationParamsProviders::Remove(this); }
    std::optional<std::string> GetParameterValue(std::string_view param) const override {
        return param == name ? std::optional<std::string>(value) : std::nullopt;
    }
};

struct TermStoreTest : ::testing::Test {
    TermStoreTest() {
        TermStore::ResetForTests();
        // LANGUAGE is the first variable the store reads, so it overrides the locale of the
        // machine running the tests. The reset above has cleared the cached code, and the new
        // value is picked up at the first query.
        setenv("LANGUAGE", "de_AT.UTF-8", 1);
        TermStore::AddSource(TermSource::FromJson(kSource, "test"));
    }
    ~TermStoreTest() override {
        TermStore::ResetForTests();
        unsetenv("LANGUAGE");
    }
};

TEST_F(TermStoreTest, StartsInTheDeviceLanguageByItsLanguagePart) {
    EXPECT_EQ(TermStore::DeviceLanguageCode(), "de-AT");
    // The source does not list "de-AT", so the match comes from the language part "de".
    EXPECT_EQ(TermStore::CurrentLanguageCode(), "de");
    EXPECT_EQ(TermStore::CurrentLanguageName(), "Deutsch");
    EXPECT_EQ(TermStore::Translate("Hello"), "Hallo");
    EXPECT_EQ(TermStore::DecimalSeparator(), ',');
}

TEST_F(TermStoreTest, FallsBackToAnotherLanguageOnlyWhenTheSourceSaysSo) {
    // The current language is German, whose slot for this term is empty, and fallback is off by
    // default.
    EXPECT_EQ(TermStore::Translate("Only-English"), std::nullopt);
    // The list shares ownership of the source, so this changes the very object that Translate
    // asks.
    TermStore::Sources().front()->SetFallbackToOtherLanguage(true);
    EXPECT_EQ(TermStore::Translate("Only-English"), "Only in English");
    EXPECT_EQ(TermStore::Translate("Unknown-Term"), std::nullopt);
}

TEST_F(TermStoreTest, LanguageChangeLocalizesAgainOnlyWhenItChanges) {
    int again = 0;
    auto listening = TermStore::LocalizeAgain().Subscribe([&] { ++again; });
    EXPECT_TRUE(TermStore::SetCurrentLanguageCode("ar"));
    EXPECT_TRUE(TermStore::IsRightToLeft());
    EXPECT_EQ(TermStore::Translate("Hello"), "مرحبا");
    // "ar" is already current, so the call answers false and raises nothing; with "xx" refused as
    // well, the counter below stays at 1.
    EXPECT_FALSE(TermStore::SetCurrentLanguageCode("ar"));
    EXPECT_FALSE(TermStore::SetCurrentLanguageCode("xx"));  // not offered: nothing changes
    EXPECT_EQ(TermStore::CurrentLanguageCode(), "ar");
    EXPECT_EQ(again, 1);
    // The override serves this one call, while the current language is still Arabic.
    EXPECT_EQ(TermStore::Translate("Hello", true, "en"), "Hello");
}

TEST_F(TermStoreTest, ParametersComeFromTheProvidersAndUnansweredOnesStay) {
    // Needed because "Greeting" has only an English text and the device language is German;
    // without it Translate would give none.
    TermStore::SetCurrentLanguageCode("en");
    FixedParam user("user", "Ada");
    FixedParam language("language", "Hello");  // a value that is a term is shown translated
    EXPECT_EQ(TermStore::Translate("Greeting"), "Hello Ada, you speak Hello");
    EXPECT_EQ(TermStore::Translate("Greeting", false), "Hello {[user]}, you speak {[language]}");
    // Covers both ways of staying as written: a complete parameter without an answer, and an
    // opening that is never closed.
    EXPECT_EQ(TermStore::ApplyParameters("{[nobody]} and {[user"), "{[nobody]} and {[user");
}

TEST(TermSourceTest, BadSourcesSayWhatIsWrong) {
    struct Case {
        const char* json;
        const char* message;
    };
    // Each text passes the checks before its own and stops at a different one in Merge, in the
    // order Merge makes them.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "top level must be an object"},
        {R"({"languages": [{"code": "en"}]})", "\"name\" and a \"code\""},
        {R"({"languages": [{"name": "A", "code": "en"}, {"name": "B", "code": "en"}]})", "listed twice"},
        {R"({"languages": [{"name": "A", "code": "en"}], "terms": {"T": {"fr": "x"}}})", "not among the languages"},
        {R"({"languages": [{"name": "A", "code": "en"}], "terms": {"T": {"en": 3}}})", "must be a string"},
    };
    for (const auto& c : cases) {
        try {
            TermSource::FromJson(c.json, "broken.json");
            // Reached only when FromJson accepts the bad text without throwing.
            ADD_FAILURE() << c.json;
        } catch (const TermSourceError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find("broken.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
    }
}

TEST(TermSourceTest, MergeAddsLanguagesAndReplacesTexts) {
    auto source = TermSource::FromJson(R"({"languages": [{"name": "English", "code": "en"}], "terms": {"A": {"en": "a"}}})", "s");
    // French is appended at index 1 and English stays at 0. "A" therefore keeps its English text
    // and gains a French one, while "B" gets two slots with only the first filled.
    source->Merge(R"({"languages": [{"name": "Français", "code": "fr"}], "terms": {"A": {"fr": "á"}, "B": {"en": "b"}}})");
    ASSERT_EQ(source->Languages().size(), 2u);
    EXPECT_EQ(source->Text("A", 0), "a");
    EXPECT_EQ(source->Text("A", 1), "á");
    EXPECT_EQ(source->Text("B", 0), "b");
    EXPECT_EQ(source->Text("B", 1), std::nullopt);
}

}  // namespace
}  // namespace korvan::l10n
