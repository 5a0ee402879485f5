// Addresses in rich-text labels: what the formatting makes of texts (read back through the label's
// rich-text parser, as it is drawn), where clicked links go, and the components on a drawn label.

#include <gtest/gtest.h>

#include "app/links/TextLinks.h"
#include "app/tests/AppTestSupport.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/engine/Log.h"
#include "platform/l10n/LocalizationParamsProviders.h"
#include "platform/l10n/Unicode.h"
#include "platform/native/fakes/FakeNative.h"
#include "platform/testing/TestRuntime.h"
#include "platform/text/RichText.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace korvan::app {
namespace {

using Utils::TextUtility;

// The label text is turned into rich-text markup and read back through the parser, so the checks
// compare what is drawn and linked as well as the raw tag string. The later tests put the link
// components on a label laid out on a small canvas, find a link's place in the layout and send
// touches there. Fake native services record what was opened, while links in the app's own scheme
// reach a listener. The tests built on the fixture share its runtime, page and label, and need
// frames to pass before they check the result of a click.
std::string Plain(const text::RichText& rich) { return l10n::Utf32ToUtf8(rich.PlainText()); }

// Each row pairs typed text with the visible text and the link targets. A closing dot or question
// mark stays visible but leaves the target, a bracket opened inside the address stays in it, and a
// comma does not split it.
TEST(TextLinks, PlainAddressesBecomeLinksAndTheRestStaysAsTyped) {
    struct Case {
        std::string text;
        std::string shown;  // what the label draws
        std::vector<std::string> links;
    };
    // The two noparse rows drop the user's own closing tags, in either letter case. In the nested
    // row, taking out the inner tag leaves a new one behind, which must go too, or the bold tag
    // after it would take effect.
    for (const auto& c : std::vector<Case>{
             {"See https://a.test/x. Then go.", "See https://a.test/x. Then go.", {"https://a.test/x"}},
             {"(https://a.test/wiki/A_(b)) and [http://b.test/]", "(https://a.test/wiki/A_(b)) and [http://b.test/]",
              {"https://a.test/wiki/A_(b)", "http://b.test/"}},
             {"Two:\thttp://a.test,http://b.test?\nend", "Two:\thttp://a.test,http://b.test?\nend",
              {"http://a.test,http://b.test"}},
             {"<b>bold</b> stays", "<b>bold</b> stays", {}},
             {"x</noparse><b>y</NOPARSE>z", "x<b>yz", {}},
             {"</no</noparse>parse><b>x", "<b>x", {}},
             {"HTTPS://A.TEST/Q and www.b.test", "HTTPS://A.TEST/Q and www.b.test", {"HTTPS://A.TEST/Q"}},
             {"just https:// here", "just https:// here", {}},
             {"\"https://a.test/q\" and 'http://b.test'", "\"https://a.test/q\" and 'http://b.test'",
              {"https://a.test/q", "http://b.test"}},
             {"\xC2\xABhttps://a.test/\xC2\xBB", "\xC2\xABhttps://a.test/\xC2\xBB", {"https://a.test/"}},
             // Markup inside an address neither ends the link tag nor styles the text.
             {"https://a.test/\"><b>x</b>", "https://a.test/\"><b>x</b>", {"https://a.test/%22%3E%3Cb%3Ex%3C/b%3E"}},
         }) {
        SCOPED_TRACE(c.text);
        const auto formatted = TextUtility::FormatTextForClickableUrlSupport(c.text);
        // Parsing the result is what shows that the wrapping holds: a leaked tag would vanish from
        // the plain text or make a run bold.
        const auto rich = text::ParseRichText(formatted);
        EXPECT_EQ(Plain(rich), c.shown);
        EXPECT_EQ(rich.links, c.links);
        for (const auto& run : rich.runs) {
            EXPECT_FALSE(run.bold) << "no tag of the text takes effect";
            // A run carries the index of its link, negative when it has none. The expected colour
            // is the tag's 0066CC with a full alpha byte, FF, at the end.
            if (run.link >= 0) {
                EXPECT_EQ(run.color, 0x0066CCFFu) << "links are coloured";
            }
        }
    }
    EXPECT_EQ(TextUtility::FormatTextForClickableUrlSupport("Go http://a.test."),
              "<noparse>Go </noparse><color=#0066CC><link=\"http://a.test\"><noparse>http://a.test</noparse>"
              "</link></color><noparse>.</noparse>");
}

TEST(TextLinks, UrlMarkupBecomesAColouredLink) {
    // Unlike the plain-address formatting, this one leaves other tags working: the bold tags
    // remain in the string and are missing from the parsed plain text.
    const auto formatted = TextUtility::ReformatUrlTags("Read <url=https://a.test/terms>the terms</url>, <b>now</b>.");
    EXPECT_EQ(formatted, "Read <color=#0066CC><link=https://a.test/terms>the terms</color></link>, <b>now</b>.");
    const auto rich = text::ParseRichText(formatted);
    EXPECT_EQ(Plain(rich), "Read the terms, now.");
    EXPECT_EQ(rich.links, (std::vector<std::string>{"https://a.test/terms"}));
}

// Supplies values for the {[name]} placeholders a link may hold. An unknown name gives no value,
// and the click test then sees the placeholder passed on unchanged.
class Parameter final : public l10n::ILocalizationParamsProvider {
public:
    std::optional<std::string> GetParameterValue(std::string_view name) const override {
        if (name == "terms-url") return "https://a.test/terms";
        if (name == "app-url") return "korvan://?space=1";
        return std::nullopt;
    }
};

TEST(TextLinks, AClickedLinkOpensInTheAppOrTheBrowser) {
    testing::TestRuntime runtime;
    native::fakes::FakeNative fake;
    Parameter parameter;
    // The provider is registered by address and lives on this test's stack, so it has to be
    // removed before the test returns.
    l10n::LocalizationParamsProviders::AddLast(&parameter);
    std::vector<std::string> routed;
    // Listening starts before the clicks so that the app-scheme links are caught. They arrive here
    // and leave no entry in the journal of native calls.
    auto listening = native::Native::Links().Listen(
        [&](const native::LinkActivation& link) { routed.push_back(link.Url); });

    // The absent and the empty link must do nothing. Of the other five, three go to the native
    // opener and two to the listener, one of which becomes an app link after its placeholder is
    // replaced.
    for (const std::optional<std::string>& link : {std::optional<std::string>(), std::optional<std::string>(""),
                                                  std::optional<std::string>("https://a.test/x"),
                                                  std::optional<std::string>("{[terms-url]}"),
                                                  std::optional<std::string>("{[unknown]}"),
                                                  std::optional<std::string>("{[app-url]}"),
                                                  std::optional<std::string>("korvan://?space=2")})
        TextUtility::OpenClickedUrlFromText(link);
    runtime.Tick();
    l10n::LocalizationParamsProviders::Remove(&parameter);

    // The journal lists attempts, so the unresolved placeholder appears here, while the list of
    // opened addresses below holds just the two web addresses.
    EXPECT_EQ(*fake.journal, (native::fakes::Journal{"Urls.OpenUrl(https://a.test/x)", "Urls.OpenUrl(https://a.test/terms)",
                                                      "Urls.OpenUrl({[unknown]})"}));
    EXPECT_EQ(fake.urls->Opened(), (std::vector<std::string>{"https://a.test/x", "https://a.test/terms"}));
    EXPECT_EQ(routed, (std::vector<std::string>{"korvan://?space=1", "korvan://?space=2"}));
}

// A label filling a 400 x 300 screen, clicked through pointer events.
struct DrawnLabelTest : ::testing::Test {
    // Members are built in the order they are declared. The runtime comes first because the event
    // system and page below create engine objects in their own initialisers, and it is destroyed
    // last.
    testing::TestRuntime runtime{[] {
        engine::RuntimeSettings settings;
        settings.screenWidth = 400;
        settings.screenHeight = 300;
        return settings;
    }()};
    native::fakes::FakeNative fake;
    engine::Ref<ui::EventSystem> events = engine::GameObject::Create("events")->AddComponent<ui::EventSystem>();
    engine::Ref<engine::GameObject> page = ui::MakeUiObject("page");
    engine::Ref<ui::Text> label;

