// The request pipeline: cold calls, retries per method and failure kind, time-out, bodies,
// headers, progress and typed answers, against a real loopback server.

#include <filesystem>
#include <fstream>
#include <thread>

#include <gmock/gmock.h>

#include "backend/http/KorvanBackendException.h"
#include "backend/http/NoInternetConnectionException.h"
#include "backend/http/UnauthorizedAccessException.h"
#include "backend/http/WebRequestErrorException.h"
#include "backend/tests/http/BackendTestSupport.h"
#include "core/data/ShadersResponse.h"
#include "platform/json/JsonException.h"
#include "platform/web/WebRequest.h"

namespace korvan::backendtests {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A record body as callers send them.
struct LoginBody {
    std::string Email;
    int Attempts = 0;
    // Gives each member its JSON name. The record row of BodiesAreBuiltByKind expects these names
    // in this order as exact text, so renaming or reordering them changes that row.
    static void Describe(JsonFields<LoginBody>& fields) {
        fields("email", &LoginBody::Email);
        fields("attempts", &LoginBody::Attempts);
    }
};

using ApiTest = BackendTest;

TEST_F(ApiTest, NothingIsSentBeforeSubscriptionAndEachSubscriptionSendsOnce) {
    server_.On("GET", "/space").Reply(200, "first");
    auto stream = api_->GetRaw(server_.Url("/space"));
    // Gives a request sent too early ten frames to show itself before the log is checked.
    runtime_.Tick(10);
    EXPECT_TRUE(server_.Requests().empty());

    // The same stream is subscribed to twice. Two requests must arrive, which rules out both a
    // shared request and a cached answer.
    auto first = Await(stream);
    auto second = Await(stream);
    EXPECT_THAT(first.values, ElementsAre("first"));
    EXPECT_TRUE(first.completed);
    EXPECT_THAT(second.values, ElementsAre("first"));
    EXPECT_EQ(server_.Requests("GET", "/space").size(), 2u);
}

TEST_F(ApiTest, RetriesDependOnTheMethodAndTheFailureKind) {
    struct Case {
        const char* method;
        std::string status;  // "drop": the connection closes without an answer
        std::string body;
        bool online;
        size_t sends;
        const char* kind;
    };
    // The number counts requests in all, so 3 means the first attempt and two more. An HTML 500
    // may be tried again on GET and DELETE, but a JSON answer with status and title is the
    // backend's own verdict and final, as is a 401. Being offline changes which exception the
    // caller gets, not how often the request is sent. A dropped connection counts as offline even
    // while the device reports a connection.
    const Case cases[] = {
        {"GET", "500", "<html>oops</html>", true, 3, "web"},
        {"GET", "500", "<html>oops</html>", false, 3, "offline"},
        {"GET", "500", R"({"status":500,"title":"Broken"})", true, 1, "backend"},
        {"GET", "401", "", true, 1, "unauthorized"},
        {"GET", "drop", "", true, 3, "offline"},
        {"DELETE", "503", "", true, 3, "web"},
        // The server may have acted on these: never sent twice.
        {"POST", "500", "<html>oops</html>", true, 1, "web"},
        {"POST", "500", "<html>oops</html>", false, 1, "offline"},
        {"POST", "drop", "", true, 1, "offline"},
        {"PATCH", "502", "", true, 1, "web"},
    };
    settings_->Requests().RetryInterval = 0.1f;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.method << " " << c.status << " " << c.body
                                          << (c.online ? " online" : " offline"));
        // A new server for each row starts the count at zero and keeps the routes of other rows
        // out.
        LoopbackServer server;
        auto& route = server.On(c.method, "/call");
        // Must be tested before the status is read as a number, as std::stoi throws on "drop".
        if (c.status == "drop")
            route.Drop();
        else
            route.Reply(std::stoi(c.status), c.body, "application/json");
        SetOnline(c.online);
        const std::string url = server.Url("/call");
        // Choosing the call sends nothing yet; Await subscribes and starts it. A method that is
        // not GET, DELETE or POST ends up as PATCH.
        rx::Observable<std::string> call = std::string(c.method) == "GET"      ? api_->GetRaw(url)
                                           : std::string(c.method) == "DELETE" ? api_->DeleteRaw(url)
                                           : std::string(c.method) == "POST"   ? api_->PostRaw(url, nullptr, "{}")
                                                                               : api_->PatchRaw(url, nullptr, "{}");
        auto outcome = Await(call);
        EXPECT_EQ(server.Requests(c.method, "/call").size(), c.sends);
        const std::string kind = c.kind;
        // A kind other than the three named here is checked as unauthorized, so a new kind in the
        // table needs its own branch.
        const bool matches = kind == "web"            ? outcome.ErrorIs<WebRequestErrorException>()
                             : kind == "offline"      ? outcome.ErrorIs<NoInternetConnectionException>()
                             : kind == "backend"      ? outcome.ErrorIs<KorvanBackendException>()
                                                      : outcome.ErrorIs<UnauthorizedAccessException>();
        EXPECT_TRUE(matches) << "expected " << kind << ", got " << outcome.ErrorText();
    }
}

