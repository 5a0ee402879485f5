// Failures of backend calls and the kind each becomes: the server's error record, unauthorized,
// an HTTP error without a record, and no connection.

#include <gmock/gmock.h>

#include "backend/http/KorvanBackendException.h"
#include "backend/http/NoInternetConnectionException.h"
#include "backend/http/UnauthorizedAccessException.h"
#include "backend/http/WebRequestErrorException.h"
#include "backend/tests/http/BackendTestSupport.h"
#include "platform/web/WebRequest.h"

namespace korvan::backendtests {
namespace {

// Most tests here script an answer on a loopback server, send a GET through the shared Api, step
// the runtime until the stream ends, and then examine the error that arrived. The table test folds
// that error into a single Kind, so a row states its expectation as one value, while others read
// the fields of the typed exception. The backend record is also built or deserialized directly,
// without server or runtime. Await has to finish before an outcome is read, since it returns a
// copy taken at that moment.
enum class Kind { Backend, Unauthorized, Web, NoInternet };

// The table test compares these texts, so a mismatch prints readable names. A new Kind needs its
// own case: two kinds that both fell through to "?" would compare as equal.
const char* Name(Kind kind) {
    switch (kind) {
        case Kind::Backend: return "KorvanBackendException";
        case Kind::Unauthorized: return "UnauthorizedAccessException";
        case Kind::Web: return "WebRequestErrorException";
        case Kind::NoInternet: return "NoInternetConnectionException";
    }
    return "?";
}

// The first match wins, and ErrorIs catches by reference, so a derived exception would also count
// as its base. A stream that completed without an error, or failed with some other type, is
// reported through ADD_FAILURE. The Web returned after that merely satisfies the signature, so a
// row expecting Web still fails.
Kind KindOf(const Outcome<std::string>& outcome) {
    if (outcome.ErrorIs<KorvanBackendException>()) return Kind::Backend;
    if (outcome.ErrorIs<UnauthorizedAccessException>()) return Kind::Unauthorized;
    if (outcome.ErrorIs<WebRequestErrorException>()) return Kind::Web;
    if (outcome.ErrorIs<NoInternetConnectionException>()) return Kind::NoInternet;
    ADD_FAILURE() << "not a failure kind: " << outcome.ErrorText();
    return Kind::Web;
}

class FailureKindsTest : public BackendTest {
protected:
    // The base constructor has already given this same settings object to the Api, so the value is
    // set through the shared pointer, before any test sends a request.
    FailureKindsTest() { settings_->Requests().Retries = 1; }
};

TEST_F(FailureKindsTest, EachAnswerMapsToItsKind) {
    struct Case {
        int status;
        std::string body;
        bool online;
        Kind kind;
    };
    // The rows pin the precedence. A body counts as a record when it carries a non-zero status, so
    // {"status":0} and a missing status both end as Web. Without a record, 401 is decided next,
    // and then reachability splits the rest: an empty 404 is Web online and NoInternet offline.
    const Case cases[] = {
        {403, R"({"status":403,"title":"Forbidden"})", true, Kind::Backend},
        {403, R"({"status":0})", true, Kind::Web},
        {401, "", true, Kind::Unauthorized},
        {401, "", false, Kind::Unauthorized},  // the 401 test comes before the network test
        {401, R"({"status":401,"title":"Token expired"})", true, Kind::Backend},  // the record wins
        {404, "", true, Kind::Web},
        {404, "", false, Kind::NoInternet},
        {500, "<html><body>Internal error</body></html>", true, Kind::Web},
        {500, R"({"title":"no status"})", true, Kind::Web},
        {502, "   ", true, Kind::Web},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.status << " " << c.body << (c.online ? " online" : " offline"));
        // A new server per row gives "/thing" exactly one scripted answer, so no row depends on a
        // route left by the one before.
        LoopbackServer server;
        server.On("GET", "/thing").Reply(c.status, c.body, "application/json");
        // This changes the reported reachability, not the loopback traffic: the offline rows still
        // receive their status from the server. The value lasts until the next row or the
        // fixture's destructor sets it again.
        SetOnline(c.online);
        auto outcome = Await(api_->GetRaw(server.Url("/thing")));
        // One side is a std::string so that the texts are compared, not two char pointers.
        EXPECT_EQ(Name(KindOf(outcome)), std::string(Name(c.kind)));
    }
}

// SetOnline is not called here, so the missing HTTP status alone has to produce the no-connection
// kind, unlike the offline 404 row above.
TEST_F(FailureKindsTest, NoStatusIsNoConnectionEvenWhileOnline) {
    server_.On("GET", "/dropped").Drop();
    auto refused = Await(api_->GetRaw(LoopbackServer::RefusedUrl("/thing")));
    auto dropped = Await(api_->GetRaw(server_.Url("/dropped")));
    EXPECT_TRUE(refused.ErrorIs<NoInternetConnectionException>()) << refused.ErrorText();
    EXPECT_TRUE(dropped.ErrorIs<NoInternetConnectionException>()) << dropped.ErrorText();
}

TEST_F(FailureKindsTest, TheErrorRecordKeepsWhatTheServerSaid) {
    server_.On("GET", "/signup").Reply(409, R"({
        "status": 409, "title": "Conflict", "instance": "/Account/CreateAccount",
        "detail": {"code": "ACNT0001", "message": "in use",
                   "items": ["loose text", {"key": "email", "errors": ["taken"]}, 7]}})");
    auto outcome = Await(api_->GetRaw(server_.Url("/signup")));
    outcome.CheckError<KorvanBackendException>([](const KorvanBackendException& record) {
        EXPECT_EQ(record.StatusCode, HttpStatusCode::Conflict);
        EXPECT_EQ(record.Title, "Conflict");
        EXPECT_EQ(record.Instance, "/Account/CreateAccount");
        EXPECT_EQ(record.Detail.Code, KorvanBackendErrorCodes::EmailAddressAlreadyInUse);
        EXPECT_EQ(record.Detail.Message, "in use");
        // Of the three items, the loose text and the number 7 are skipped and the keyed object
        // remains, hence a size of 1.
        auto keyed = record.Detail.KeyedErrors();
        // The assertion leaves the lambda on a wrong size, which keeps keyed[0] from being read
        // out of an empty list.
        ASSERT_EQ(keyed.size(), 1u);
        EXPECT_EQ(keyed[0].Key, "email");
        EXPECT_THAT(keyed[0].Errors, ::testing::ElementsAre("taken"));
        // The first Conflict is the name of status 409 and the second is the title the server
        // sent.
        EXPECT_EQ(record.ToString(), "[KorvanBackendException: Conflict, Conflict, /Account/CreateAccount]");
    });
}

