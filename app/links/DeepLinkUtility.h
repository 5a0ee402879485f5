#pragma once
// Recognising, building, resolving and reading the app's own links: those of its scheme, of its
// two older schemes, and the short links of the sharing hosts that lead to them. Main thread only.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "backend/records/SpaceCardResponse.h"
#include "backend/records/SpaceNotebookResponse.h"
#include "platform/engine/Guid.h"
#include "platform/native/LinkActivation.h"
#include "platform/rx/Observable.h"

namespace korvan::app {

// Whether the routing resets the app to Home before it shows the linked page.
enum class DeepLinkNavigationBehaviour : int32_t { Unassigned = 0, ResetToHome = 1, DontReset = 2 };

// Skip: start the viewer at once instead of stopping at the space's detail page.
enum class DeepLinkSpaceDetailPageBehaviour : int32_t { Unassigned = 0, Skip = 1 };

class DeepLinkUtility {
public:
    static constexpr std::string_view SCHEME = "korvan://";
    static constexpr std::array<std::string_view, 2> OLD_SCHEMES = {"korvanapp://", "io.korvan.viewer://"};
    static constexpr std::string_view NAVIGATION_BEHAVIOUR_QUERY_NAME = "navbehaviour";
    // Searched in this order.
    static constexpr std::array<std::string_view, 2> SPACEDETAILPAGE_BEHAVIOUR_QUERY_NAMES = {"skip_page", "auto_play"};
    static constexpr std::string_view CUSTOM_DATA_KEY = "custom_data";
    static constexpr std::string_view DEFAULT_DYNAMIC_LINK_HOST = "share.korvan.app";
    static constexpr std::string_view DEFAULT_SHORT_LINK_HOST = "go.korvan.app";

    // The hosts whose http and https addresses are short links: the share host and the link
    // shortener's host. Configuration; the defaults above until set.
    static const std::vector<std::string>& DynamicLinkHosts();
    static void SetDynamicLinkHosts(std::vector<std::string> hosts);

    // Hands `uri` to the link-activation service as if the system had opened the app with it.
    static void TriggerDeepLink(std::string uri);
    static bool IsDeepLink(std::string_view uri);
    // An http or https address whose host is one of DynamicLinkHosts(), in any letter case.
    static bool IsDynamicLink(std::string_view uri);

    // SCHEME followed by the query, its leading slashes dropped and one "?" in front.
    static std::string CreateDeepLink(std::string_view queryParams);
    static std::string CreateJoinNetworkGroupShareLink(const SpaceCardResponse& spaceCard, std::string_view groupName);
    static std::string CreateSpaceNotebookShareLink(const SpaceCardResponse& spaceCard,
                                                    const SpaceNotebookResponse& notebook);

    // The uuid after "custom_data" in a link split at '?', '&', '=' and '#'; false (uuid empty)
    // when there is none or it is no uuid.
    static bool TryGetUuidFromLink(std::string_view uri, Guid& uuid);

    // At subscription, fetches the short link (following redirects, "user-agent: unknown") and
    // yields the address it finally reached, then completes. Fails with WebRequestErrorException,
    // or NoInternetConnectionException while the device reports no network; an address that is
    // not http or https fails with std::invalid_argument and fetches nothing. Disposing stops the
    // fetch.
    static rx::Observable<std::string> GetLinkFromDynamicLink(std::string dynamicLinkUri);

    static DeepLinkNavigationBehaviour GetDeepLinkNavigationBehaviour(const native::LinkActivation& link);
    static std::string AppendDeepLinkNavigationBehaviour(std::string url, DeepLinkNavigationBehaviour behaviour);
    static DeepLinkSpaceDetailPageBehaviour GetDeepLinkSpaceDetailPageBehaviour(const native::LinkActivation& link);
};

}  // namespace korvan::app