TEST_F(ApiTest, RepeatedAttemptsWaitTheRetryIntervalOfTheUnscaledClock) {
    struct Case {
        const char* method;
        std::string status;  // "drop": the connection closes without an answer; "refuse": nothing listens
        bool online;
        size_t attempts;
    };
    // Here attempts are counted, not arrivals, because a refused connection never reaches a
    // server. That is also why POST and PATCH are repeated on "refuse": the server cannot have
    // acted on them. After a 500 or a drop it may have, so those rows stop at one attempt.
    const Case cases[] = {
        {"GET", "500", true, 3},  {"GET", "500", false, 3}, {"GET", "drop", true, 3}, {"GET", "refuse", true, 3},
        {"DELETE", "503", true, 3}, {"POST", "refuse", true, 3}, {"PATCH", "refuse", true, 3},
        {"POST", "500", true, 1}, {"PATCH", "drop", true, 1},
    };
    // One half is exact in both float and double, so the cast does not shift the lower bound
    // checked below.
    constexpr double kInterval = 0.5;
    settings_->Requests().RetryInterval = static_cast<float>(kInterval);
    runtime_.Runtime().SetTimeScale(0);  // a paused game holds no request back
    runtime_.SetFrameSeconds(0.005);     // fine steps: a round trip of real time costs little clock time
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.method << " " << c.status << (c.online ? " online" : " offline"));
        LoopbackServer server;
        auto& route = server.On(c.method, "/call");
        if (c.status == "drop")
            route.Drop();
        else if (c.status != "refuse")
            route.Reply(std::stoi(c.status), "<html/>", "text/html");
        SetOnline(c.online);
        const std::string url = c.status == "refuse" ? LoopbackServer::RefusedUrl("/call") : server.Url("/call");
        const std::string method = c.method;
        auto call = method == "GET"      ? api_->GetRaw(url)
                    : method == "DELETE" ? api_->DeleteRaw(url)
                    : method == "POST"   ? api_->PostRaw(url, nullptr, "{}")
                                         : api_->PatchRaw(url, nullptr, "{}");

        // The unscaled time of the frame in which each attempt's failure reached the error handler.
        const size_t before = errorHandler_->raw.size();
        std::vector<double> failures;
        // Subscribes without waiting, because the loop below has to step the frames itself to read
        // the clock at each failure.
        auto outcome = Start(call);
        // The limit keeps a stuck call from hanging the test: 3000 frames of 0.005 seconds are 15
        // seconds of game clock.
        for (int frame = 0; frame < 3000 && !outcome->Done(); ++frame) {
            runtime_.Tick();
            // The network works in real time, so each frame leaves it a millisecond to get on.
            std::this_thread::sleep_for(1ms);
            // Adds one time stamp for each failure that is new since the last frame, so the two
            // lists stay in step.
            while (before + failures.size() < errorHandler_->raw.size())
                failures.push_back(runtime_.Runtime().UnscaledTime());
        }
        ASSERT_TRUE(outcome->Done());
        ASSERT_EQ(failures.size(), c.attempts);
        // A row with one attempt has no gap to measure, and the loop body is skipped.
        for (size_t i = 1; i < failures.size(); ++i) {
            // The interval, then the attempt's own round trip of a few frames.
            const double gap = failures[i] - failures[i - 1];
            EXPECT_GE(gap, kInterval) << "attempt " << i + 1;
            // The extra 0.4 seconds are 80 frames for the attempt's own round trip, so a gap may
            // be anything from 0.5 to 0.9 seconds.
            EXPECT_LE(gap, kInterval + 0.4) << "attempt " << i + 1;
        }
    }
}

