#pragma once
// What every asset downloader shares: reading a URL's parts, the video types of file names, and the
// error policy of downloads.

#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "backend/http/NoInternetConnectionException.h"
#include "backend/http/WebRequestErrorException.h"
#include "platform/engine/Log.h"
#include "platform/rx/Creation.h"
#include "platform/rx/ErrorOperators.h"

namespace korvan {

// The numbers are written into the names of downloaded video files, so they never change.
enum class VideoType {
    UNKNOWN = 0,
    ASF = 1,
    AVI = 2,
    DV = 3,
    M4V = 4,
    MOV = 5,
    MP4 = 6,
    MPG = 7,
    MPEG = 8,
    OGV = 9,
    VP8 = 10,
    WEBM = 11,
    WMV = 12,
};

struct VideoTypeExtensions {
    // ".mp4" for UNKNOWN, else "." and the lower-case name (".webm").
    static std::string ToFileExtension(VideoType type);
};

struct AssetDownloaderUtils {
    static constexpr int kAttempts = 3;

    // The text before the first "?"; a text without one unchanged.
    static std::string StripQueryFromUri(std::string_view uri);
    // The last path segment of the query-stripped uri.
    static std::string FileNameOf(std::string_view uri);
    // The extension of FileNameOf(uri), dot included, as written ("" without one).
    static std::string ExtensionOf(std::string_view uri);
    // The video type of the uri's lower-cased extension; UNKNOWN when not a video extension.
    static VideoType GetVideoType(std::string_view uri);
    // True for http and https URLs (any letter case), the only ones fetched on behalf of content.
    static bool IsWebUri(std::string_view uri);
    // True for an empty uri or one of white space only: a record that names no asset.
    static bool IsBlankUri(std::string_view uri) { return uri.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos; }

    // The error policy of downloads, applied to a source that makes one request per subscription:
    // a 404 becomes no asset at once; any other web request error subscribes again, kAttempts
    // times in all; then no internet passes on as the error, and every other failure (the last
    // web error, a file not found, an undecodable body, a cancellation) becomes no asset, logged
    // as a warning with the uri (without its query, which may carry credentials) and the reason.
    template <typename TAsset>
    static rx::Observable<std::shared_ptr<TAsset>> AddWebrequestErrorHandling(
        rx::Observable<std::shared_ptr<TAsset>> source, std::string uri) {
        using Result = rx::Observable<std::shared_ptr<TAsset>>;
        return source
            .template Catch<WebRequestErrorException>([](const WebRequestErrorException& error) {
                if (error.StatusCode() == HttpStatusCode::NotFound) return rx::Return(std::shared_ptr<TAsset>());
                return rx::Throw<std::shared_ptr<TAsset>>(error);
            })
            .template Retry<WebRequestErrorException>(kAttempts)
            .template Catch<void>([uri = StripQueryFromUri(uri)](std::exception_ptr error) -> Result {
                if (rx::detail::ErrorIs<NoInternetConnectionException>(error)) return rx::Throw<std::shared_ptr<TAsset>>(error);
                Log::Warning("The download of {} gave no asset: {}", uri, Log::Describe(error));
                return rx::Return(std::shared_ptr<TAsset>());
            });
    }
    template <typename TAsset>
    static rx::Observable<std::shared_ptr<TAsset>> HandleWebrequestErrors(rx::Observable<std::shared_ptr<TAsset>> source,
                                                                          std::string uri) {
        return AddWebrequestErrorHandling<TAsset>(std::move(source), std::move(uri));
    }
};

}  // namespace korvan
