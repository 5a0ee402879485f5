// The downloaders of each kind against a loopback asset server: URL parts, file names, the error
// policy, file and texture results, and redirection to a space's downloaded copy.

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "spots/assets/AssetDownloaderUtils.h"
#include "spots/assets/AssetDownloaders.h"
#include "spots/assets/LocalAssetsDownloaders.h"
#include "spots/assets/tests/AssetTestSupport.h"

namespace korvan {
namespace {

using namespace std::chrono_literals;
using engine::Files;
using testing::AssetTest;
using ::testing::HasSubstr;

// Checks how URLs are taken apart and mapped to files, then runs the bytes, file and texture
// downloaders on scripted server replies. A fixture test queues replies for a path, subscribes
// through Await or Watch, and lets the runtime step frames until the stream ends. The recorded
// outcome separates a null asset from an error, and the server's request counts show retries and
// fetches that did not happen. The last test puts the downloaders behind a path provider, where
// the current space decides between a file on disk and the web.
TEST(AssetDownloaderUtilsTest, UrlPartsIgnoreTheQueryAndVideoTypesFollowTheExtension) {
    struct Case {
        const char* uri;
        const char* stripped;
        const char* extension;
        VideoType video;
    };
    for (const Case& c : {
             // The query ends in ".mp4", but it is cut off before the extension is read, so the
             // result is ".glb" and UNKNOWN. In the rows below, ".MP4" keeps its case as an
             // extension yet still matches MP4, and a dot in the host or in a folder name does not
             // count as an extension.
             Case{"https://h/a/chair.glb?sig=a.mp4", "https://h/a/chair.glb", ".glb", VideoType::UNKNOWN},
             Case{"https://h/v/clip.MP4?x=y", "https://h/v/clip.MP4", ".MP4", VideoType::MP4},
             Case{"https://h/v/film.webm", "https://h/v/film.webm", ".webm", VideoType::WEBM},
             Case{"https://h.example/v/noext", "https://h.example/v/noext", "", VideoType::UNKNOWN},
             Case{"https://h/dir.d/", "https://h/dir.d/", "", VideoType::UNKNOWN},
             Case{"no-query", "no-query", "", VideoType::UNKNOWN},
         }) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(AssetDownloaderUtils::StripQueryFromUri(c.uri), c.stripped);
        EXPECT_EQ(AssetDownloaderUtils::ExtensionOf(c.uri), c.extension);
        EXPECT_EQ(AssetDownloaderUtils::GetVideoType(c.uri), c.video);
    }
    // The mapping is not symmetric: ".glb" gives UNKNOWN, but UNKNOWN gives ".mp4", so a type that
    // was not recognised still has a usable file extension.
    EXPECT_EQ(VideoTypeExtensions::ToFileExtension(VideoType::UNKNOWN), ".mp4");
    EXPECT_EQ(VideoTypeExtensions::ToFileExtension(VideoType::M4V), ".m4v");
    // Pins the numeric value, so reordering the enumerators in a way that moves WMV fails here.
    EXPECT_EQ(static_cast<int>(VideoType::WMV), 12);