TEST_F(ApiTest, AnAnswerOverTheSizeLimitFailsNamingTheLimit) {
    settings_->Requests().MaxResponseBytes = 4096;
    // Retries counts attempts in all, so 1 means the request is sent once and not repeated.
    settings_->Requests().Retries = 1;
    server_.On("GET", "/endless").Reply(200).EndlessBody();
    // Exactly as long as the limit: 4096 bytes must still pass, and only more than that fails.
    server_.On("GET", "/fits").Reply(200, std::string(4096, 'x'));
    auto endless = Await(api_->GetRaw(server_.Url("/endless")));
    endless.CheckError<WebRequestErrorException>([](const WebRequestErrorException& failure) {
        EXPECT_THAT(failure.RawErrorMessage(), HasSubstr("limit of 4096 bytes"));
        // The text is present but empty, so the part that was read before the limit is not handed
        // to the caller.
        EXPECT_EQ(failure.Text(), std::optional<std::string>(""));
    });
    auto fits = Await(api_->GetRaw(server_.Url("/fits")));
    ASSERT_EQ(fits.values.size(), 1u) << fits.ErrorText();
    EXPECT_EQ(fits.values[0].size(), 4096u);
}

TEST_F(ApiTest, ARedirectToARefusedSchemeFailsAtOnceNamingTheRefusal) {
    settings_->Requests().RetryInterval = 0.1f;
    server_.On("GET", "/evil").Redirect("file:///etc/passwd");
    // Being offline turns a plain 500 into a connection failure, but a refused redirect has to
    // stay the same web failure either way.
    for (bool online : {true, false}) {
        SCOPED_TRACE(online ? "online" : "offline");
        SetOnline(online);
        const size_t before = server_.Requests("GET", "/evil").size();
        auto outcome = Await(api_->GetRaw(server_.Url("/evil")));
        // One more request than before: the refusal is final even for a GET, which would otherwise
        // be tried again.
        EXPECT_EQ(server_.Requests("GET", "/evil").size(), before + 1);
        outcome.CheckError<WebRequestErrorException>([](const WebRequestErrorException& failure) {
            EXPECT_EQ(failure.RawErrorMessage(), "Redirect to a refused scheme file");
            // The status of the redirect answer itself is kept, since the client stopped there.
            EXPECT_EQ(failure.StatusCode(), HttpStatusCode::Found);
        });
    }
}

TEST_F(ApiTest, APostThatCouldNotConnectIsSentAgain) {
    settings_->Requests().RetryInterval = 0.1f;
    auto outcome = Await(api_->PostRaw(LoopbackServer::RefusedUrl("/orders"), nullptr, "{}"));
    EXPECT_TRUE(outcome.ErrorIs<NoInternetConnectionException>()) << outcome.ErrorText();
    // No server logs these attempts, so they are counted by the failures that reached the error
    // handler.
    EXPECT_EQ(errorHandler_->raw.size(), 3u);  // three attempts, each one failed to connect
}

TEST_F(ApiTest, EachNoConnectionRoundStartsTheHttpErrorCountAfresh) {
    settings_->Requests().RetryInterval = 0.1f;
    // Six requests are expected: 500, 500, drop, 500, 500, 200. Three HTTP errors in one count
    // would end the call, and the fourth request brings the third 500. It goes on because the drop
    // in between set that count back to zero, leaving room for two more before the answer.
    server_.On("GET", "/flaky").Reply(500, "<html/>").Times(2);
    server_.On("GET", "/flaky").Drop().Times(1);
    server_.On("GET", "/flaky").Reply(500, "<html/>").Times(2);
    server_.On("GET", "/flaky").Reply(200, "finally");
    auto outcome = Await(api_->GetRaw(server_.Url("/flaky")));
    EXPECT_THAT(outcome.values, ElementsAre("finally")) << outcome.ErrorText();
    EXPECT_EQ(server_.Requests("GET", "/flaky").size(), 6u);
}

