// The AI services' request builder, the chat and transcription client and the speech client,
// against stand-ins of the services on loopback that check the exact requests.

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TestRuntime.h"
#include "spots/ai-avatar/AIWebRequest.h"
#include "spots/tests/GltfTestDoubles.h"
#include "spots/ai-avatar/OpenAI_API.h"
#include "spots/ai-avatar/SpeechTTS_API.h"

namespace korvan::ai {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using testing::LoopbackServer;

// Every log line written while it lives.
struct LogLines : testing::Warnings {
    // Debug is the threshold, so lines below warning level are captured too. The check that the
    // speech key stays out of the log depends on that.
    LogLines() : Warnings(LogLevel::Debug) {}
};

// Holds the frame loop and the loopback server that a request test needs. A request advances when
// its owner calls Update, so each test passes that call to Run or Frames as `step`; ticking the
// runtime alone does not do it.
class AIServiceTest : public ::testing::Test {
protected:
    // Steps frames, advancing `step` in each as the owner of a request does, until `done` holds
    // or an error comes out of the step (returned).
    std::exception_ptr Run(const std::function<void()>& step, const std::function<bool()>& done, double seconds = 5) {
        std::exception_ptr error;
        // The predicate does the work as well as the waiting: it is called while frames pass, and
        // each call advances the request once.
        runtime.RunUntil(
            [&] {
                // Tested before the step, so a finished request gets no further Update and a step
                // that has thrown is not called again.
                if (error || done()) return true;
                try {
                    step();
                } catch (...) {
                    error = std::current_exception();
                }
                // Tested again after the step, so a result that arrived in it ends the wait
                // without another frame.
                return error != nullptr || done();
            },
            5000, seconds);
        // Null says that nothing was thrown, not that `done` came to hold: the wait also ends at
        // its frame or time limit. The tests therefore check the result or the sent request
        // afterwards.
        return error;
    }
    // Rethrowing is how the text is read out of an exception_ptr. Types not derived from
    // std::exception pass through to the caller.
    static std::string Message(const std::exception_ptr& error) {
        try {
            if (error) std::rethrow_exception(error);
        } catch (const std::exception& e) {
            return e.what();
        }
        // Reached when there was no error. An empty text then fails a HasSubstr check cleanly,
        // where rethrowing a null pointer would be undefined.
        return {};
    }
    // Steps `frames` frames, advancing `step` in each.
    void Frames(int frames, const std::function<void()>& step) {
        // The tick comes before the step, so each Update sees the new frame's time. With frames of
        // 0.1 s, Frames(2) puts the clock 0.2 s ahead.
        for (int i = 0; i < frames; ++i) {
            runtime.Tick();
            step();
        }
    }

    testing::TestRuntime runtime;
    LoopbackServer server;
};

TEST_F(AIServiceTest, QueryParametersAreEscapedInOrderAndALaterValueReplacesAnEarlierOne) {
    WebRequest request("http://host/path");
    EXPECT_EQ(request.Url(), "http://host/path");
    // The second "a" overwrites the value but keeps the first one's place, which gives a=1 before
    // b. The space in "x y" becomes a plus sign, and the question mark appears once there is a
    // parameter.
    request.Param("a", "0").Param("b", "x y").Param("a", "1");
    EXPECT_EQ(request.Url(), "http://host/path?a=1&b=x+y");
}

TEST_F(AIServiceTest, PayloadsGoOutAsBytesJsonOrFormWithTheirContentTypes) {
    server.On("POST", "/echo").Reply(200, "ok");
    // An empty contentTypeHeader means that no header is set by hand, so the content type received
    // shows what the payload kind chose for itself.
    struct Case {
        const char* name;
        Payload payload;
        std::optional<std::string> contentTypeHeader;
        std::string body, contentType;
    };
    Form form;
    form.AddField("model", "whisper-1");
    form.AddField("q", "a&b");
    std::vector<Case> cases;
    // Raw bytes go with an explicit Content-Type here, and the check below shows that the caller's
    // value is the one sent.
    cases.push_back({"bytes", std::vector<std::uint8_t>{'<', 'x', '/', '>'}, "application/ssml+xml", "<x/>", "application/ssml+xml"});
    cases.push_back({"json", JsonPayload{R"({"a":1})"}, std::nullopt, R"({"a":1})", "application/json"});
    // With no payload a POST still has a body, the JSON literal null, and is labelled as JSON.
    cases.push_back({"none", std::monostate{}, std::nullopt, "null", "application/json"});
    // The ampersand inside the value must become %26. Left as it is, "a&b" would be read as the
    // end of q and the start of another field.
    cases.push_back({"form", form, std::nullopt, "model=whisper-1&q=a%26b", "application/x-www-form-urlencoded"});
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        WebRequest request(server.Url("/echo"));
        std::optional<std::string> text;
        // The callback writes to a local of this loop pass, so the request has to finish before
        // the pass ends; the Run below waits for that.
        request.Payload(c.payload).OnComplete([&](const WebResult& result) { text = result.text; });
        if (c.contentTypeHeader) request.Header("Content-Type", *c.contentTypeHeader);
        request.Post();
        EXPECT_EQ(Run([&] { request.Update(); }, [&] { return !request.IsRunning(); }), nullptr);
        EXPECT_EQ(text, "ok");
        // The server keeps the requests of the earlier cases as well, so the last one belongs to
        // this case.
        const auto sent = server.Requests("POST", "/echo").back();
        EXPECT_EQ(sent.Body, c.body);
        EXPECT_EQ(sent.Header("Content-Type"), c.contentType);
    }
}

