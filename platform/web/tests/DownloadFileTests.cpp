// Downloads written to a file: the finished file, and no partial file after failure or abort.

#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <gmock/gmock.h>

#include "platform/web/tests/WebTestSupport.h"

namespace korvan::web {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Sends GET requests whose body goes straight to a path, then looks at both the request and the
// file system. Success must leave the exact bytes, even when there are none; an HTTP error, a
// drop, a time-out or an abort must leave no file. The last tests separate a failed write from a
// failed creation by their error texts. This helper reads in binary mode, so bytes are compared
// unchanged.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    return content.str();
}

// Takes each character as unsigned char, because tolower is undefined for negative values other
// than EOF.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::unique_ptr<WebRequest> GetInto(const std::string& url, const fs::path& path) {
    return std::make_unique<WebRequest>(url, "GET", nullptr, std::make_unique<DownloadHandlerFile>(path.string()));
}

TEST_F(WebTest, ADownloadIsWrittenToItsFile) {
    std::string asset(200 * 1024, 'a');
    // A zero byte in the middle shows up code that would treat the body as a C string and stop at
    // 100 bytes.
    asset[100] = '\0';
    server_.On("GET", "/asset.glb").Reply(200, asset, "model/gltf-binary");
    server_.On("GET", "/empty").Reply(200, "");
    auto path = TempDir() / "asset.glb";
    {
        std::ofstream(path) << "an older, longer file that must not survive";
    }

    auto request = GetInto(server_.Url("/asset.glb"), path);
    Run(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::Success) << request->Error();
    // Compared as a truth value, so a mismatch does not print two bodies of 204800 bytes.
    EXPECT_TRUE(ReadFile(path) == asset);
    EXPECT_TRUE(request->Data().empty());  // the body went to the file
    EXPECT_EQ(request->Text(), "");

    auto empty = GetInto(server_.Url("/empty"), TempDir() / "empty.bin");
    Run(*empty);
    EXPECT_EQ(empty->Result(), WebRequestResult::Success);
    // No body bytes arrive here, so the file can't depend on a first write to come into being.
    EXPECT_TRUE(fs::exists(TempDir() / "empty.bin"));
    EXPECT_EQ(fs::file_size(TempDir() / "empty.bin"), 0u);
}

TEST_F(WebTest, AFailedDownloadLeavesNoFile) {
    server_.On("GET", "/missing").Reply(404, "not here");
    server_.On("GET", "/cut").Reply(200, std::string(50000, 'x')).DropAfter(20000);
    // Ten pieces of 10 bytes, 1.5 seconds apart, can't be complete within the one-second time-out
    // of this case.
    server_.On("GET", "/late").Reply(200, std::string(100, 'x')).SlowBody(10, 1500ms);
    struct Case {
        const char* path;
        WebRequestResult result;
        int timeout;
    };
    for (Case c : {Case{"/missing", WebRequestResult::ProtocolError, 0},
                   Case{"/cut", WebRequestResult::ConnectionError, 0},
                   Case{"/late", WebRequestResult::ConnectionError, 1}}) {
        SCOPED_TRACE(c.path);
        // All three cases share this path, so a file left by one would also be seen by the next.
        auto path = TempDir() / "partial.bin";
        auto request = GetInto(server_.Url(c.path), path);
        request->SetTimeout(c.timeout);
        Run(*request);
        EXPECT_EQ(request->Result(), c.result);
        EXPECT_FALSE(fs::exists(path));
    }
}

TEST_F(WebTest, AnAbortedDownloadIsRemovedBeforeAbortReturns) {
    std::string body(10000, 'x');
    // Ten pieces 300 ms apart take about three seconds, which leaves time to abort in the middle.
    server_.On("GET", "/big").Reply(200, body).SlowBody(1000, 300ms);
    auto path = TempDir() / "big.bin";
    auto request = GetInto(server_.Url("/big"), path);
    request->SendWebRequest();
    // Waits for content as well as existence, so the abort meets a file that has already been
    // written to.
    StepUntil([&] { return fs::exists(path) && fs::file_size(path) > 0; });
    ASSERT_TRUE(fs::exists(path)) << "the first chunk never arrived";

    request->Abort();
    // No frame is stepped after Abort, so the removal must have happened within the call.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_EQ(request->Result(), WebRequestResult::ConnectionError);
}

TEST_F(WebTest, AFullDiskIsReportedAsUnableToWrite) {
    struct stat device {};
    // The test needs the Linux device that can be opened but answers every write with "no space
    // left"; elsewhere it is skipped.
    if (::stat("/dev/full", &device) != 0 || !S_ISCHR(device.st_mode)) GTEST_SKIP() << "no /dev/full";
    server_.On("GET", "/asset").Reply(200, std::string(64 * 1024, 'x'));

    auto request = GetInto(server_.Url("/asset"), "/dev/full");
    Run(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::DataProcessingError);
    EXPECT_EQ(request->Error(), "Unable to write data: No space left on device");
    EXPECT_EQ(request->ResponseCode(), 200);
    struct stat after {};
    // Removing a partial file after a failure must not extend to a device node, which a privileged
    // run could really delete.
    EXPECT_EQ(::stat("/dev/full", &after), 0) << "the device was removed as a partial file";
    EXPECT_TRUE(S_ISCHR(after.st_mode));
}

TEST_F(WebTest, AFileThatCannotBeCreatedIsNotMistakenForAFullDisk) {
    server_.On("GET", "/asset").Reply(200, "x");
    auto request = GetInto(server_.Url("/asset"), TempDir() / "no-such-folder" / "asset.bin");
    // The parent folder does not exist, so the failure comes from opening the file and not from
    // writing to it.
    Run(*request);
    EXPECT_EQ(request->Result(), WebRequestResult::DataProcessingError);
    EXPECT_THAT(request->Error(), HasSubstr("Unable to create file"));
    // Lower-cased first, so "Write" is caught as well; the text must share no such word with the
    // full-disk error.
    EXPECT_THAT(Lower(request->Error()), ::testing::Not(HasSubstr("write")));
}

}  // namespace
}  // namespace korvan::web
