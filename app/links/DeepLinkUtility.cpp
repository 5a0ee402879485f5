/*
 * Recognises links by scheme or host, builds share links by extending a query, resolves short
 * links over the network and reads routing options out of a query. The only shared state is the
 * list of short-link hosts, which IsDynamicLink consults. Resolving only yields the final address;
 * the caller decides whether to pass it to TriggerDeepLink. The behaviour readers fall back to
 * Unassigned when a link says nothing they know.
 */
#include "app/links/DeepLinkUtility.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include "backend/http/NoInternetConnectionException.h"
#include "backend/http/WebRequestErrorException.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/native/Native.h"
#include "platform/rx/Creation.h"
#include "platform/rx/FrameScheduler.h"
#include "platform/web/Url.h"
#include "platform/web/UrlEscape.h"
#include "platform/web/WebRequest.h"

namespace korvan::app {
namespace {

// One list for the whole process, created at first use. DynamicLinkHosts hands out a reference to
// it, so a later SetDynamicLinkHosts changes what a holder of that reference sees.
std::vector<std::string>& Hosts() {
    static std::vector<std::string> hosts{std::string(DeepLinkUtility::DEFAULT_DYNAMIC_LINK_HOST),
                                          std::string(DeepLinkUtility::DEFAULT_SHORT_LINK_HOST)};
    return hosts;
}

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The name and value are added as given, so callers escape them first. A url that already has a
// "?" gets "&" as the joint, otherwise "?".
std::string AppendQuery(const std::string& url, std::string_view nameAndValue) {
    return url + (url.find('?') != std::string::npos ? "&" : "?") + std::string(nameAndValue);
}

}  // namespace

const std::vector<std::string>& DeepLinkUtility::DynamicLinkHosts() { return Hosts(); }

void DeepLinkUtility::SetDynamicLinkHosts(std::vector<std::string> hosts) {
    // IsDynamicLink compares hosts by plain equality, so a host kept with capitals would not match
    // a lower-case one.
    for (auto& host : hosts) host = Lower(host);
    Hosts() = std::move(hosts);
}

void DeepLinkUtility::TriggerDeepLink(std::string uri) { native::Native::Links().Activate(std::move(uri)); }

bool DeepLinkUtility::IsDeepLink(std::string_view uri) {
    // Prefixes are compared in exact letter case.
    if (uri.starts_with(SCHEME)) return true;
    return std::any_of(OLD_SCHEMES.begin(), OLD_SCHEMES.end(), [&](std::string_view s) { return uri.starts_with(s); });
}

bool DeepLinkUtility::IsDynamicLink(std::string_view uri) {
    if (uri.empty()) return false;
    // The host itself, not any address that mentions it: otherwise a link of any site could name
    // the host in its path or query and have the app fetch it and follow its redirects.
    const std::string scheme = web::UrlScheme(uri);
    if (scheme != "http" && scheme != "https") return false;
    const auto host = web::UrlHost(uri);
    if (!host) return false;
    const auto& hosts = Hosts();
    return std::find(hosts.begin(), hosts.end(), *host) != hosts.end();
}

std::string DeepLinkUtility::CreateDeepLink(std::string_view queryParams) {
    while (!queryParams.empty() && queryParams.front() == '/') queryParams.remove_prefix(1);
    // "/?a=1" and "a=1" both end as the scheme followed by "?a=1"; an empty input leaves the
    // scheme and a bare "?".
    std::string link(SCHEME);
    if (!queryParams.starts_with('?')) link += '?';
    link += queryParams;
    return link;
}

std::string DeepLinkUtility::CreateJoinNetworkGroupShareLink(const SpaceCardResponse& spaceCard,
                                                              std::string_view groupName) {
    return AppendQuery(spaceCard.ShareUrl, "meetup=" + web::EscapeQueryValue(groupName));
}

std::string DeepLinkUtility::CreateSpaceNotebookShareLink(const SpaceCardResponse& spaceCard,
                                                          const SpaceNotebookResponse& notebook) {
    return AppendQuery(spaceCard.ShareUrl, "notes=" + web::EscapeQueryValue(notebook.Code));
}

bool DeepLinkUtility::TryGetUuidFromLink(std::string_view uri, Guid& uuid) {
    // Cleared up front, so each return of false leaves the caller with the empty uuid.
    uuid = Guid::Empty();
    if (uri.find(CUSTOM_DATA_KEY) == std::string_view::npos) return false;
    std::vector<std::string_view> pieces;
    size_t start = 0;
    // Runs one step past the last character, so the end of the link closes the final piece like a
    // separator. The size test has to come first, as uri[i] is out of range there.
    // "?custom_data=X&type=Y" gives an empty piece, "custom_data", X, "type" and Y.
    for (size_t i = 0; i <= uri.size(); ++i) {
        if (i == uri.size() || uri[i] == '?' || uri[i] == '&' || uri[i] == '=' || uri[i] == '#') {
            pieces.push_back(uri.substr(start, i - start));
            start = i + 1;
        }
    }
    // A whole piece must equal the key: the search above also accepts a longer name that merely
    // contains it. A key that ends the link has no following piece and fails too.
    const auto key = std::find(pieces.begin(), pieces.end(), CUSTOM_DATA_KEY);
    if (key == pieces.end() || key + 1 == pieces.end()) return false;
    const auto parsed = Guid::TryParse(*(key + 1));
    if (!parsed) {
#ifndef NDEBUG
        Log::Error("No uuid after {} in the link {}", CUSTOM_DATA_KEY, uri);
#endif
        return false;
    }
    uuid = *parsed;
    return true;
}

// Nothing is fetched until someone subscribes, and each subscription makes a request of its own.
// The subscription's disposable and the completion share one slot that holds the request; an
// emptied slot means the subscriber has gone, and the completion then reports nothing.
rx::Observable<std::string> DeepLinkUtility::GetLinkFromDynamicLink(std::string dynamicLinkUri) {
    return rx::Observable<std::string>::Create(
        [uri = std::move(dynamicLinkUri)](const rx::ObserverPtr<std::string>& observer) -> DisposablePtr {
            if (!native::IsWebUrl(uri)) {
                observer->OnError(std::make_exception_ptr(std::invalid_argument("Not a web address: " + uri)));
                return nullptr;
            }
            // The request lives until it ends or the subscription goes; it is released in the frame
            // after it ended, never inside its own completion.
            auto slot = std::make_shared<std::shared_ptr<web::WebRequest>>(web::WebRequest::Get(uri));
            auto& request = **slot;
            request.SetRequestHeader("user-agent", "unknown");
            // Weak, because the request keeps this callback: a strong reference would close a ring
            // from slot to request to callback and back, and keep the request alive.
            std::weak_ptr<std::shared_ptr<web::WebRequest>> weak = slot;
            request.SendWebRequest().OnCompleted([weak, observer](web::WebRequest&) {
                auto held = weak.lock();
                if (!held || !*held) return;
                // A second hold on the request: a subscriber may dispose inside OnNext, which
                // empties the slot while the result is still being read. The posted task carries
                // this hold on, so the request outlives its own callback.
                std::shared_ptr<const web::WebRequest> done = *held;
                rx::MainThread().Post([held, done] { held->reset(); });
                if (done->Result() == web::WebRequestResult::Success && done->Error().empty()) {
                    // An exception from the subscriber's OnNext is turned into OnError.
                    // OnCompleted stays outside the try, so a throw from there is not followed by
                    // a second ending.
                    try {
                        observer->OnNext(done->FinalUrl());
                    } catch (...) {
                        observer->OnError(std::current_exception());
                        return;
                    }
                    observer->OnCompleted();
                    return;
                }
                // Reachability is asked at the moment of failure, so a network lost during the
                // fetch also counts as no connection.
                if (engine::Application::InternetReachability() == engine::NetworkReachability::NotReachable)
                    observer->OnError(std::make_exception_ptr(NoInternetConnectionException()));
                else
                    observer->OnError(std::make_exception_ptr(WebRequestErrorException(done)));
            });
            // Emptying the slot gives up its hold on the request and silences a completion that
            // comes later.
            return Disposable::Create([slot] { slot->reset(); });
        });
}

DeepLinkNavigationBehaviour DeepLinkUtility::GetDeepLinkNavigationBehaviour(const native::LinkActivation& link) {
    const auto query = link.QueryString();
    const auto found = query.find(std::string(NAVIGATION_BEHAVIOUR_QUERY_NAME));
    if (found == query.end()) return DeepLinkNavigationBehaviour::Unassigned;
    // The text must equal the number as std::to_string writes it: "2" is DontReset, while "02" or
    // "7" falls through to Unassigned.
    for (auto value : {DeepLinkNavigationBehaviour::Unassigned, DeepLinkNavigationBehaviour::ResetToHome,
                       DeepLinkNavigationBehaviour::DontReset})
        if (found->second == std::to_string(static_cast<int32_t>(value))) return value;
    return DeepLinkNavigationBehaviour::Unassigned;
}

// Writes the enum's number, the form GetDeepLinkNavigationBehaviour compares with: DontReset adds
// "navbehaviour=2".
std::string DeepLinkUtility::AppendDeepLinkNavigationBehaviour(std::string url, DeepLinkNavigationBehaviour behaviour) {
    return AppendQuery(url, std::string(NAVIGATION_BEHAVIOUR_QUERY_NAME) + "=" +
                                std::to_string(static_cast<int32_t>(behaviour)));
}

DeepLinkSpaceDetailPageBehaviour DeepLinkUtility::GetDeepLinkSpaceDetailPageBehaviour(const native::LinkActivation& link) {
    const auto query = link.QueryString();
    for (auto name : SPACEDETAILPAGE_BEHAVIOUR_QUERY_NAMES) {
        const auto found = query.find(std::string(name));
        if (found == query.end()) continue;
        const std::string value = Lower(found->second);
        // The first name present decides, whatever its value: "skip_page=0&auto_play=1" gives
        // Unassigned, because "auto_play" is no longer looked at.
        return value == "1" || value == "true" ? DeepLinkSpaceDetailPageBehaviour::Skip
                                               : DeepLinkSpaceDetailPageBehaviour::Unassigned;
    }
    return DeepLinkSpaceDetailPageBehaviour::Unassigned;
}

}  // namespace korvan::app