TEST_F(AIServiceTest, TheBearerAndValidExtraHeadersAreSentAndUnusableOnesLeftOut) {
    server.On("GET", "/h").Reply(200);
    WebRequest request(server.Url("/h"));
    // One header is usable. The others have a blank value, an empty name and a tab inside the
    // value; the request still goes out without them and does not fail.
    request.Bearer("token-1").Header("X-Kept", "yes").Header("X-Empty", "  ").Header("", "v").Header("X-Control", "a\tb");
    request.Get();
    EXPECT_EQ(Run([&] { request.Update(); }, [&] { return !request.IsRunning(); }), nullptr);
    const auto sent = server.Requests("GET", "/h").at(0);
    EXPECT_EQ(sent.Header("Authorization"), "Bearer token-1");
    EXPECT_EQ(sent.Header("X-Kept"), "yes");
    // The recorded header is an optional, so false means that it was absent, not that it arrived
    // empty.
    EXPECT_FALSE(sent.Header("X-Empty"));
    EXPECT_FALSE(sent.Header("X-Control"));
}

TEST_F(AIServiceTest, ResultsCarryTextBytesAndTheParsedJsonWhenThereIsSome) {
    server.On("GET", "/json").Reply(200, R"({"text":"hi"})", "application/json");
    server.On("GET", "/plain").Reply(200, "not json");
    for (const char* path : {"/json", "/plain"}) {
        WebRequest request(server.Url(path));
        std::optional<WebResult> got;
        request.OnComplete([&](const WebResult& result) { got = result; }).Get();
        // Waits for the callback itself, since the result is what the checks below read.
        EXPECT_EQ(Run([&] { request.Update(); }, [&] { return got.has_value(); }), nullptr);
        ASSERT_TRUE(got);
        // The size counts the bytes of the body: 13 for {"text":"hi"} and 8 for "not json".
        EXPECT_EQ(got->size, got->text.size());
        EXPECT_EQ(std::string(got->data.begin(), got->data.end()), got->text);
        // A body that is not JSON is no error at this level: "/plain" still delivers its text and
        // bytes and leaves the parsed object empty.
        EXPECT_EQ(got->object.has_value(), std::string(path) == "/json");
    }
}

