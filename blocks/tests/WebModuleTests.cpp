// Script web requests against a loopback server: the request built from the chained settings, the
// answer handed to onComplete in its engine's context, the throttle, failures and refused schemes.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "blocks/BlocksException.h"
#include "blocks/api/WebModule.h"
#include "blocks/tests/TestHost.h"
#include "platform/testing/LoopbackServer.h"

using namespace korvan;
using namespace korvan::blocks;
using namespace korvan::blocks::testing;
using korvan::testing::LoopbackServer;
using ::testing::HasSubstr;
using ::testing::StartsWith;

namespace {

// A JSON string literal, quoted and escaped, can be placed straight into script source.
std::string Quoted(const std::string& text) { return ScriptValue(text).dump(); }

// The server is declared before the host and so is destroyed after it: the modules are disposed of
// while the server still exists.
struct WebTest : ::testing::Test {
    LoopbackServer server;
    TestHost host;

    BlocksEngine& Engine(const std::string& init, const std::string& name = "Script") {
        return host.Engine(nlohmann::json{{"globalEvents", {{"init", init}}}}.dump(), name);
    }
    // Runs the runtime until the server has seen at least `count` requests in total since the test
    // began, not since the last call. False means that they did not come in time.
    bool Served(size_t count) {
        return host.runtime.RunUntil([&] { return server.Requests().size() >= count; });
    }
};

}  // namespace

// Follows one request both ways: first what the server received, then what the script was handed.
// The callback also starts a timer, which later shows whose context it ran in.
TEST_F(WebTest, AGetCarriesItsQueryAndHeadersAndTheAnswerReachesOnComplete) {
    server.On("GET", "/data").Reply(200, R"({"n": 5, "list": [1, "a"]})", "application/json");
    auto& engine = Engine("var got = null, context = 0;"
                          "Web.create(" + Quoted(server.Url("/data")) + ")"
                          "  .param('a', '1').param('b', 'x y').param('a', '2')"
                          "  .bearer('secret').header('X-Tag', 'blue').header('X-Empty', '').header(' ', 'v')"
                          "  .onComplete(function (result) { got = result; setTimeout(function () {}, 1000); })"
                          "  .get();");
    ASSERT_TRUE(Served(1));
    const auto request = server.Requests().front();
    EXPECT_EQ(request.Query, "a=2&b=x+y");  // a replaced in place, nothing after the last pair
    EXPECT_EQ(request.Header("Authorization"), "Bearer secret");
    EXPECT_EQ(request.Header("X-Tag"), "blue");
    // A header with an empty value is left out altogether.
    EXPECT_FALSE(request.Header("X-Empty"));
    // A GET without a payload carries neither a content type nor a body.
    EXPECT_FALSE(request.Header("Content-Type"));
    EXPECT_TRUE(request.Body.empty());

    // Clears the context, so the callback can only get the right engine from the module and not
    // from a leftover value.
    host.current = nullptr;
    ASSERT_TRUE(host.runtime.RunUntil([&] { return !engine.Evaluate("got").is_null(); }));
    EXPECT_EQ(engine.Evaluate("got.object.list[1]"), "a");
    // The body is 26 characters long and plain ASCII, so its size in bytes and the length of its
    // text agree.
    EXPECT_EQ(engine.Evaluate("got.size"), 26);
    EXPECT_EQ(engine.Evaluate("got.data[0]"), 123);  // '{'

    EXPECT_EQ(engine.Evaluate("got.text.length"), 26);
    // The callback ran on behalf of its engine: the timer it made is that engine's.
    EXPECT_EQ(host.manager.blocksIntervalManager()->Count(&engine), 1);
    // The context is back to what it was before the callback.
    EXPECT_EQ(host.current, nullptr);
}

// POST and PUT send the payload as JSON, while DELETE drops it. The server's answer is not JSON,
// which also covers the callback's result for text that cannot be parsed.
TEST_F(WebTest, BodiesByMethod) {
    for (const char* method : {"POST", "PUT", "DELETE"}) server.On(method, "/items").Reply(200, "not json");
    auto& engine = Engine("var texts = [], objects = [];"
                          "var url = " + Quoted(server.Url("/items")) + ";"
                          "function keep(r) { texts.push(r.text); objects.push(r.object); }"
                          "Web.create(url).payload({name: 'lamp', size: [1, 2]}).header('content-type', 'text/x')"
                          "  .onComplete(keep).post();"
                          "Web.create(url).onComplete(keep).post();"
                          "Web.create(url).payload({a: 1}).put();"
                          "Web.create(url).payload({a: 1}).onComplete(keep).delete();");
    ASSERT_TRUE(Served(4));
    const auto posts = server.Requests("POST", "/items");
    ASSERT_EQ(posts.size(), 2u);
    // Both POSTs are under way at once and may arrive in either order, so they are told apart by
    // the empty body.
    const auto& withPayload = posts[0].Body.empty() ? posts[1] : posts[0];
    const auto& withoutPayload = posts[0].Body.empty() ? posts[0] : posts[1];
    EXPECT_EQ(ScriptValue::parse(withPayload.Body), ScriptValue::parse(R"({"name": "lamp", "size": [1, 2]})"));
    // The script wrote the name in lower case, and it still replaced the default content type.
    EXPECT_EQ(withPayload.Header("Content-Type"), "text/x");  // an extra header wins
    EXPECT_TRUE(withoutPayload.Body.empty());
    // The JSON content type is sent even when a POST has no payload.
    EXPECT_EQ(withoutPayload.Header("Content-Type"), "application/json");
    EXPECT_EQ(server.Requests("PUT", "/items").at(0).Body, R"({"a":1})");
    EXPECT_TRUE(server.Requests("DELETE", "/items").at(0).Body.empty());

    // Three of the four requests have a callback; the PUT has none.
    ASSERT_TRUE(host.runtime.RunUntil([&] { return engine.Evaluate("texts.length") == 3; }));
    EXPECT_EQ(engine.Evaluate("texts[0]"), "not json");
    // The text still arrives, but `object` is null when it does not parse.
    EXPECT_EQ(engine.Evaluate("objects"), ScriptValue::parse("[null, null, null]"));
}