    DrawnLabelTest() {
        page->AddComponent<ui::Canvas>();
        auto object = ui::MakeUiObject("label", &ui::RectOf(*page));
        auto& rect = ui::RectOf(*object);
        // Anchors at opposite corners with a zero size delta stretch the label to its parent, so a
        // click anywhere on the page lands on the label, with or without a link under it.
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({1, 1});
        rect.SetSizeDelta({0, 0});
        label = object->AddComponent<ui::Text>();
        label->SetFontSize(24);
    }

    // The screen point in the middle of the label's first link.
    Vector2 FirstLink() {
        // The canvases are updated first so that the boxes belong to the text the label holds now
        // and not to an earlier one.
        ui::UiSystem::Current().UpdateCanvases();
        const auto& boxes = label->Layout().linkBoxes;
        if (boxes.empty()) {
            // A fatal assertion cannot be used in a function that returns a value, so the failure
            // is recorded and a default point returned. The test goes on and is still reported as
            // failed.
            ADD_FAILURE() << "no link drawn";
            return {};
        }
        // Link boxes are measured down from the top edge, while the rect's y grows upward. With x
        // = -200 and YMax = 150, a box from 100 to 160 across and 0 to 28 down has its middle at
        // (-70, 136).
        const Rect r = ui::RectOf(label->GetGameObject()).GetRect();
        const Vector3 local(r.x + (boxes[0].left + boxes[0].right) / 2, r.YMax() - (boxes[0].top + boxes[0].bottom) / 2, 0);
        const Vector3 screen = label->GetTransform().TransformPoint(local);
        return {screen.x, screen.y};
    }
    void Click(Vector2 point) {
        // Press and release fall in separate frames, and two more frames run after the release, so
        // callers can check the outcome straight away.
        engine::Input::InjectTouchDown(0, point);
        runtime.Tick();
        engine::Input::InjectTouchUp(0, point);
        runtime.Tick(2);
    }
};

TEST_F(DrawnLabelTest, ClickableUrlSupportFormatsWhatThePageWritesAndOpensTheClickedLink) {
    label->SetText("Visit https://a.test/help today");
    // The text is set before the component is added and checked without a tick, which shows that
    // existing text is formatted on adding.
    label->GetGameObject().AddComponent<TextClickableUrlSupport>();
    EXPECT_TRUE(label->RichText());
    EXPECT_EQ(Plain(text::ParseRichText(label->GetText())), "Visit https://a.test/help today") << "formatted at once";

    // Text written later is picked up by the next frame. The app-scheme address stays plain text
    // here, as formatting makes links of web addresses alone.
    label->SetText("Now <b>korvan://?space=1</b> or http://b.test/x");
    runtime.Tick();
    const auto rich = text::ParseRichText(label->GetText());
    EXPECT_EQ(Plain(rich), "Now <b>korvan://?space=1</b> or http://b.test/x");
    EXPECT_EQ(rich.links, (std::vector<std::string>{"http://b.test/x"}));
    // The component writes its markup back into the label it watches. Were that taken for new page
    // text, the tags would be wrapped again and show up as text.
    const std::string written = label->GetText();
    runtime.Tick(2);
    EXPECT_EQ(label->GetText(), written) << "its own writes are not formatted again";

    Click(FirstLink());
    EXPECT_EQ(fake.urls->Opened(), (std::vector<std::string>{"http://b.test/x"}));
    // This point is still on the label, which fills the screen, but outside the link's box, so the
    // count must stay at one.
    Click({5, 5});
    EXPECT_EQ(fake.urls->Opened().size(), 1u) << "beside the links nothing opens";
}

TEST_F(DrawnLabelTest, UrlTagsWithAClickHandlerReportTheValueOnEveryClick) {
    auto reporter = std::make_shared<testsupport::RecordingAnalyticsReporter>();
    label->SetText("Read <url=https://a.test/terms>the terms</url>");
    label->GetGameObject().AddComponent<TextUrlTagSupport>();
    // The handler is given a fixed value, and the checks below expect that value in the event, not
    // the address that was opened.
    auto handler = label->GetGameObject().AddComponent<TextLinkClickHandler>("Terms");
    handler->SetAnalytics(reporter);
    runtime.Tick();
    Click(FirstLink());
    Click({399, 1});
    EXPECT_EQ(fake.urls->Opened(), (std::vector<std::string>{"https://a.test/terms"}));
    // Two clicks give two events but one opened address. The assertion is fatal because the lines
    // below index into the list.
    ASSERT_EQ(reporter->events.size(), 2u) << "also for the click beside the link";
    EXPECT_EQ(reporter->events[0].name, "TextLink");
    ASSERT_EQ(reporter->events[0].parameters.size(), 1u);
    EXPECT_EQ(reporter->events[0].parameters[0].Key, "Value");
    EXPECT_EQ(reporter->events[0].parameters[0].Text, "Terms");
}

TEST_F(DrawnLabelTest, AClickHandlerWithoutALabelSaysSoAndHandlesNothing) {
    std::vector<std::string> errors;
    // The listener has to be in place before the component is added, since the error is expected
    // at once, with no frame in between.
    auto listening = Log::OnMessage([&](const LogMessage& m) {
        if (m.level == LogLevel::Error) errors.push_back(m.text);
    });
    auto handler = ui::MakeUiObject("bare", &ui::RectOf(*page))->AddComponent<TextLinkClickHandler>("x");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("needs a text label"), std::string::npos);
    ui::PointerEventData click;
    // The click is delivered by a direct call, so this reaches the handler even though its object
    // draws nothing that a pointer could hit.
    handler->OnPointerClick(click);
    EXPECT_TRUE(fake.journal->empty());
}

}  // namespace
}  // namespace korvan::app