TEST_F(AIServiceTest, FailuresEndTheRoutineWithTheirErrorTypeAndDeliverNothing) {
    server.On("POST", "/401").Reply(401, "no key");
    server.On("POST", "/500").Reply(500, "broken");
    // The reply is held for 3 s, well past the Timeout(1) set below and still inside the 5 s that
    // Run waits, so the timeout is what ends this case.
    server.On("POST", "/slow").Delay(std::chrono::milliseconds(3000)).Reply(200, "late");
    struct Case {
        std::string url, type, text;
    };
    // A refused connection and a timeout share one error type, while an answer with status 401 or
    // 500 is a protocol error. The expected texts stop at the colon, because the detail after it
    // is not pinned down.
    const Case cases[] = {
        {LoopbackServer::RefusedUrl("/x"), "ConnectionError", "ConnectionError Connection Error: "},
        {server.Url("/401"), "ProtocolError", "ProtocolError HTTP Error: "},
        {server.Url("/500"), "ProtocolError", "ProtocolError HTTP Error: "},
        {server.Url("/slow"), "ConnectionError", "ConnectionError Connection Error: "},  // timed out
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        WebRequest request(c.url);
        bool delivered = false;
        // The payload is a short known text because the error message has to repeat it, as the
        // address check below shows.
        request.Timeout(1).Payload(JsonPayload{"{}"}).OnComplete([&](const WebResult&) { delivered = true; }).Post();
        // Run returns at the first throw, so the IsRunning check below also proves that the
        // throwing Update itself ended the routine.
        const auto error = Run([&] { request.Update(); }, [&] { return !request.IsRunning(); });
        ASSERT_NE(error, nullptr);
        // Rethrown here to reach Type(), which std::exception lacks. An exception of another type
        // would leave this handler unmatched and fail the test.
        try {
            std::rethrow_exception(error);
        } catch (const BlocksException_STUB& e) {
            EXPECT_EQ(e.Type(), c.type);
            EXPECT_THAT(e.what(), HasSubstr(c.text));
            EXPECT_THAT(e.what(), HasSubstr("Address: " + c.url + ", Method: POST, Payload: {}"));
        }
        EXPECT_FALSE(delivered);
        EXPECT_FALSE(request.IsRunning());
    }
}

TEST_F(AIServiceTest, ASendWithinHalfASecondIsDroppedAndALaterOneReplacesTheRequestInFlight) {
    // Echoing the body makes each answer name the send it belongs to. The 400 ms delay keeps a
    // request in flight while the next send is tried.
    server.On("POST", "/slow").Delay(std::chrono::milliseconds(400)).Handle([](const testing::RecordedRequest& r, testing::LoopbackReply& reply) {
        reply.Body = r.Body;
    });
    LogLines log;
    WebRequest request(server.Url("/slow"));
    std::vector<std::string> delivered;
    // Registered once for the whole test: later sends on the same request deliver through this
    // callback too.
    request.OnComplete([&](const WebResult& result) { delivered.push_back(result.text); });
    request.Payload(JsonPayload{"1"}).Post();
    // Fixed frames of 0.1 s turn frame counts into exact gaps between sends: two frames stay under
    // the half second, six go over it.
    runtime.SetFrameSeconds(0.1);
    Frames(2, [&] { request.Update(); });
    request.Payload(JsonPayload{"2"}).Post();  // 0.2 s later: dropped
    EXPECT_THAT(log.All(), HasSubstr("Request cancelled, time between calls is less than 0.5 seconds."));
    EXPECT_EQ(Run([&] { request.Update(); }, [&] { return !request.IsRunning(); }), nullptr);
    // The answer is "1" although the payload had since been set to "2", so changing the payload
    // leaves the request under way as it was.
    EXPECT_THAT(delivered, ElementsAre("1"));

    // Emptied so that the last check sees the second half of the test alone.
    delivered.clear();
    request.Payload(JsonPayload{"3"}).Post();
    Frames(6, [&] { request.Update(); });
    request.Payload(JsonPayload{"4"}).Post();  // 0.6 s later: replaces the third
    EXPECT_EQ(Run([&] { request.Update(); }, [&] { return !request.IsRunning(); }), nullptr);
    // The answer to "3" must not appear, neither before nor after the one that replaced it.
    EXPECT_THAT(delivered, ElementsAre("4"));
}

TEST_F(AIServiceTest, AbortStopsTheRequestInFlightAndAnIdleAbortDoesNotCarryOver) {
    server.On("GET", "/slow").Delay(std::chrono::milliseconds(2000)).Reply(200, "late");
    server.On("GET", "/fast").Reply(200, "fast");
    WebRequest slow(server.Url("/slow"));
    bool delivered = false;
    slow.OnComplete([&](const WebResult&) { delivered = true; }).Get();
    Frames(2, [&] { slow.Update(); });
    // Abort merely asks. The work is done by the next two Update calls, and the checks between
    // them fix which step happens in which call.
    slow.Abort();
    slow.Update();  // aborts the engine request
    EXPECT_TRUE(slow.IsRunning());
    slow.Update();  // ends without delivering
    EXPECT_FALSE(slow.IsRunning());
    // The abort mark has to be cleared with the routine, or the object could not be used for
    // another request.
    EXPECT_FALSE(slow.IsAborting());
    EXPECT_FALSE(delivered);

    WebRequest idle(server.Url("/fast"));
    std::optional<std::string> text;
    // Nothing is in flight here. If this call left its mark behind, the Get on the next line would
    // be aborted before it delivered anything.
    idle.Abort();
    idle.OnComplete([&](const WebResult& result) { text = result.text; }).Get();
    EXPECT_EQ(Run([&] { idle.Update(); }, [&] { return !idle.IsRunning(); }), nullptr);
    EXPECT_EQ(text, "fast");
}