// The limit belongs to the request object, not to the address. Of the three calls, the second on
// `r` is cancelled with a warning, while a separate object for the same address goes through,
// which makes two requests.
TEST_F(WebTest, OneRequestObjectSendsToItsAddressAtMostEveryHalfSecond) {
    server.On("GET", "/ping").Reply(200, "pong");
    auto& engine = Engine("var url = " + Quoted(server.Url("/ping")) + ";"
                          "var r = Web.create(url); r.get(); r.get();"
                          "Web.create(url).get();");
    ASSERT_TRUE(Served(2));
    // A few more frames give a wrongly sent third request the chance to show up before the count
    // is checked.
    host.runtime.Tick(3);
    EXPECT_EQ(server.Requests().size(), 2u);
    EXPECT_THAT(host.warnings, ::testing::Contains("Request cancelled, time between calls is less than 0.5 seconds."));
    // 0.6 s is past the limit of 0.5 s, so the same object may send again.
    host.runtime.TickSeconds(0.6);
    engine.ExecuteScript("r.get();");
    EXPECT_TRUE(Served(3));
}

// Covers two kinds of failure: a server that answers with status 404, and an address where no
// connection is made. Each has its own message prefix.
TEST_F(WebTest, FailuresAreRecordedAndTheCallbackDoesNotRun) {
    server.On("GET", "/missing").Reply(404, "nothing here");
    struct Case {
        std::string url;
        const char* message;
    } cases[] = {
        {server.Url("/missing"), "[RuntimeScriptError] HTTP Error: "},
        {LoopbackServer::RefusedUrl("/x"), "[RuntimeScriptError] Connection Error: "},
    };
    for (const auto& c : cases) {
        // The total grows from case to case, so each one waits for a rise above its own starting
        // value.
        const auto recorded = BlocksException::TotalRecorded();
        auto& engine = Engine("var called = false;"
                              "Web.create(" + Quoted(c.url) + ").onComplete(function () { called = true; }).get();");
        ASSERT_TRUE(host.runtime.RunUntil([&] { return BlocksException::TotalRecorded() > recorded; })) << c.url;
        EXPECT_THAT(BlocksException::LastError().Value()->what(), StartsWith(c.message));
        // Leaves the callback two more frames in which it could run, so that `called` is not read
        // too early.
        host.runtime.Tick(2);
        EXPECT_EQ(engine.Evaluate("called"), false);
    }
}

TEST_F(WebTest, OnlyHttpAndHttpsAddressesAreAccepted) {
    auto& engine = Engine("");
    // "http:/x" has a single slash: the scheme name alone is not enough. The empty address is
    // refused too.
    for (const char* url : {"file:///etc/passwd", "ftp://example.com/a", "javascript:alert(1)", "http:/x", ""}) {
        // The script catches the refusal itself, so it has to be thrown during the call and not
        // recorded later. `refused` is cleared on each pass because all the addresses share one
        // engine.
        engine.ExecuteScript(std::string("var refused = ''; try { Web.create('") + url +
                             "').get(); } catch (e) { refused = String(e); }");
        EXPECT_THAT(engine.Evaluate("refused").get<std::string>(), HasSubstr("only http:// and https://")) << url;
    }
    // The scheme is compared without regard to case.
    EXPECT_TRUE(WebModule::IsWebAddress("HTTPS://example.com"));
    EXPECT_TRUE(server.Requests().empty());
}

// The reply is held back for 300 ms, so the modules are disposed of while the request is still
// waiting for it.
TEST_F(WebTest, DisposingTheModuleAbandonsRequestsUnderWay) {
    server.On("GET", "/slow").Reply(200, "late").Delay(std::chrono::milliseconds(300));
    auto& engine = Engine("var called = false;"
                          "Web.create(" + Quoted(server.Url("/slow")) + ").onComplete(function () { called = true; }).get();");
    host.runtime.Tick();
    // The host's destructor disposes of the same modules again, so their Dispose has to bear a
    // second call.
    for (const auto& module : host.modules()) module->Dispose();
    // The condition never holds, so this runs to its limits and gives the late reply time to
    // arrive.
    host.runtime.RunUntil([] { return false; }, 60, 0.6);
    EXPECT_EQ(engine.Evaluate("called"), false);
}