TEST_F(ApiTest, ARepeatedAttemptWaitsTheRetryInterval) {
    // A full second leaves room to look in the middle of the wait.
    settings_->Requests().RetryInterval = 1.0f;
    server_.On("GET", "/busy").Reply(503, "").Times(1);
    server_.On("GET", "/busy").Reply(200, "ok");
    auto outcome = Start(api_->GetRaw(server_.Url("/busy")));
    ASSERT_TRUE(RunUntil([&] { return errorHandler_->raw.size() == 1; }));
    // Half of the interval has passed since the first failure, so the second request must not have
    // been sent yet.
    runtime_.TickSeconds(0.5);
    EXPECT_EQ(server_.Requests("GET", "/busy").size(), 1u);
    ASSERT_TRUE(RunUntil([&] { return outcome->Done(); }));
    EXPECT_THAT(outcome->values, ElementsAre("ok"));
    EXPECT_EQ(server_.Requests("GET", "/busy").size(), 2u);
}

TEST_F(ApiTest, TheTimeOutIsTheSettingRoundedUpAndCountsAsNoConnection) {
    settings_->Requests().Retries = 1;
    // Half a second is rounded up to a whole one, which the request's own time-out of 1 shows
    // further down. The answer is delayed by four seconds and so comes too late in either case.
    settings_->Requests().Timeout = 0.5f;
    server_.On("GET", "/slow").Delay(4s).Reply(200, "too late");
    auto outcome = Await(api_->GetRaw(server_.Url("/slow")));
    EXPECT_TRUE(outcome.ErrorIs<NoInternetConnectionException>()) << outcome.ErrorText();
    ASSERT_EQ(errorHandler_->raw.size(), 1u);
    try {
        // The handler keeps the failure as it was before it was turned into the caller's
        // exception. It is rethrown to reach its type: a web failure with the request attached and
        // no response. An exception of another type would leave the try block and fail the test.
        std::rethrow_exception(errorHandler_->raw[0]);
    } catch (const WebRequestErrorException& failure) {
        EXPECT_EQ(failure.Request()->Timeout(), 1);
        EXPECT_FALSE(failure.HasResponse());
    }
}