    for (const char* web : {"http://h/x", "HTTPS://h/x"}) EXPECT_TRUE(AssetDownloaderUtils::IsWebUri(web)) << web;
    for (const char* other : {"file:///etc/passwd", "/etc/passwd", "ftp://h/x", "httpx://h", "", "data:,x"})
        EXPECT_FALSE(AssetDownloaderUtils::IsWebUri(other)) << other;
}

TEST(FileDownloaderTest, EveryUrlHasItsOwnFileKeepingItsExtension) {
    testing::TestRuntime runtime;
    // The whole URL decides the name: a and b share file name and query but differ in host and
    // folder, while a and c differ only in the query. Asking again for the first URL must give the
    // same path.
    const auto a = FileDownloader::TargetPath("https://one.example/models/chair.glb?v=1");
    const auto b = FileDownloader::TargetPath("https://two.example/other/chair.glb?v=1");
    const auto c = FileDownloader::TargetPath("https://one.example/models/chair.glb?v=2");
    EXPECT_NE(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a, FileDownloader::TargetPath("https://one.example/models/chair.glb?v=1"));
    EXPECT_THAT(a, ::testing::EndsWith(".glb"));
    EXPECT_EQ(std::filesystem::path(a).parent_path().string(), FileDownloader::TempDir());
    // An extension that is not plain letters and digits stays out of the name.
    const auto odd = std::filesystem::path(FileDownloader::TargetPath("https://h/x.a%2F..%2Fb"));
    EXPECT_EQ(odd.extension(), "");
    // The encoded slashes and dots in the URL must not move the file to another folder.
    EXPECT_EQ(odd.parent_path().string(), FileDownloader::TempDir());
}

class DownloadersTest : public AssetTest {};

// A 404 is final after one request, while 5xx replies are tried up to three times. A download that
// fails for good still completes, with a single null value instead of an error.
TEST_F(DownloadersTest, TheErrorPolicyRetriesServerErrorsAndTurnsFailuresIntoNoAsset) {
    server_.On("GET", "/missing").Reply(404, "gone");
    server_.On("GET", "/broken").Reply(500, "down");
    // The 503 is served twice and the 200 after it, so /flaky succeeds on its third and last try.
    server_.On("GET", "/flaky").Reply(503).Times(2);
    server_.On("GET", "/flaky").Reply(200, "ok");
    BytesDownloader downloader;
    struct Case {
        const char* path;
        const char* body;  // none: no asset
        // Counts the first try too: 3 means two retries.
        size_t requests;
    };
    for (const Case& c : {Case{"/missing", nullptr, 1}, Case{"/broken", nullptr, 3}, Case{"/flaky", "ok", 3}}) {
        SCOPED_TRACE(c.path);
        auto outcome = Await(downloader.DownloadAsset(server_.Url(c.path), {}));
        ASSERT_TRUE(outcome.completed);
        // Value() reads element 0, so this has to hold before it is called below.
        ASSERT_EQ(outcome.values.size(), 1u);
        if (c.body)
            EXPECT_EQ(std::string(outcome.Value()->begin(), outcome.Value()->end()), c.body);
        else
            EXPECT_EQ(outcome.Value(), nullptr);
        EXPECT_EQ(Gets(c.path), c.requests);
    }

    // No HTTP status exists when the connection is refused, yet the result is the same as for a
    // 404: completed, with null.
    auto refused = Await(downloader.DownloadAsset(testing::LoopbackServer::RefusedUrl("/x"), {}));
    EXPECT_TRUE(refused.completed);
    EXPECT_EQ(refused.Value(), nullptr);
}

// The loopback server still answers, so one request is counted. Its 500 would normally be tried
// three times, but with the network reported as unreachable the stream stops after the first and
// ends with an error, not with null.
TEST_F(DownloadersTest, WithoutNetworkTheDownloadFailsAtOnceWithNoInternet) {
    server_.On("GET", "/broken").Reply(500);
    engine::Application::SetInternetReachability(engine::NetworkReachability::NotReachable);
    BytesDownloader downloader;
    auto outcome = Await(downloader.DownloadAsset(server_.Url("/broken"), {}));
    ASSERT_TRUE(outcome.error);
    EXPECT_TRUE(rx::detail::ErrorIs<NoInternetConnectionException>(outcome.error));
    EXPECT_EQ(Gets("/broken"), 1u);
}

// Both URLs end in "model.glb", so a target path built from the file name alone would let the
// second download overwrite the first.
TEST_F(DownloadersTest, AFileDownloadIsMovedIntoPlaceOnlyWhenComplete) {
    const std::string body(300 * 1024, 'g');
    server_.On("GET", "/a/model.glb").Reply(200, body);
    server_.On("GET", "/b/model.glb").Reply(200, "other");
    FileDownloader downloader;
    std::vector<float> progress;
    auto first = Await(downloader.DownloadAsset(server_.Url("/a/model.glb") + "?token=1",
                                                [&](float value) { progress.push_back(value); }));
    ASSERT_TRUE(first.completed);
    ASSERT_TRUE(first.Value());
    EXPECT_EQ(first.Value()->Path, FileDownloader::TargetPath(server_.Url("/a/model.glb") + "?token=1"));
    EXPECT_EQ(Files::ReadAllText(first.Value()->Path), body);
    // Guards the next line, since back() on an empty vector is undefined.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0f);

    auto second = Await(downloader.DownloadAsset(server_.Url("/b/model.glb"), {}));
    ASSERT_TRUE(second.Value());
    EXPECT_NE(second.Value()->Path, first.Value()->Path);
    EXPECT_EQ(Files::ReadAllText(first.Value()->Path), body);  // the first file is untouched
    EXPECT_EQ(Files::GetFiles(FileDownloader::TempDir()).size(), 2u);  // no partial files left

    // The folder itself goes, not just the files in it.
    FileDownloader::ClearCache();
    EXPECT_FALSE(Files::DirectoryExists(FileDownloader::TempDir()));
}

TEST_F(DownloadersTest, LeavingAFileDownloadAbortsItAndLeavesNoFile) {
    // 64 KiB in steps of 1024 bytes, 50 ms apart, takes about 3.2 seconds, so the download is
    // still running when it is left below.
    server_.On("GET", "/slow.bin").Reply(200, std::string(64 * 1024, 's')).SlowBody(1024, 50ms);
    server_.On("GET", "/missing.bin").Reply(404);
    FileDownloader downloader;
    auto outcome = Watch(downloader.DownloadAsset(server_.Url("/slow.bin"), {}));
    // Waits for the server to see the request; otherwise the disposal could come before there was
    // a transfer to abort.
    ASSERT_TRUE(runtime_.RunUntil([&] { return Gets("/slow.bin") == 1; }));
    runtime_.Tick(3);
    // Watch appends each subscription, so the last one belongs to the slow download. TearDown
    // disposes it again, so a second Dispose must be harmless.
    subscriptions_.back()->Dispose();
    // No frame is stepped in between: the partial file must be gone by the time Dispose returns.
    EXPECT_TRUE(Files::GetFiles(FileDownloader::TempDir()).empty());
    runtime_.Tick(3);
    // A disposed subscriber hears nothing more, neither completion nor error.
    EXPECT_FALSE(outcome->Ended());

    auto missing = Await(downloader.DownloadAsset(server_.Url("/missing.bin"), {}));
    EXPECT_EQ(missing.Value(), nullptr);
    EXPECT_TRUE(Files::GetFiles(FileDownloader::TempDir()).empty());
}

TEST_F(DownloadersTest, TexturesAreDecodedAndABodyThatIsNoImageGivesNone) {
    server_.On("GET", "/pic.png").Reply(200, Png(4, 2), "image/png");
    server_.On("GET", "/text.png").Reply(200, "not an image");
    server_.On("GET", "/missing.png").Reply(404);
    for (bool readable : {false, true}) {
        Texture2DDownloader downloader(readable);
        auto outcome = Await(downloader.DownloadAsset(server_.Url("/pic.png"), {}));
        ASSERT_TRUE(outcome.Value());
        EXPECT_EQ(outcome.Value()->Width(), 4);
        EXPECT_EQ(outcome.Value()->Height(), 2);
        EXPECT_EQ(outcome.Value()->IsReadable(), readable);
    }
    Texture2DDownloader downloader;
    EXPECT_EQ(Await(downloader.DownloadAsset(server_.Url("/text.png"), {})).Value(), nullptr);
    EXPECT_EQ(Gets("/text.png"), 1u);  // decoding failures are not retried
    EXPECT_EQ(Await(downloader.DownloadAsset(server_.Url("/missing.png"), {})).Value(), nullptr);
    EXPECT_EQ(Gets("/missing.png"), 1u);

    // The inner downloader is created with true because the ReadableTexture2D wrapper rejects
    // textures that are not readable, as the end of this test shows.
    ReadableTexture2DDownloader readable(std::make_shared<Texture2DDownloader>(true));
    auto picture = Await(readable.DownloadAsset(server_.Url("/pic.png"), {}));
    ASSERT_TRUE(picture.Value());
    EXPECT_TRUE(picture.Value()->Texture()->IsReadable());
    auto unreadable = std::make_shared<render::Texture2D>(2, 2);
    // The second argument gives up the readable pixels, which the constructor below must notice.
    unreadable->Apply(false, true);
    EXPECT_THAT([&] { ReadableTexture2D{unreadable}; },
                ::testing::ThrowsMessage<std::logic_error>(::testing::StrEq("texture must be readable!")));
}

// Maps a URL to folder/space/file name without looking whether the file exists, so that check is
// left to the caller.
class CopiesOfSpace final : public ILocalAssetPathProvider {
public:
    explicit CopiesOfSpace(std::string folder) : folder_(std::move(folder)) {}
    std::string GetLocalAssetPath(const Guid& space, const std::string& uri) override {
        return folder_ + "/" + space.ToString() + "/" + AssetDownloaderUtils::FileNameOf(uri);
    }

private:
    std::string folder_;
};

TEST_F(DownloadersTest, ADownloadedSpaceReadsItsCopiesAndOnlyWebUrlsAreFetched) {
    server_.On("GET", "/kept.txt").Reply(200, "online");
    server_.On("GET", "/absent.txt").Reply(200, "online too");
    auto folder = runtime_.PersistentDataPath() + "/copies";
    LocalAssetsDownloaders local(std::make_shared<FileDownloader>(), std::make_shared<BytesDownloader>(),
                                 std::make_shared<Texture2DDownloader>(),
                                 std::make_shared<ReadableTexture2DDownloader>(std::make_shared<Texture2DDownloader>(true)),
                                 std::make_shared<CopiesOfSpace>(folder), std::make_shared<VideoTypeFromFileNameProvider>());
    // Selects the bytes interface, as the object serves several asset types.
    IAssetDownloader<ByteArray>& bytes = local;
    auto text = [](const testing::Outcome<ByteArray>& outcome) {
        return outcome.Value() ? std::string(outcome.Value()->begin(), outcome.Value()->end()) : std::string("<none>");
    };

    const auto space = Guid::NewGuid();
    // Written before the first download, to show that an existing copy is ignored while no space
    // is set.
    Files::WriteAllTextAtomically(folder + "/" + space.ToString() + "/kept.txt", "from the copy");
    EXPECT_EQ(text(Await(bytes.DownloadAsset(server_.Url("/kept.txt"), {}))), "online");  // no space set
    local.SetSpaceUuid(space);
    EXPECT_EQ(local.GetLocalAssetPath(server_.Url("/kept.txt")), folder + "/" + space.ToString() + "/kept.txt");
    // The query changes the URL but not the file name, so the same copy is found.
    EXPECT_EQ(text(Await(bytes.DownloadAsset(server_.Url("/kept.txt") + "?v=2", {}))), "from the copy");
    EXPECT_EQ(text(Await(bytes.DownloadAsset(server_.Url("/absent.txt"), {}))), "online too");
    // Only the download made before the space was set reached the server.
    EXPECT_EQ(Gets("/kept.txt"), 1u);

    // The empty Guid switches the redirection off again.
    local.SetSpaceUuid(Guid::Empty());
    const std::string secret = folder + "/" + space.ToString() + "/kept.txt";
    // The first two name a file that does exist, so null means the URI was refused and not that
    // the file was missing.
    for (const std::string& uri : {"file://" + secret, secret, std::string("ftp://127.0.0.1/kept.txt")}) {
        SCOPED_TRACE(uri);
        auto outcome = Await(bytes.DownloadAsset(uri, {}));
        EXPECT_TRUE(outcome.completed);
        EXPECT_EQ(outcome.Value(), nullptr);
    }
    EXPECT_EQ(local.GetVideoTypeFromFileName("clip.ogv"), VideoType::OGV);
}

}  // namespace
}  // namespace korvan