// The chat and transcription service's stand-in: checks the key and organisation on every call.
class ChatServiceTest : public AIServiceTest {
protected:
    // The base fixture's server already exists when this runs, so its address can be used. The
    // client adds the /v1 paths itself, hence the empty path.
    ChatServiceTest() {
        settings->Address = server.Url("");
        settings->BearerToken = "sk-test";
        settings->OrganizationID = "org-test";
    }
    static std::string Completion(const std::string& content) {
        // A braced list of name and value pairs becomes a JSON object. The additional pair of
        // braces around the choice makes "choices" an array with one element.
        return nlohmann::json{{"id", "c1"}, {"object", "chat.completion"}, {"created", 1}, {"model", "gpt-3.5-turbo"},
                              {"choices", {{{"index", 0}, {"message", {{"role", "assistant"}, {"content", content}}}, {"finish_reason", "stop"}}}},
                              {"usage", {{"prompt_tokens", 1}, {"completion_tokens", 1}, {"total_tokens", 2}}}}
            .dump();
    }
    // Sends one question and waits for the request to end. Nullopt means that the callback was not
    // called, which differs from an empty string, an answer that arrived without text.
    std::optional<std::string> Ask(OpenAI_API& client, const std::string& system, const std::string& question) {
        std::optional<std::string> answer;
        client.SendToOpenAI_ChatGPT(system, question, [&](const std::string& text) { answer = text; });
        // The callback holds a reference to the local `answer`, so this wait must finish before
        // the function returns. An error from the client fails the test here.
        EXPECT_EQ(Run([&] { client.Update(); }, [&] { return !client.webRequest->IsRunning(); }), nullptr);
        return answer;
    }
    // The "messages" array of each chat request in the order received, so index 1 is the second
    // request. Comparing parsed JSON ignores member order and spacing.
    std::vector<nlohmann::json> SentMessages() const {
        std::vector<nlohmann::json> all;
        for (const auto& request : server.Requests("POST", "/v1/chat/completions"))
            all.push_back(nlohmann::json::parse(request.Body)["messages"]);
        return all;
    }

    // The client receives this same shared pointer, so a test that needs other limits sets them
    // before it creates the client.
    std::shared_ptr<OpenAISettings> settings = std::make_shared<OpenAISettings>();
};

TEST_F(ChatServiceTest, TheConversationGrowsByQuestionAndAnswerAndGoesOutWhole) {
    // Times(1) uses this route up after one call; the second question then falls to the route
    // below.
    server.On("POST", "/v1/chat/completions").Reply(200, Completion("A"), "application/json").Times(1);
    server.On("POST", "/v1/chat/completions").Reply(200, Completion("B"), "application/json");
    OpenAI_API client(settings);
    EXPECT_EQ(Ask(client, "S", "Q"), "A");
    // A system prompt is taken for the first question alone. The second request still starts with
    // "S", and "ignored" appears nowhere in it.
    EXPECT_EQ(Ask(client, "ignored", "R"), "B");

    const auto requests = server.Requests("POST", "/v1/chat/completions");
    ASSERT_EQ(requests.size(), 2u);
    // Compared as raw text, unlike the parsed messages below, so member order and number format
    // are fixed as well.
    EXPECT_EQ(requests[0].Body,
              R"({"model":"gpt-3.5-turbo","temperature":0.7,"max_tokens":1000,"messages":[{"role":"system","content":"S"},{"role":"user","content":"Q"}]})");
    EXPECT_EQ(requests[0].Header("Authorization"), "Bearer sk-test");
    EXPECT_EQ(requests[0].Header("OpenAI-Organization"), "org-test");
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
    EXPECT_EQ(SentMessages()[1], nlohmann::json::parse(R"([{"role":"system","content":"S"},{"role":"user","content":"Q"},
        {"role":"assistant","content":"A"},{"role":"user","content":"R"}])"));
    // Five messages: the system prompt, Q, A, R and B. The last answer is stored although no later
    // request has carried it.
    EXPECT_EQ(client.ChatPromptMessages().size(), 5u);
}