TEST_F(ApiTest, BodiesAreBuiltByKind) {
    const auto file = std::filesystem::path(runtime_.TemporaryCachePath()) / "upload.bin";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "file bytes";

    struct Case {
        const char* name;
        const char* method;  // asked for
        RequestBody body;
        const char* sentMethod;
        std::string sentBody;
    };
    // Text goes out as it is, without JSON quotes, while a record is serialized. No body and empty
    // bytes both send nothing and keep their method. A file body sends the content of the file,
    // but with an empty path it is written as a record, which gives {"FilePath":""}.
    const Case cases[] = {
        {"none", "POST", {}, "POST", ""},
        {"none, patched", "PATCH", {}, "PATCH", ""},
        {"empty bytes", "POST", web::Bytes{}, "POST", ""},
        {"bytes", "PATCH", web::Bytes{1, 2, 3}, "PATCH", std::string("\x01\x02\x03")},
        {"text", "POST", "abc", "POST", "abc"},
        {"record", "POST", LoginBody{"a@b.c", 2}, "POST", R"({"email":"a@b.c","attempts":2})"},
        {"file", "POST", PostFileUploadBody(file.string()), "POST", "file bytes"},
        {"file without path", "POST", PostFileUploadBody(""), "POST", R"({"FilePath":""})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        server.On(c.sentMethod, "/body").Reply(200, "ok");
        auto call = std::string(c.method) == "POST" ? api_->PostRaw(server.Url("/body"), nullptr, c.body)
                                                    : api_->PatchRaw(server.Url("/body"), nullptr, c.body);
        auto outcome = Await(call);
        EXPECT_THAT(outcome.values, ElementsAre("ok")) << outcome.ErrorText();
        auto requests = server.Requests(c.sentMethod, "/body");
        ASSERT_EQ(requests.size(), 1u);
        // Compares the exact text, so for the record row the order and spacing of the JSON count
        // as well.
        EXPECT_EQ(requests[0].Body, c.sentBody);
        if (c.sentBody.empty()) {
            // An empty body may be announced with a length of 0 or without the header; both are
            // accepted.
            EXPECT_EQ(requests[0].Header("Content-Length").value_or("0"), "0");
        }
    }
}

TEST_F(ApiTest, MultipartFormsKeepTheirMethodAndContentType) {
    for (const char* method : {"POST", "PATCH"}) {
        SCOPED_TRACE(method);
        LoopbackServer server;
        // The route is tied to the method, so a PATCH form that went out as a POST would not be
        // found in the log below.
        server.On(method, "/form").Reply(200, "ok");
        std::vector<web::MultipartFormSection> sections = {
            web::MultipartFormSection::Field("title", "Hello"),
            web::MultipartFormSection::File("file", web::Bytes{'x', 'y'}, "a.bin", "application/octet-stream")};
        auto call = std::string(method) == "POST" ? api_->PostRaw(server.Url("/form"), nullptr, sections)
                                                  : api_->PatchRaw(server.Url("/form"), nullptr, sections);
        auto outcome = Await(call);
        EXPECT_THAT(outcome.values, ElementsAre("ok")) << outcome.ErrorText();
        auto requests = server.Requests(method, "/form");
        ASSERT_EQ(requests.size(), 1u);
        // The boundary is made up anew for the form, so just the part in front of it can be
        // compared.
        EXPECT_THAT(requests[0].Header("Content-Type").value_or(""), HasSubstr("multipart/form-data; boundary="));
        // A missing part gives null, and this stops the test before the next line reads through
        // it.
        ASSERT_NE(requests[0].Part("title"), nullptr);
        EXPECT_EQ(requests[0].Part("title")->Content, "Hello");
        ASSERT_NE(requests[0].Part("file"), nullptr);
        EXPECT_EQ(requests[0].Part("file")->Content, "xy");
    }
}

TEST_F(ApiTest, ABodyThatCannotBeBuiltFailsWithoutRequestOrRetry) {
    // The caller learns the path that could not be read. Uploading needs the file before the
    // request exists, so nothing goes to the server.
    auto unreadable = Await(api_->PostRaw(server_.Url("/upload"), nullptr, PostFileUploadBody("/no/such/file")));
    EXPECT_THAT(unreadable.ErrorText(), HasSubstr("/no/such/file"));
    // These two bytes are not valid UTF-8, so the serializer cannot write them as a JSON string.
    auto notUtf8 = Await(api_->PostRaw(server_.Url("/upload"), nullptr, LoginBody{"\xff\xfe", 0}));
    EXPECT_TRUE(notUtf8.ErrorIs<JsonSerializationException>()) << notUtf8.ErrorText();
    // A header value that would start a new header line is refused before anything is sent.
    auto injected = Await(api_->GetRaw(server_.Url("/upload"), Headers({{"pincode", "1234\r\nX-Admin: yes"}})));
    EXPECT_TRUE(injected.ErrorIs<std::invalid_argument>()) << injected.ErrorText();
    // One check for all three calls: whether the file, the JSON or a header was the problem, not a
    // single request arrived.
    EXPECT_TRUE(server_.Requests().empty());
}

TEST_F(ApiTest, HeadersAreTakenAsTheyAreWhenTheRequestIsSent) {
    server_.On("GET", "/me").Reply(200, "ok");
    // Caller and call share this one object. A header set between making the call and subscribing
    // is sent too, so a token that was renewed in the meantime is used, while the entries set
    // earlier stay.
    auto headers = std::make_shared<RequestHeaders>(
        RequestHeaders{{"Content-Type", "application/json"}, {"Accept", "text/json"}});
    auto call = api_->GetRaw(server_.Url("/me"), headers);
    headers->Set("Authorization", "Bearer late");  // after the call was made, before it was sent
    auto outcome = Await(call);
    ASSERT_EQ(server_.Requests().size(), 1u);
    const auto sent = server_.Requests()[0];
    EXPECT_EQ(sent.Header("Authorization"), std::optional<std::string>("Bearer late"));
    EXPECT_EQ(sent.Header("Content-Type"), std::optional<std::string>("application/json"));
    EXPECT_EQ(sent.Header("Accept"), std::optional<std::string>("text/json"));
}

TEST_F(ApiTest, DeleteDeliversTheAnswerAndTheServersRefusal) {
    server_.On("DELETE", "/note").Reply(200, "deleted");
    // The status and title make this the backend's own refusal, so it reaches the caller with its
    // title and not as a general web failure.
    server_.On("DELETE", "/locked").Reply(403, R"({"status":403,"title":"Locked note"})");
    EXPECT_THAT(Await(api_->DeleteRaw(server_.Url("/note"))).values, ElementsAre("deleted"));
    auto refused = Await(api_->DeleteRaw(server_.Url("/locked")));
    refused.CheckError<KorvanBackendException>(
        [](const KorvanBackendException& record) { EXPECT_EQ(record.Title, "Locked note"); });
}

TEST_F(ApiTest, TypedCallsReadTheAnswerOnceTheRetriesAreOver) {
    server_.On("GET", "/shaders").Reply(200, R"({"shaders":[{"url":"https://cdn/x.bundle"}]})");
    server_.On("GET", "/empty").Reply(204, "");
    server_.On("GET", "/garbage").Reply(200, "not json");

    auto shaders = Await(api_->Get<ShadersResponse>(server_.Url("/shaders")));
    ASSERT_EQ(shaders.values.size(), 1u) << shaders.ErrorText();
    ASSERT_EQ(shaders.values[0].Items.size(), 1u);

    auto empty = Await(api_->Get<ShadersResponse>(server_.Url("/empty")));
    // An answer without content gives a typed caller one default record with no items and a raw
    // caller an empty string. Neither is a failure.
    ASSERT_EQ(empty.values.size(), 1u) << empty.ErrorText();
    EXPECT_TRUE(empty.values[0].Items.empty());
    EXPECT_THAT(Await(api_->GetRaw(server_.Url("/empty"))).values, ElementsAre(""));

    auto garbage = Await(api_->Get<ShadersResponse>(server_.Url("/garbage")));
    EXPECT_TRUE(garbage.ErrorIs<JsonReaderException>()) << garbage.ErrorText();
    // Reading the JSON comes after the repeated attempts, so text that cannot be read fails at
    // once and the request is not sent again.
    EXPECT_EQ(server_.Requests("GET", "/garbage").size(), 1u);
}

TEST_F(ApiTest, UnsubscribingStopsTheRequestAndDeliversNothing) {
    server_.On("GET", "/slow").Delay(3s).Reply(200, "late");
    // The callbacks share ownership, so one that ran after the subscription ended would still
    // write to a live object.
    auto outcome = std::make_shared<Outcome<std::string>>();
    auto subscription = api_->GetRaw(server_.Url("/slow"))
                            .Subscribe([outcome](const std::string& value) { outcome->values.push_back(value); },
                                       [outcome](std::exception_ptr error) { outcome->error = error; },
                                       [outcome] { outcome->completed = true; });
    // Waits until the server has the request, so that the subscription is ended in the middle of a
    // call and not before it was sent.
    ASSERT_TRUE(RunUntil([&] { return !server_.Requests().empty(); }));
    subscription->Dispose();
    // Leaves thirty frames for a value or an error that wrongly comes through after the end of the
    // subscription.
    runtime_.Tick(30);
    EXPECT_FALSE(outcome->Done());
    EXPECT_TRUE(outcome->values.empty());
    EXPECT_TRUE(errorHandler_->raw.empty());  // aborted, not failed
}

TEST_F(ApiTest, ProgressRisesToOneForDownloadsAndUploads) {
    // Sending the body slowly spreads the download over several frames, so values between the
    // start and the end can be reported.
    server_.On("GET", "/big").Reply(200, std::string(4000, 'x')).SlowBody(1000, 30ms);
    server_.On("POST", "/up").Reply(200, "ok");
    std::vector<float> down, up;
    auto downloaded = Await(api_->GetRaw(server_.Url("/big"), nullptr, [&](float p) { down.push_back(p); }));
    auto uploaded = Await(api_->PostRaw(server_.Url("/up"), nullptr, web::Bytes(50000, 7), [&](float p) { up.push_back(p); }));
    ASSERT_TRUE(downloaded.completed) << downloaded.ErrorText();
    ASSERT_TRUE(uploaded.completed) << uploaded.ErrorText();
    for (const auto* values : {&down, &up}) {
        // At least the 0 after sending and the 1 at the end must be there; this also keeps front()
        // and back() off an empty list.
        ASSERT_GE(values->size(), 2u);
        EXPECT_EQ(values->front(), 0.0f);  // reported right after sending
        EXPECT_EQ(values->back(), 1.0f);
        // Equal neighbours are allowed: progress may stand still between frames but must not fall
        // back.
        EXPECT_TRUE(std::is_sorted(values->begin(), values->end()));
    }
}

}  // namespace
}  // namespace korvan::backendtests
