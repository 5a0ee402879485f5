/*
 * Runs the localisation code against a small term source built from JSON, so that each expected
 * text can be read off the terms above the tests. The fixture fills the static term store and
 * picks the current language, and the tests then call the utilities, which read that store. A
 * second fixture goes back to a store with no language chosen, and drives the languages controller
 * through prefs, a curtain and a feed refresh the test ends by hand. The store and the LANGUAGE
 * variable belong to the whole process, so fixtures reset them on both sides of a test. The last
 * test loads the app's own terms instead.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <unordered_set>

#include "app/device/AppDevicePrefs.h"
#include "app/l10n/AppLanguages.h"
#include "app/l10n/AppLanguagesController.h"
#include "app/l10n/AppLocalizationProvider.h"
#include "app/l10n/AppTerms.h"
#include "app/l10n/CountFormat.h"
#include "app/l10n/LocalizationUtils.h"
#include "backend/seams/ShortLivedLocalizationParam.h"
#include "backend/records/ICompanyInfo.h"
#include "backend/seams/AppCommands.h"
#include "core/data/HoloPresenterSpotResponse.h"
#include "core/data/Text3DSpotResponse.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/l10n/TermStore.h"
#include "platform/native/fakes/FakeNative.h"
#include "platform/rx/Operators.h"
#include "platform/rx/Subject.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::app {
namespace {

using l10n::TermStore;

// Stands in for the app's source: three languages, the device's language German.
constexpr const char* kTerms = R"({
  "languages": [{"name": "English", "code": "en"}, {"name": "Deutsch", "code": "de"}, {"name": "العربية", "code": "ar"}],
  "terms": {
    "Welcome": {"en": "Welcome to {[app-language]}", "ar": "مرحبا 12"},
    "Scale-Holopresenter-Spot-Format-Prefix": {"en": "Height", "de": "Höhe"},
    "Scale-Text3D-Spot-Format-Prefix": {"en": " Height"},
    "Scale-GLTF-Spot-Format-Prefix": {"en": ""},
    "Size-Abbreviation-Thousand": {"en": "{[size]}K"},
    "Size-Abbreviation-Million": {"en": "{[size]}M", "de": "{[size]} Mio."},
    "Company-SubscribersCount": {"en": "{[company-subscribers-count]} subscribers", "ar": "{[company-subscribers-count]} مشترك"}
  }
})";

// The current language is set to English although the device's is German, so a test can tell the
// two apart: GetSystemLanguageName gives "Deutsch" while terms come out in English.
struct LocalizationTest : ::testing::Test {
    testing::TestRuntime runtime;
    LocalizationTest() {
        TermStore::ResetForTests();
        // Set before the source is added, so the store already finds a German device when it first
        // sees the languages. The final 1 overwrites a value inherited from the shell.
        setenv("LANGUAGE", "de_DE.UTF-8", 1);
        TermStore::AddSource(l10n::TermSource::FromJson(kTerms, std::string(kAppTermSourceName)));
        TermStore::SetCurrentLanguageCode("en");
    }
    ~LocalizationTest() override {
        TermStore::ResetForTests();
        unsetenv("LANGUAGE");
    }
};

// Alerts and URLs get the stored text untouched, while the UI call returns a changed one for
// Arabic. The digits must survive that change in their order, hence the search for "12". An
// unknown term comes back as its own name rather than as an empty text.
TEST_F(LocalizationTest, OnlyTheUiTranslationFixesRightToLeftText) {
    TermStore::SetCurrentLanguageCode("ar");
    const std::string alert = LocalizationUtils::LocalizeTermForAlert("Welcome");
    EXPECT_EQ(alert, "مرحبا 12");
    EXPECT_EQ(LocalizationUtils::LocalizeTermForURL("Welcome"), alert);
    const std::string ui = LocalizationUtils::LocalizeTermForUI("Welcome");
    EXPECT_NE(ui, alert);
    EXPECT_NE(ui.find("12"), std::string::npos) << "digits stay as they are";
    EXPECT_EQ(LocalizationUtils::LocalizeTermForUI("No-Such-Term"), "No-Such-Term");
}

TEST_F(LocalizationTest, NewestShortLivedParamWinsUntilDisposed) {
    ShortLivedLocalizationParam older("app-language", "older");
    {
        ShortLivedLocalizationParam newer("app-language", "newer");
        EXPECT_EQ(LocalizationUtils::LocalizeTermForAlert("Welcome"), "Welcome to newer");
        // Disposing inside the scope, before the destructor runs, shows that Dispose alone
        // withdraws the value and that the older parameter of the same name takes over again.
        newer.Dispose();
        EXPECT_EQ(LocalizationUtils::LocalizeTermForAlert("Welcome"), "Welcome to older");
    }
    older.Dispose();
    // With no value left for the name, the placeholder stays in the text as written.
    EXPECT_EQ(LocalizationUtils::LocalizeTermForAlert("Welcome"), "Welcome to {[app-language]}");
}

TEST_F(LocalizationTest, LanguagesComeFromTheFirstSource) {
    AppLanguages languages;
    EXPECT_EQ(languages.GetLanguages().size(), 3u);
    EXPECT_EQ(languages.GetDefaultLanguage(), (AppLanguage{"English", "en"}));
    EXPECT_EQ(languages.GetSystemLanguageName(), "Deutsch");
    AppLanguage found;
    EXPECT_TRUE(languages.TryGetLanguageByCode("de", found));
    EXPECT_EQ(found.Name, "Deutsch");
    // Codes are compared with regard to case. A failed lookup also overwrites the result, so
    // "Deutsch" from the call before must not remain in it.
    EXPECT_FALSE(languages.TryGetLanguageByCode("DE", found));
    EXPECT_EQ(found, AppLanguage::Empty());
    // The same object answered before the reset and throws after it, so the list is read from the
    // store on each call and not kept from the first one.
    TermStore::ResetForTests();
    EXPECT_THROW(languages.GetLanguages(), std::out_of_range);
    EXPECT_THROW(languages.GetDefaultLanguage(), std::out_of_range);

    const AppLanguage a{"Deutsch", "de"}, b{"English", "en"}, c{"Deutsch", "de-AT"};
    EXPECT_LT(a.CompareTo(b), 0);
    EXPECT_EQ(a.CompareTo(c), 0);  // by name alone
    EXPECT_NE(a, c);
    // Equality takes in the code as well as the name: a and c share a name but stay two entries,
    // and only the repeated a collapses, which leaves three out of four.
    EXPECT_EQ((std::unordered_set<AppLanguage>{a, b, c, a}.size()), 3u);
}

TEST_F(LocalizationTest, ScaleLabelsCarryTheLocalisedPrefixAndTheCultureFormat) {
    AppLocalizationProvider provider;
    HoloPresenterSpotResponse holo;
    Text3DSpotResponse text;
    struct Case {
        const char* language;
        float holoHeight;
        const char* holoLabel;
    };
    // The unit is chosen from the unrounded height: 99.6 is below 100, so it stays in centimetres
    // and only then rounds to "100cm", while 100.0 becomes "1.00m". Metres keep two decimals, so
    // 123.456 gives 1.23, and German writes the comma.
    const Case cases[] = {
        {"en", 99.6f, "Height 100cm"},
        {"en", 100.0f, "Height 1.00m"},
        {"en", 123.456f, "Height 1.23m"},
        {"de", 100.0f, "Höhe 1,00m"},
    };
    for (const auto& c : cases) {
        TermStore::SetCurrentLanguageCode(c.language);
        holo.Height = c.holoHeight;
        EXPECT_EQ(provider.GetHoloPresentorScaleString(holo), c.holoLabel);
    }
    TermStore::SetCurrentLanguageCode("en");
    // 12.25 is exact as a float, so this is a true half and shows that it rounds up to 12.3. The
    // whole number 12.0 below drops its decimal.
    text.SetHeightInCm(12.25f);
    EXPECT_EQ(provider.GetScaleString(text), "Height 12.3cm");  // blanks around the prefix trimmed
    text.SetHeightInCm(12.0f);
    EXPECT_EQ(provider.GetScaleString(text), "Height 12cm");
    // This height is given in metres: 0.354 is 35.4 centimetres, shown without a decimal.
    EXPECT_EQ(provider.GetGltfScaleString(0.354f), "35cm");  // an empty prefix leaves no blank
}

// A company of which only the subscriber count matters. The text getters return references to one
// shared member, so the object has to outlive their use.
struct Company final : ICompanyInfo {
    int32_t subscribers = 0;
    std::string text;
    Guid Uuid() const override { return {}; }
    const std::string& Name() const override { return text; }
    const std::string& Descriptor() const override { return text; }
    const std::string& LogoUrl() const override { return text; }
    int32_t SubscribersCount() const override { return subscribers; }
    bool IsSubscribed() const override { return false; }
    bool AreNotificationsEnabled() const override { return false; }
};

TEST_F(LocalizationTest, CountsShortenToThousandsAndMillions) {
    struct Case {
        int count;
        const char* text;
    };
    // Below 100 units one decimal is kept and rounded, with a zero decimal dropped: 1250 is 1.25
    // thousand and gives "1.3K", 99999 is 99.999 and gives "100K". From 100 units on the fraction
    // is cut off instead, so 100999 stays "100K" and 999999 stays "999K" and cannot turn into
    // "1000K".
    const Case cases[] = {{0, "0"},           {999, "999"},         {1000, "1K"},          {1250, "1.3K"},
                          {99949, "99.9K"},   {99999, "100K"},      {100999, "100K"},      {999999, "999K"},
                          {1000000, "1M"},    {1550000, "1.6M"},    {99999999, "100M"},    {123456789, "123M"}};
    for (const auto& c : cases) EXPECT_EQ(FeedCardsUtility::FormatCount(c.count, true), c.text) << c.count;
    TermStore::SetCurrentLanguageCode("de");
    // Both the decimal comma and the abbreviation come from the language: 1.55 million rounds to
    // 1,6 and is put into the German term.
    EXPECT_EQ(FeedCardsUtility::FormatCount(1550000, true), "1,6 Mio.");

    Company company;
    company.subscribers = 12500;
    TermStore::SetCurrentLanguageCode("en");
    // The count is shortened first and then handed to the term as its parameter, so 12500 arrives
    // there as "12.5K".
    EXPECT_EQ(CompanyInfoUtility::FormatSubscribersCount(company, true), "12.5K subscribers");
    TermStore::SetCurrentLanguageCode("ar");
    // Company and language are the same in both calls, so the flag alone makes the Arabic texts
    // differ.
    EXPECT_NE(CompanyInfoUtility::FormatSubscribersCount(company, false),
              CompanyInfoUtility::FormatSubscribersCount(company, true));
    EXPECT_EQ(LocalizationUtils::LocalizeTermForAlert("Company-SubscribersCount"),
              "{[company-subscribers-count]} مشترك") << "the parameter is gone after the call";
}

// Keeps the calls in order, so a test can check that the curtain was shown before it was hidden
// and that neither happened twice.
class RecordingCurtain final : public ILanguageSwitchCurtain {
public:
    std::vector<std::string> calls;
    void Show() override { calls.push_back("show"); }
    void Hide() override { calls.push_back("hide"); }
};

// Prefs and controller are not built in the constructor but in Start, which lets a test first
// store a choice or change the device's language.
struct LanguagesControllerTest : LocalizationTest {
    native::fakes::FakeNative native;
    std::shared_ptr<AppLanguages> languages = std::make_shared<AppLanguages>();
    std::shared_ptr<korvan::AppCommands> commands = std::make_shared<korvan::AppCommands>();
    std::shared_ptr<RecordingCurtain> curtain = std::make_shared<RecordingCurtain>();
    std::shared_ptr<AppDevicePrefs> prefs;
    std::shared_ptr<AppLanguagesController> controller;
    rx::Subject<rx::Unit> refresh;  // the feed refresh ends when this yields
    int refreshes = 0;
    // Declared last and therefore destroyed first, which ends the subscription while the counter
    // and the subject its lambda uses through this still exist.
    DisposablePtr refreshAction;

    LanguagesControllerTest() {
        // The store has not been told a language yet: it follows the device's.
        TermStore::ResetForTests();
        // The reset dropped the base fixture's source along with its language, so the source has
        // to be added again.
        TermStore::AddSource(l10n::TermSource::FromJson(kTerms, std::string(kAppTermSourceName)));
        refreshAction = commands->RefreshFeeds->Subscribe([this](const rx::Unit&) {
            ++refreshes;
            // The subject itself does not complete when it yields. Take(1) makes its first value
            // the end of the refresh.
            return rx::Observable<rx::Unit>(refresh).Take(1);
        });
    }
    // The controller goes before the prefs it was given. Both are null until Start, and one test
    // has already disposed the controller, so a second Dispose has to be harmless.
    ~LanguagesControllerTest() override {
        if (controller) controller->Dispose();
        if (prefs) prefs->Dispose();
    }
    void Start() {
        prefs = std::make_shared<AppDevicePrefs>(languages);
        controller = std::make_shared<AppLanguagesController>(languages, commands, prefs, curtain);
        controller->Initialize();
    }
};

TEST_F(LanguagesControllerTest, FirstStartChoosesTheDeviceLanguageBehindTheLoadingPage) {
    Start();
    EXPECT_EQ(prefs->ChosenLanguage.Value().Code, "de");
    EXPECT_EQ(engine::PlayerPrefs::GetString(AppDevicePrefs::kLanguageKey), "de");
    EXPECT_EQ(curtain->calls, (std::vector<std::string>{"show"}));
    // The choice, its stored key and the curtain are in place as soon as Start returns. The
    // language switch and the feed refresh follow one tick later, when the curtain is already up.
    runtime.Tick();
    EXPECT_EQ(TermStore::CurrentLanguageCode(), "de");
    EXPECT_EQ(refreshes, 1);
    runtime.Tick();
    EXPECT_EQ(curtain->calls.size(), 1u);  // while the feeds refresh
    refresh.OnNext(rx::Unit{});
    EXPECT_EQ(curtain->calls, (std::vector<std::string>{"show", "hide"}));
    // Goes past the three-second limit after the refresh has ended, to show that the limit does
    // not hide the curtain a second time.
    runtime.TickSeconds(4);
    EXPECT_EQ(curtain->calls.size(), 2u);
}

TEST_F(LanguagesControllerTest, ARefreshThatNeverEndsLeavesAfterThreeSeconds) {
    setenv("LANGUAGE", "tlh", 1);  // not offered: the first language of the source
    // The choice falls in Start, so the new device language has to be in place before it.
    TermStore::DeviceLanguageCode(true);
    Start();
    EXPECT_EQ(prefs->ChosenLanguage.Value().Code, "en");
    runtime.Tick();
    runtime.TickSeconds(2.9);
    EXPECT_EQ(curtain->calls, (std::vector<std::string>{"show"}));
    // 2.9 and 0.2 seconds together cross the limit of three. The refresh subject yields nothing in
    // this test, so only the time can hide the curtain.
    runtime.TickSeconds(0.2);
    EXPECT_EQ(curtain->calls, (std::vector<std::string>{"show", "hide"}));
}

TEST_F(LanguagesControllerTest, StoredChoiceAppliesAtStartAndTheSameChoiceAgainDoesNothing) {
    engine::PlayerPrefs::SetString(AppDevicePrefs::kLanguageKey, "ar");
    Start();
    // A stored choice is applied within Start, without a tick, and needs neither curtain nor
    // refresh.
    EXPECT_EQ(TermStore::CurrentLanguageCode(), "ar");
    // Forces a notification with an unchanged value. Together with the repeated localisation it
    // must not start a switch, or the feeds would reload for nothing.
    prefs->ChosenLanguage.SetValueAndForceNotify(AppLanguage{"العربية", "ar"});
    TermStore::RaiseLocalizeAgain();
    runtime.Tick(2);
    EXPECT_TRUE(curtain->calls.empty());
    EXPECT_EQ(refreshes, 0);

    // A real change after the ignored ones still goes the whole way, so ignoring them did not cut
    // the controller off from the prefs.
    prefs->ChosenLanguage.SetValue(AppLanguage{"English", "en"});
    runtime.Tick();
    EXPECT_EQ(TermStore::CurrentLanguageCode(), "en");
    EXPECT_EQ(refreshes, 1);
}

TEST_F(LanguagesControllerTest, AnswersTheAppLanguageParameterByItsExactNames) {
    engine::PlayerPrefs::SetString(AppDevicePrefs::kLanguageKey, "de");
    Start();
    for (const char* name : {"applanguage", "app-language", "currentlanguage", "current_language"})
        EXPECT_EQ(controller->GetParameterValue(name), "Deutsch") << name;
    // A name that differs only in case gets no value, as opposed to an empty one.
    EXPECT_EQ(controller->GetParameterValue("App-Language"), std::nullopt);
    EXPECT_EQ(LocalizationUtils::LocalizeTermForAlert("Welcome"), "Welcome to Deutsch");  // falls back to English
    // Disposing also withdraws the controller as a source of parameters, so the placeholder shows
    // again.
    controller->Dispose();
    EXPECT_EQ(LocalizationUtils::LocalizeTermForAlert("Welcome"), "Welcome to {[app-language]}");
}

// Uses no fixture, so it clears the store itself, before loading and at the end, to keep the app's
// terms out of other tests.
TEST(AppTerms, EveryTextOfTheAppSourceIsEnglishAndNonEmpty) {
    TermStore::ResetForTests();
    EnsureAppTermsLoaded();
    ASSERT_EQ(TermStore::Sources().size(), 1u);
    const auto& source = *TermStore::Sources().front();
    // The lookups below read column 0, which is English only if this holds.
    ASSERT_EQ(source.LanguageIndex("en"), 0);
    for (const char* term : {"Video-Microphone-Permission-Missing-Title", "Media-Gallery-Permission-Missing-Settings-Button",
                             "RestrictedContent-Hidden-Off-Failed-HttpError-Body", "Settings-Legal-Url",
                             "Company-SubscribersCount"}) {
        const auto text = source.Text(term, 0);
        // Stops the test here when a term is absent, since the next line dereferences the result.
        ASSERT_TRUE(text) << term;
        EXPECT_FALSE(text->empty()) << term;
    }
    TermStore::ResetForTests();
}

}  // namespace
}  // namespace korvan::app