TEST(KorvanBackendExceptionTest, TextFormNamesTheStatusOrGivesItsNumber) {
    KorvanBackendException record;
    record.StatusCode = HttpStatusCode::Forbidden;
    record.Title = "Forbidden";
    EXPECT_EQ(record.ToString(), "[KorvanBackendException: Forbidden, Forbidden, ]");
    EXPECT_STREQ(record.what(), "[KorvanBackendException: Forbidden, Forbidden, ]");
    // 599 has no name to print, so the number takes its place. The unset instance leaves the text
    // ending in ", ]" in both forms.
    record.StatusCode = static_cast<HttpStatusCode>(599);
    EXPECT_EQ(record.ToString(), "[KorvanBackendException: 599, Forbidden, ]");
}

// One item whose key cannot be read as text empties the whole result, including the well-formed
// email item before it. Reading such a record gives an empty list and does not throw.
TEST(KorvanBackendExceptionTest, UnreadableKeyedItemsGiveNoKeyedErrors) {
    JsonDotNetSerializer serializer(CoreJsonConverters());
    auto record = serializer.Deserialize<KorvanBackendException>(
        R"({"status":400,"detail":{"items":[{"key":"email","errors":["taken"]},{"key":{"not":"text"}}]}})");
    EXPECT_TRUE(record.Detail.KeyedErrors().empty());
}

TEST_F(FailureKindsTest, TheWebFailureDescribesTheFinishedRequest) {
    server_.On("GET", "/broken").Reply(500, "<html>down</html>", "text/html").Header("Retry-After", "30");
    auto outcome = Await(api_->GetRaw(server_.Url("/broken")));
    outcome.CheckError<WebRequestErrorException>([&](const WebRequestErrorException& failure) {
        EXPECT_TRUE(failure.HasResponse());
        EXPECT_EQ(failure.StatusCode(), HttpStatusCode::InternalServerError);
        EXPECT_EQ(failure.Text(), std::optional<std::string>("<html>down</html>"));
        // The server sends "Retry-After" and the lookup asks in lower case, so header names have
        // to match regardless of case.
        EXPECT_EQ(web::FindHeader(failure.ResponseHeaders(), "retry-after"), std::optional<std::string>("30"));
        ASSERT_TRUE(failure.Request());
        EXPECT_EQ(failure.Request()->Url(), server_.Url("/broken"));
        EXPECT_EQ(failure.ToString(), failure.RawErrorMessage() + " <html>down</html>");
        EXPECT_FALSE(failure.RawErrorMessage().empty());
    });

    // A failure built without a request answers every query with an empty value, and its text has
    // no stray space from joining message and body.
    WebRequestErrorException empty;
    EXPECT_FALSE(empty.HasResponse());
    EXPECT_EQ(empty.StatusCode(), HttpStatusCode::None);
    EXPECT_FALSE(empty.Text().has_value());
    EXPECT_EQ(empty.ToString(), "");
}

TEST_F(FailureKindsTest, OtherErrorsPassTheHandlerUnchanged) {
    BackendErrorHandler handler(serializer_);
    auto original = std::make_exception_ptr(std::invalid_argument("bad body"));
    // Equality of exception pointers means the same exception object, so a handler that wrapped or
    // rebuilt the error would fail here even if type and message matched.
    EXPECT_EQ(handler.Map(original), original);
    auto outcome = Await(handler.HandleError(original));
    EXPECT_EQ(outcome.error, original);
    // A web failure without any request (nothing to read, no status) means no connection.
    EXPECT_TRUE(Await(handler.HandleError(std::make_exception_ptr(WebRequestErrorException())))
                    .ErrorIs<NoInternetConnectionException>());
}

}  // namespace
}  // namespace korvan::backendtests
