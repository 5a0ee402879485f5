// Bodies decoded off the worker, and the progress callback of the frame poll.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "platform/web/tests/WebTestSupport.h"

namespace korvan::web {
namespace {

using ::testing::HasSubstr;

// Builds GET requests whose body is handed to a decode function, and checks on which thread, when
// and how often that function runs. Decoding happens away from both the main thread and the
// transfers, and its outcome reaches the request through the frames stepped by Run, StepUntil or
// Finish. HeldDecoder stops a decoding midway so that other requests or an abort can be observed
// meanwhile. The last tests turn to the callbacks of that same frame poll: their order, their end,
// and what they may destroy.
std::unique_ptr<WebRequest> GetDecoded(const std::string& url, DownloadHandlerDecoded::Decode decode) {
    return std::make_unique<WebRequest>(url, "GET", nullptr, std::make_unique<DownloadHandlerDecoded>(std::move(decode)));
}

TEST_F(WebTest, ASuccessfulBodyIsDecodedOffTheMainThreadAndAFailedOneNot) {
    server_.On("GET", "/ok").Reply(200, "12345");
    server_.On("GET", "/missing").Reply(404, "gone");
    const auto mainThread = std::this_thread::get_id();
    // Atomic because the decode function writes these from another thread while the test owns
    // them.
    std::atomic<int> decodes{0};
    std::atomic<bool> onMain{false};
    auto decode = [&](std::span<const uint8_t> body) {
        ++decodes;
        // Accumulates with or, so one call on the main thread is remembered whatever later calls
        // do.
        onMain = onMain || std::this_thread::get_id() == mainThread;
        return std::shared_ptr<void>(std::make_shared<size_t>(body.size()));
    };

    auto ok = GetDecoded(server_.Url("/ok"), decode);
    Run(*ok);
    ASSERT_EQ(ok->Result(), WebRequestResult::Success);
    // The cast holds because GetDecoded installed exactly this handler type.
    auto* handler = static_cast<DownloadHandlerDecoded*>(ok->GetDownloadHandler());
    ASSERT_TRUE(handler->Decoded<size_t>());
    // The decoder returns the body's size, and "12345" has five bytes.
    EXPECT_EQ(*handler->Decoded<size_t>(), 5u);
    EXPECT_EQ(ok->Text(), "12345") << "the body stays readable";

    auto missing = GetDecoded(server_.Url("/missing"), decode);
    Run(*missing);
    EXPECT_EQ(missing->Result(), WebRequestResult::ProtocolError);
    EXPECT_FALSE(static_cast<DownloadHandlerDecoded*>(missing->GetDownloadHandler())->Decoded<size_t>());
    EXPECT_EQ(decodes, 1) << "only a success is decoded";
    EXPECT_FALSE(onMain);
}

// A decoder that holds its body until released (or until a bound, so that a broken build fails
// rather than hangs), and tells when it has begun.
class HeldDecoder {
public:
    // The returned function keeps a pointer to this object, so the object must outlive the
    // decoding. The tests declare it before the request, which is therefore destroyed first.
    DownloadHandlerDecoded::Decode Decode() {
        return [this](std::span<const uint8_t> body) {
            std::unique_lock lock(mutex_);
            begun_ = true;
            changed_.notify_all();
            // Waiting gives up the mutex, which lets Begun, Ended and Release take it meanwhile.
            // The predicate also covers a Release that came before the wait, and after ten seconds
            // the decoder goes on unreleased.
            changed_.wait_for(lock, 10s, [&] { return released_; });
            ended_ = true;
            return std::shared_ptr<void>(std::make_shared<size_t>(body.size()));
        };
    }
    bool Begun() {
        std::lock_guard lock(mutex_);
        return begun_;
    }
    bool Ended() {
        std::lock_guard lock(mutex_);
        return ended_;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool begun_ = false, released_ = false, ended_ = false;
};

TEST_F(WebTest, ABodyBeingDecodedHoldsUpNoOtherTransfer) {
    server_.On("GET", "/image").Reply(200, "pixels");
    server_.On("GET", "/text").Reply(200, "words");
    HeldDecoder held;
    auto image = GetDecoded(server_.Url("/image"), held.Decode());
    image->SendWebRequest();
    StepUntil([&] { return held.Begun(); });
    ASSERT_TRUE(held.Begun());

    auto text = WebRequest::Get(server_.Url("/text"));
    text->SendWebRequest();
    StepUntil([&] { return text->IsDone(); });
    // Both states are read before Release. Read afterwards, the image might be done as well, and
    // nothing would show that the text had overtaken it.
    const bool textDone = text->IsDone();
    const bool imageDone = image->IsDone();
    held.Release();
    EXPECT_TRUE(textDone) << "the other request waited for the decoding";
    EXPECT_FALSE(imageDone);
    EXPECT_EQ(text->Text(), "words");

    Finish(*image);
    EXPECT_EQ(image->Result(), WebRequestResult::Success);
    auto decoded = static_cast<DownloadHandlerDecoded*>(image->GetDownloadHandler())->Decoded<size_t>();
    ASSERT_TRUE(decoded);
    // One for each byte of "pixels".
    EXPECT_EQ(*decoded, 6u);
}

TEST_F(WebTest, AnAbortWhileTheBodyIsDecodedEndsTheRequestAtOnceAndDropsTheDecoding) {
    server_.On("GET", "/image").Reply(200, "pixels");
    HeldDecoder held;
    auto request = GetDecoded(server_.Url("/image"), held.Decode());
    int completions = 0;
    request->SendWebRequest().OnCompleted([&](WebRequest&) { ++completions; });
    StepUntil([&] { return held.Begun(); });
    ASSERT_TRUE(held.Begun());

    request->Abort();
    // Must be read before Release. If Abort had waited for the decoder, it would have returned
    // only after the ten-second bound, with this flag already set.
    const bool waitedForDecoding = held.Ended();
    held.Release();
    EXPECT_FALSE(waitedForDecoding);
    EXPECT_TRUE(request->IsDone());
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
    EXPECT_EQ(request->Error(), "Request aborted");

    // Gives the released decoder time to finish and several frames in which its result could be
    // delivered, so the checks below would notice a second completion or a changed result.
    for (int i = 0; i < 5; ++i) {
        frames_.Step();
        std::this_thread::sleep_for(2ms);
    }
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError) << "the late decoding changed the outcome";
    EXPECT_FALSE(static_cast<DownloadHandlerDecoded*>(request->GetDownloadHandler())->Decoded<size_t>());
}

TEST_F(WebTest, ADecoderThatThrowsFailsTheRequestAsDataProcessing) {
    server_.On("GET", "/bad").Reply(200, "not an image");
    // The return type is spelled out because a body that only throws would otherwise be deduced as
    // void and not fit the decode signature.
    auto request = GetDecoded(server_.Url("/bad"), [](std::span<const uint8_t>) -> std::shared_ptr<void> {
        throw std::runtime_error("truncated header");
    });
    Run(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::DataProcessingError);
    EXPECT_THAT(request->Error(), HasSubstr("truncated header"));
}

TEST_F(WebTest, ProgressIsToldEachFrameUntilAndIncludingTheEndBeforeCompletion) {
    server_.On("GET", "/a").Reply(200, std::string(4096, 'a'));
    auto request = WebRequest::Get(server_.Url("/a"));
    std::vector<std::string> heard;
    auto& operation = request->SendWebRequest();
    // Callbacks added after sending miss nothing, because they run from the frame poll and no
    // frame has been stepped yet.
    operation.OnProgress([&](float value) { heard.push_back(value == 1.0f ? "1" : "part"); });
    operation.OnCompleted([&](WebRequest&) { heard.push_back("done"); });
    Finish(*request);
    // Stops the test here when too little was heard, since size() - 2 would wrap around for a
    // single entry.
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[heard.size() - 2], "1");
    EXPECT_EQ(heard.back(), "done");
    const size_t told = heard.size();
    frames_.Step();
    frames_.Step();
    EXPECT_EQ(heard.size(), told) << "nothing once done";
}

TEST_F(WebTest, ACompletionCallbackMayEndTheOtherRequestsOfItsPoll) {
    server_.On("GET", "/x").Reply(200, "x");
    std::vector<std::unique_ptr<WebRequest>> requests;
    for (int i = 0; i < 3; ++i) requests.push_back(WebRequest::Get(server_.Url("/x")));
    int completions = 0;
    for (auto& request : requests) {
        // No callback can run inside this loop, as no frame is stepped in it; otherwise clearing
        // the vector would break the iteration.
        request->SendWebRequest().OnCompleted([&](WebRequest&) {
            // Counted before the clear, which destroys the request that owns this callback.
            ++completions;
            requests.clear();  // this request and the others, done or not
        });
    }
    StepUntil([&] { return requests.empty(); });
    EXPECT_TRUE(requests.empty());
    // Three requests were sent, but the first to complete destroys all of them, so the other two
    // must stay silent even if they finished in the same poll.
    EXPECT_EQ(completions, 1);
    frames_.Step();
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace korvan::web
