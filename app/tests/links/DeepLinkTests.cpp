// Reading and building the app's links, and resolving short links against a loopback server
// that redirects.

#include <gtest/gtest.h>

#include "app/links/AppDeepLinkRouteLog.h"
#include "app/links/DeepLinkUtility.h"
#include "app/tests/AppTestSupport.h"
#include "backend/http/NoInternetConnectionException.h"
#include "backend/http/WebRequestErrorException.h"
#include "backend/tests/endpoints/EndpointSupport.h"
#include "backend/tests/http/BackendTestSupport.h"
#include "platform/engine/Log.h"
#include "platform/native/Native.h"

namespace korvan::app {
namespace {

using native::LinkActivation;

// The scheme is matched exactly from the first character: capitals and a leading blank both make
// it no link of the app.
TEST(DeepLinkUtility, RecognisesAndBuildsLinks) {
    for (const char* link : {"korvan://?uuid=1", "korvanapp://space", "io.korvan.viewer://x"})
        EXPECT_TRUE(DeepLinkUtility::IsDeepLink(link)) << link;
    for (const char* link : {"", "https://korvan.app", "KORVAN://x", " korvan://x"})
        EXPECT_FALSE(DeepLinkUtility::IsDeepLink(link)) << link;

    // A leading "//" or "?" is taken off before the prefix goes on, so both forms give the same
    // link and neither doubles the separator.
    EXPECT_EQ(DeepLinkUtility::CreateDeepLink("//space=1&b=2"), "korvan://?space=1&b=2");
    EXPECT_EQ(DeepLinkUtility::CreateDeepLink("?space=1&b=2"), "korvan://?space=1&b=2");

    SpaceCardResponse card;
    card.ShareUrl = "https://share.korvan.app/s/1?lang=en";
    // The share address already has a query, so the parameter joins with "&". The name is encoded:
    // a bare "&" in "Room A&B" would end the value at "Room A" and start another parameter.
    EXPECT_EQ(DeepLinkUtility::CreateJoinNetworkGroupShareLink(card, "Room A&B"),
              "https://share.korvan.app/s/1?lang=en&meetup=Room+A%26B");
    card.ShareUrl = "https://share.korvan.app/s/1";
    SpaceNotebookResponse notebook;
    notebook.Code = "ab c";
    // Without a query in the share address the first parameter is introduced by "?" instead.
    EXPECT_EQ(DeepLinkUtility::CreateSpaceNotebookShareLink(card, notebook), "https://share.korvan.app/s/1?notes=ab+c");

    // The behaviour is written as its number, 2 for DontReset and 1 for ResetToHome, the same
    // numbers the reading side expects. A link without a query gets its "?" first.
    EXPECT_EQ(DeepLinkUtility::AppendDeepLinkNavigationBehaviour("korvan://?a=1", DeepLinkNavigationBehaviour::DontReset),
              "korvan://?a=1&navbehaviour=2");
    EXPECT_EQ(DeepLinkUtility::AppendDeepLinkNavigationBehaviour("korvan://", DeepLinkNavigationBehaviour::ResetToHome),
              "korvan://?navbehaviour=1");
}

TEST(DeepLinkUtility, ReadsTheBehavioursFromTheQuery) {
    struct Case {
        const char* link;
        DeepLinkNavigationBehaviour navigation;
        DeepLinkSpaceDetailPageBehaviour detail;
    };
    using N = DeepLinkNavigationBehaviour;
    using D = DeepLinkSpaceDetailPageBehaviour;
    // The navigation number has to match as text: "01" is not 1, and 3 or an empty value count as
    // unassigned. For the detail page skip_page=1, skip_page=TRUE and auto_play=true each mean
    // skip, so the word is read without regard to case, while "yes" means nothing.
    for (const auto& c : {
             Case{"korvan://?uuid=1", N::Unassigned, D::Unassigned},
             Case{"korvan://?navbehaviour=1&skip_page=1", N::ResetToHome, D::Skip},
             Case{"korvan://?navbehaviour=2&skip_page=TRUE", N::DontReset, D::Skip},
             Case{"korvan://?navbehaviour=01&auto_play=true", N::Unassigned, D::Skip},
             Case{"korvan://?navbehaviour=3&skip_page=0&auto_play=1", N::Unassigned, D::Unassigned},
             Case{"korvan://?navbehaviour=&auto_play=yes", N::Unassigned, D::Unassigned},
         }) {
        SCOPED_TRACE(c.link);
        const LinkActivation link{c.link};
        EXPECT_EQ(DeepLinkUtility::GetDeepLinkNavigationBehaviour(link), c.navigation);
        EXPECT_EQ(DeepLinkUtility::GetDeepLinkSpaceDetailPageBehaviour(link), c.detail);
    }
}

TEST(DeepLinkUtility, TakesTheUuidAfterCustomData) {
    const std::string id = backendtests::kA.ToString();
    // Starts with a different id, so the check after the call proves that the result was written.
    // The "#top" after the id must not become part of it.
    Guid uuid = backendtests::kB;
    EXPECT_TRUE(DeepLinkUtility::TryGetUuidFromLink("korvan://?x=1&custom_data=" + id + "#top", uuid));
    EXPECT_EQ(uuid, backendtests::kA);
    // Absent, empty, malformed and valueless parameters all fail, and so does a key that merely
    // ends in custom_data, which rules out a plain text search for the name.
    for (const std::string& link : std::vector<std::string>{"korvan://?x=1", "korvan://?custom_data=", "korvan://?custom_data=nope",
                                   "korvan://?custom_data", "korvan://?my_custom_data=" + id}) {
        EXPECT_FALSE(DeepLinkUtility::TryGetUuidFromLink(link, uuid)) << link;
        // A failed read clears the result, so a caller cannot go on with the id of an earlier
        // link.
        EXPECT_EQ(uuid, Guid::Empty()) << link;
    }
}

TEST(DeepLinkUtility, ShortLinksAreThoseOfTheSharingHostsThemselves) {
    // The host is compared as a host: case, user name, port, path and query make no difference to
    // it, and both http and https are accepted.
    for (const char* link : {"https://share.korvan.app/abc", "http://SHARE.korvan.app", "https://go.korvan.app/x?y=1",
                             "https://someone@go.korvan.app:443/x"})
        EXPECT_TRUE(DeepLinkUtility::IsDynamicLink(link)) << link;
    // An address that only mentions a host is another site's: fetching it would follow its redirects.
    for (const char* link : {"", "https://evil.test/?next=share.korvan.app", "https://share.korvan.app.evil.test/",
                             "https://evil.test/share.korvan.app", "file://share.korvan.app/etc/passwd",
                             "korvan://share.korvan.app", "share.korvan.app/abc"})
        EXPECT_FALSE(DeepLinkUtility::IsDynamicLink(link)) << link;
}

// Lets the loopback server count as a short link host. The host list is static, so TearDown puts
// the default hosts back for the tests that run afterwards.
class DynamicLinkTest : public backendtests::BackendTest {
protected:
    void SetUp() override { DeepLinkUtility::SetDynamicLinkHosts({"127.0.0.1"}); }
    void TearDown() override {
        DeepLinkUtility::SetDynamicLinkHosts({std::string(DeepLinkUtility::DEFAULT_DYNAMIC_LINK_HOST),
                                              std::string(DeepLinkUtility::DEFAULT_SHORT_LINK_HOST)});
    }
};

TEST_F(DynamicLinkTest, YieldsTheAddressTheRedirectsEndAt) {
    // The redirect is followed with its query, while the handler for the second request is
    // registered by path alone.
    server_.On("GET", "/short").Header("Location", server_.Url("/long?space=1")).Reply(302);
    server_.On("GET", "/long").Reply(200, "<html></html>", "text/html");
    ASSERT_TRUE(DeepLinkUtility::IsDynamicLink(server_.Url("/short")));
    auto outcome = Await(DeepLinkUtility::GetLinkFromDynamicLink(server_.Url("/short")));
    // Exactly one value arrives, the address at the end of the redirects and not the page's
    // content, and the stream then completes.
    EXPECT_EQ(outcome.values, (std::vector<std::string>{server_.Url("/long?space=1")}));
    EXPECT_TRUE(outcome.completed) << outcome.ErrorText();
    const auto requests = server_.Requests("GET", "/short");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Header("user-agent"), "unknown");
}

TEST_F(DynamicLinkTest, FailsAsTheRequestOrAsNoInternetWhenOffline) {
    server_.On("GET", "/gone").Reply(404, "missing");
    auto online = Await(DeepLinkUtility::GetLinkFromDynamicLink(server_.Url("/gone")));
    // Online, the server's answer decides the error, and the status code stays readable on it.
    online.CheckError<WebRequestErrorException>([](const WebRequestErrorException& e) {
        EXPECT_EQ(static_cast<int>(e.StatusCode()), 404);
    });
    // The address and the server's answer stay the same, so the lost connection alone turns the
    // error into the one for no internet.
    SetOnline(false);
    auto offline = Await(DeepLinkUtility::GetLinkFromDynamicLink(server_.Url("/gone")));
    EXPECT_TRUE(offline.ErrorIs<NoInternetConnectionException>()) << offline.ErrorText();

    // An address that is not a web address fails as an invalid argument, through the stream's
    // error and not by a throw from the call, since Await has to receive it.
    auto refused = Await(DeepLinkUtility::GetLinkFromDynamicLink("file:///etc/passwd"));
    EXPECT_TRUE(refused.ErrorIs<std::invalid_argument>()) << refused.ErrorText();
    EXPECT_EQ(server_.Requests().size(), 2u);
}

TEST_F(DynamicLinkTest, ATriggeredLinkArrivesThroughTheLinkActivation) {
    // Declared before the listener that writes to it by reference, so it is destroyed after it.
    std::vector<std::string> heard;
    auto listening = native::Native::Links().Listen(
        [&](const LinkActivation& link) { heard.push_back(link.Url); });
    // The link is not opened directly but handed to the same native channel that links from
    // outside use, so one listener hears both. The tick gives it time to be delivered.
    DeepLinkUtility::TriggerDeepLink("korvan://?uuid=1");
    runtime_.Tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"korvan://?uuid=1"}));
}