TEST_F(ChatServiceTest, EmptyQuestionsAndAnswersAreNotStoredAndAnAnswerWithoutChoicesDeliversNothing) {
    server.On("POST", "/v1/chat/completions").Reply(200, Completion(""), "application/json").Times(1);
    server.On("POST", "/v1/chat/completions").Reply(200, R"({"id":"c2","choices":[]})", "application/json");
    OpenAI_API client(settings);
    // The result holds an empty string, so the callback did run.
    EXPECT_EQ(Ask(client, "", "Q"), "");  // delivered empty, not stored
    EXPECT_EQ(Ask(client, "", ""), std::nullopt);
    // The second request carries the first question alone: the empty answer before it and the
    // empty question that triggered it were both left out.
    EXPECT_EQ(SentMessages()[1], nlohmann::json::parse(R"([{"role":"user","content":"Q"}])"));
    EXPECT_EQ(client.ChatPromptMessages(), (std::vector<ChatPromptMessage>{{"user", "Q"}}));
}

TEST_F(ChatServiceTest, AMalformedAnswerFailsClearlyAndKeepsTheKeyOutOfEveryError) {
    server.On("POST", "/v1/chat/completions").Reply(200, "<html>oops</html>", "text/html").Times(1);
    server.On("POST", "/v1/chat/completions").Reply(401, R"({"error":"bad key"})", "application/json");
    OpenAI_API client(settings);
    // The order matches the routes above: first a 200 whose body is HTML, then a 401. The failed
    // first call must leave the client able to send again.
    for (const char* expected : {"is not JSON", "ProtocolError HTTP Error: "}) {
        bool answered = false;
        client.SendToOpenAI_ChatGPT("", "Q", [&](const std::string&) { answered = true; });
        const auto error = Run([&] { client.Update(); }, [&] { return !client.webRequest->IsRunning(); });
        // Had no error come, Message would give an empty text and this check would fail, so it
        // covers the missing error as well.
        EXPECT_THAT(Message(error), HasSubstr(expected));
        EXPECT_THAT(Message(error), Not(HasSubstr("sk-test")));
        EXPECT_THAT(Message(error), Not(HasSubstr("org-test")));
        EXPECT_FALSE(answered);
    }
}

TEST_F(ChatServiceTest, TheOldestExchangesAreDroppedBeforeTheHistoryOutgrowsTheContext) {
    // Answers of 600 characters make each exchange large enough for the history to pass its limit
    // within eight questions.
    server.On("POST", "/v1/chat/completions").Handle([](const testing::RecordedRequest&, testing::LoopbackReply& reply) {
        reply.Body = Completion(std::string(600, 'a'));
        reply.ContentType = "application/json";
    });
    // The chat request reserves max_tokens 1000 for the answer, so a context of 1900 leaves 900
    // for what is sent.
    settings->ContextTokens = 1000 + 900;  // room for the answer and about 900 tokens of history
    OpenAI_API client(settings);
    for (int i = 0; i < 8; ++i) ASSERT_TRUE(Ask(client, "S", "question " + std::to_string(i)));
    // The limit must hold for each request on its way out, so the whole series is checked and not
    // just the last one.
    for (const auto& messages : SentMessages()) {
        std::vector<ChatPromptMessage> sent;
        for (const auto& m : messages) sent.emplace_back(m["role"], m["content"]);
        EXPECT_LE(OpenAI_API::EstimateTokens(sent), 900);
        EXPECT_EQ(sent.front(), ChatPromptMessage("system", "S"));  // the prompt always stays
        EXPECT_EQ(sent.back().role, "user");
    }
    const auto last = SentMessages().back();
    EXPECT_EQ(last.back()["content"], "question 7");
    // Without trimming, the eighth request would hold 16 messages: the prompt, seven questions
    // with their answers, and the new question. Fewer shows that something was dropped.
    EXPECT_LT(last.size(), 16u);
    EXPECT_EQ(last[1]["role"], "user");  // whole exchanges go: no answer without its question
}

TEST_F(ChatServiceTest, ATranscriptionPostsTheWavAsMultipartAndDeliversTheBody) {
    server.On("POST", "/v1/audio/transcriptions").Reply(200, R"({"text":"hello there"})", "application/json");
    OpenAI_API client(settings);
    // The zero byte matters: the file has to arrive with its full length and not end at the first
    // zero.
    const std::vector<std::uint8_t> wav = {'R', 'I', 'F', 'F', 0, 1, 2, 3};
    std::optional<std::string> body;
    client.SendToOpenAI_Transcribe(wav, [&](const std::string& text) { body = text; });
    EXPECT_EQ(Run([&] { client.Update(); }, [&] { return body.has_value(); }), nullptr);
    // The callback receives the body as it came, and the caller parses it.
    EXPECT_EQ(TranscriptionResult::Parse(*body).text, "hello there");
    const auto sent = server.Requests("POST", "/v1/audio/transcriptions").at(0);
    EXPECT_EQ(sent.Header("Authorization"), "Bearer sk-test");
    EXPECT_EQ(sent.Header("OpenAI-Organization"), "org-test");
    // The boundary is chosen per request, so the check stops before its value.
    EXPECT_THAT(*sent.Header("Content-Type"), HasSubstr("multipart/form-data; boundary="));
    ASSERT_EQ(sent.Parts.size(), 2u);
    EXPECT_EQ(sent.Part("model")->Content, "whisper-1");
    EXPECT_EQ(sent.Part("file")->FileName, "file.wav");
    EXPECT_EQ(sent.Part("file")->Content, std::string(wav.begin(), wav.end()));
    // A transcription shares the client with the chat but leaves the conversation history
    // untouched.
    EXPECT_TRUE(client.ChatPromptMessages().empty());
}

TEST(SpeechVoiceTest, TheLanguageCodeAndVoiceNumberSelectLocaleVoiceAndGender) {
    const MicrosoftSpeechSettings defaults;
    struct Case {
        std::optional<std::string> code;
        std::optional<int> voice;
        std::string locale, name, gender;
    };
    // Locale, name and gender are picked separately. FR with voice 2 changes the name to the
    // French voice while the locale stays at the default nl-NL. Voice 1 gives Male even without a
    // code, where the name stays at the default. The code is matched by case: "en" selects
    // nothing.
    const Case cases[] = {
        {"EN", std::nullopt, "en-US", "en-US-JennyNeural", "Female"},
        {"EN", 1, "en-US", "en-US-GuyNeural", "Male"},
        {"NL", 2, "nl-NL", "nl-NL-FennaNeural", "Female"},
        {"FR", 2, "nl-NL", "fr-FR-HenriNeural", "Female"},
        {"FR", std::nullopt, "nl-NL", "nl-NL-ColetteNeural", "Female"},
        {std::nullopt, 1, "nl-NL", "nl-NL-ColetteNeural", "Male"},
        {"en", 0, "nl-NL", "nl-NL-ColetteNeural", "Female"},
        {"ZH", 1, "nl-NL", "zh-CN-YunxiNeural", "Male"},
        {"EN", 3, "en-US", "en-US-JennyNeural", "Female"},  // out of range: ignored
        {"XX", 1, "nl-NL", "nl-NL-ColetteNeural", "Male"},
    };
    for (const auto& c : cases) {
        const auto voice = SelectVoice(c.code, c.voice, defaults);
        SCOPED_TRACE(c.code.value_or("none") + " " + (c.voice ? std::to_string(*c.voice) : "none"));
        EXPECT_EQ(voice.locale, c.locale);
        EXPECT_EQ(voice.name, c.name);
        EXPECT_EQ(voice.gender, c.gender);
    }
    // The text ends up inside XML, so ampersands, angle brackets and quotes must be escaped or
    // they would be read as markup.
    EXPECT_EQ(SpeechDocument("Fish & <chips> \"now\"", {"en-US", "en-US-GuyNeural", "Male"}),
              "<speak version='1.0' xml:lang='en-US'><voice xml:lang='en-US' xml:gender='Male' name='en-US-GuyNeural'>"
              "Fish &amp; &lt;chips&gt; &quot;now&quot;</voice></speak>");
}

// Remembers what it was asked to play.
class RecordingPlayer final : public IAudioPlayer {
public:
    // Copies the bytes, since a span does not own them and they may be gone after the call.
    void Play(std::span<const std::uint8_t> rawAudio) override { played.emplace_back(rawAudio.begin(), rawAudio.end()); }
    bool IsPlaying() const override { return false; }
    void StopPlayback() override { ++stops; }
    // Hands out the event by reference, so a test can raise it to play the part of a sound that
    // has ended and can count who is still subscribed.
    engine::IEvent<>& OnFinishedPlaying() override { return finished; }
    std::vector<std::vector<std::uint8_t>> played;
    int stops = 0;
    engine::Event<> finished;
};