TEST(AppDeepLinkRouteLog, ARouteIsTheEventTheActionOrAnIdentifier) {
    const std::string id = backendtests::kA.ToString();
    struct Case {
        std::string link;
        std::optional<DeepLinkRoute> route;
    };
    // The name comes from event, then from action if event is absent or empty, and last from
    // custom_data, whose value then also serves as the identifier. For "event=&action=user" the
    // empty event is passed over and the name is "user". Otherwise uuid or id gives the
    // identifier, but a uuid alone names no route.
    const std::vector<Case> cases = {
        {"korvan://?event=space&uuid=" + id, DeepLinkRoute{"space", id, ""}},
        {"korvan://?action=section&s=search", DeepLinkRoute{"section", "", ""}},
        {"korvan://?event=&action=user&id=" + id, DeepLinkRoute{"user", id, ""}},
        {"korvan://?event=Space&action=space", DeepLinkRoute{"Space", "", ""}},  // a name as written
        {"korvan://?custom_data=" + id + "&type=company", DeepLinkRoute{"custom_data", id, "company"}},
        {"korvan://?custom_data=" + id, DeepLinkRoute{"custom_data", id, ""}},
        {"korvan://?uuid=" + id, std::nullopt},
        {"korvan://", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        const auto route = AppDeepLinkRouteLog::RouteOf(LinkActivation{c.link});
        // Has to stop the test on a mismatch, because the lines below dereference both sides.
        // Links without a route are done at this point.
        ASSERT_EQ(route.has_value(), c.route.has_value());
        if (!route) continue;
        EXPECT_EQ(route->name, c.route->name);
        EXPECT_EQ(route->identifier, c.route->identifier);
        EXPECT_EQ(route->type, c.route->type);
    }
}

TEST_F(DynamicLinkTest, TheIntakeLogsTheRouteOfEveryLinkAndResolvesShortLinksFirst) {
    std::vector<std::string> lines;
    // Keeps only the intake's own lines, so messages from other parts cannot shift the indexes
    // checked below. The handle has to stay in scope for the listening to last.
    auto log = Log::OnMessage([&](const LogMessage& m) {
        if (m.text.starts_with("link: ")) lines.push_back(m.text);
    });
    const std::string id = backendtests::kA.ToString();
    // The link the app was opened with waits for the intake.
    native::Native::Links().Activate("korvan://?event=space&uuid=" + id + "&navbehaviour=2&oobCode=SECRET");
    // Runs with nobody listening yet, so the link must outlast a tick and not only the moment of
    // its activation.
    runtime_.Tick();
    AppDeepLinkRouteLog intake;
    intake.Initialize();
    runtime_.Tick();
    ASSERT_EQ(lines.size(), 1u);
    // The address is logged without its query, so the oobCode value does not reach the log. What
    // appears of the query is the route, the id and the behaviours read from it: navbehaviour=2
    // becomes "keep the pages".
    EXPECT_EQ(lines[0], "link: korvan:// asks for route \"space\" for identifier " + id +
                            " (navigation: keep the pages; detail page: shown), which the app does not open yet");

    // A short link of another host's page: the redirect's target arrives as a new activation.
    const std::string target = "http://localhost:" + std::to_string(server_.Port()) + "/s?custom_data=" + id +
                               "&type=space&skip_page=1";
    server_.On("GET", "/short").Header("Location", target).Reply(302);
    server_.On("GET", "/s").Reply(200, "<html></html>", "text/html");
    server_.On("GET", "/page").Reply(200, "<html></html>", "text/html");
    lines.clear();
    native::Native::Links().Activate(server_.Url("/short?utm=1"));
    // The requests take an unknown number of ticks, so the test waits for the lines: resolving,
    // leading to the target, and the target's route.
    ASSERT_TRUE(RunUntil([&] { return lines.size() >= 3; }));
    // The "?utm=1" of the activated link is missing here, as queries are left out for short links
    // too.
    EXPECT_EQ(lines[0], "link: resolving the short link " + server_.Url("/short"));
    EXPECT_EQ(lines[1], "link: the short link " + server_.Url("/short") + " leads to http://localhost:" +
                            std::to_string(server_.Port()) + "/s");
    // With a type in the link the line says "for space" where it said "for identifier" before. No
    // navbehaviour was given, which counts as a reset to home, and skip_page=1 shows as skipped.
    EXPECT_EQ(lines[2], "link: http://localhost:" + std::to_string(server_.Port()) + "/s asks for route \"custom_data\" for space " +
                            id + " (navigation: unassigned, reset to home; detail page: skipped), which the app does not open yet");

    // A short link that leads to no link of the app is not resolved again, and a link without a
    // route says so.
    lines.clear();
    // This page does not redirect, so the short link ends at its own address, which is on a short
    // link host again. Activating that as a new link would resolve it without end.
    native::Native::Links().Activate(server_.Url("/page"));
    ASSERT_TRUE(RunUntil([&] { return lines.size() >= 2; }));
    // A second attempt would need some ticks to show itself. After five more there are still two
    // lines, and the server has seen one request.
    for (int i = 0; i < 5; ++i) runtime_.Tick();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("leads to no link of the app"), std::string::npos) << lines[1];
    EXPECT_EQ(server_.Requests("GET", "/page").size(), 1u);
    lines.clear();
    // An id without event, action or custom_data gives no route, and the log says so instead of
    // staying silent.
    native::Native::Links().Activate("korvan://?uuid=" + id);
    runtime_.Tick();
    EXPECT_EQ(lines, (std::vector<std::string>{"link: korvan:// names no route"}));

    // Once disposed the intake takes no more links: the next listener hears the one it left.
    intake.Dispose();
    lines.clear();
    // Nobody listens at this moment, so the link is held, just like the one activated before the
    // intake was initialised.
    native::Native::Links().Activate("korvan://?event=space");
    runtime_.Tick();
    EXPECT_TRUE(lines.empty());
    std::vector<std::string> heard;
    auto listening = native::Native::Links().Listen([&](const LinkActivation& link) { heard.push_back(link.Url); });
    runtime_.Tick();
    EXPECT_EQ(heard, (std::vector<std::string>{"korvan://?event=space"}));
}

}  // namespace
}  // namespace korvan::app