TEST_F(AIServiceTest, SpeechIsAskedForAsSsmlAndTheRawAudioHandedToThePlayer) {
    server.On("POST", "/cognitiveservices/v1").Reply(200, std::string("\x01\x02\x03\x04", 4), "audio/raw");
    auto settings = std::make_shared<MicrosoftSpeechSettings>();
    settings->Address = server.Url("/cognitiveservices/v1");
    settings->Key = "0123456789abcdef0123456789abcdef";
    RecordingPlayer player;
    LogLines log;
    {
        // Lives in an inner scope so that it is destroyed before the player. The subscriber count
        // after the scope then shows whether its destructor unsubscribed.
        SpeechTTS_API speech(settings, player);
        int finished = 0;
        auto subscription = speech.OnFinishedPlaying().Subscribe([&] { ++finished; });
        speech.Speak("Hallo & welkom", "EN", 1);
        EXPECT_EQ(Run([&] { speech.Update(); }, [&] { return !player.played.empty(); }), nullptr);
        EXPECT_EQ(player.played.at(0), (std::vector<std::uint8_t>{1, 2, 3, 4}));
        const auto sent = server.Requests("POST", "/cognitiveservices/v1").at(0);
        EXPECT_EQ(sent.Header("Ocp-Apim-Subscription-Key"), settings->Key);
        EXPECT_EQ(sent.Header("Content-Type"), "application/ssml+xml");
        EXPECT_EQ(sent.Header("X-Microsoft-OutputFormat"), "raw-16khz-16bit-mono-pcm");
        EXPECT_EQ(sent.Body, "<speak version='1.0' xml:lang='en-US'><voice xml:lang='en-US' xml:gender='Male' "
                             "name='en-US-GuyNeural'>Hallo &amp; welkom</voice></speak>");
        // The player's event has to come out of the speech client's own OnFinishedPlaying, which
        // is where the subscription above listens.
        player.finished.Invoke();
        EXPECT_EQ(finished, 1);

        // An abort while idle stops the voice and leaves the next answer alone.
        runtime.TickSeconds(0.6);
        speech.Abort();
        EXPECT_EQ(player.stops, 1);
        speech.Speak("Tot ziens", "NL", std::nullopt);
        EXPECT_EQ(Run([&] { speech.Update(); }, [&] { return player.played.size() == 2; }), nullptr);
        EXPECT_EQ(player.played.size(), 2u);
        // Ends the subscription while both the client and the counter that its callback refers to
        // are still alive.
        subscription->Dispose();
    }
    EXPECT_EQ(player.finished.Count(), 0u);  // the client let go of the player
    EXPECT_THAT(log.All(), Not(HasSubstr(settings->Key)));
}

TEST_F(AIServiceTest, ASecondSpeakWithinHalfASecondIsNotSynthesised) {
    // Two bytes make one 16-bit sample, the least audio that is a whole sample.
    server.On("POST", "/tts").Handle([](const testing::RecordedRequest& r, testing::LoopbackReply& reply) { reply.Body = "ab"; });
    auto settings = std::make_shared<MicrosoftSpeechSettings>();
    settings->Address = server.Url("/tts");
    RecordingPlayer player;
    SpeechTTS_API speech(settings, player);
    runtime.SetFrameSeconds(0.1);
    speech.Speak("one", "EN", std::nullopt);
    // Three frames of 0.1 s put the second Speak at 0.3 s, inside the half second.
    Frames(3, [&] { speech.Update(); });
    speech.Speak("two", "EN", std::nullopt);
    EXPECT_EQ(Run([&] { speech.Update(); }, [&] { return !speech.webRequest->IsRunning(); }), nullptr);
    // Extra frames give a second request, had one merely been postponed, time to reach the server
    // before the count.
    runtime.Tick(5);
    const auto sent = server.Requests("POST", "/tts");
    ASSERT_EQ(sent.size(), 1u);
    // The angle brackets tie the match to the whole spoken text between the tags.
    EXPECT_THAT(sent[0].Body, HasSubstr(">one<"));
}

}  // namespace
}  // namespace korvan::ai
