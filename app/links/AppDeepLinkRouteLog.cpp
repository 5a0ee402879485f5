/*
 * Listens for activated links and sorts them into two paths. A short link is resolved
 * asynchronously and its target activated anew, so it comes back through the same listener as an
 * ordinary link. An ordinary link is read into a route by RouteOf and logged together with its
 * behaviours. Initialize starts the listening; Dispose ends it along with the resolutions still
 * running.
 */
#include "app/links/AppDeepLinkRouteLog.h"

#include <exception>

#include <fmt/format.h>

#include "app/links/DeepLinkUtility.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Log.h"
#include "platform/native/Native.h"
#include "platform/web/Url.h"

namespace korvan::app {
namespace {

const char* NavigationText(DeepLinkNavigationBehaviour behaviour) {
    switch (behaviour) {
        case DeepLinkNavigationBehaviour::ResetToHome: return "reset to home";
        case DeepLinkNavigationBehaviour::DontReset: return "keep the pages";
        case DeepLinkNavigationBehaviour::Unassigned: break;
    }
    // Reached by Unassigned and also by a number outside the enum.
    return "unassigned, reset to home";
}

// The link without its query and fragment: enough to tell links apart, nothing they carry.
std::string Origin(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

}  // namespace

std::optional<DeepLinkRoute> AppDeepLinkRouteLog::RouteOf(const native::LinkActivation& link) {
    const auto query = link.QueryString();
    // "event" wins over "action"; a key that is present but empty is passed over, so an empty
    // "event" still lets "action" name the route.
    for (const char* key : {"event", "action"}) {
        const auto found = query.find(key);
        if (found == query.end() || found->second.empty()) continue;
        // The record the route opens, when the link names one by its identifier.
        for (const auto& [name, value] : query)
            if (Guid::TryParse(value)) return DeepLinkRoute{found->second, value, {}};
        return DeepLinkRoute{found->second, {}, {}};
    }
    // Only a link with neither name gets here. Its "custom_data" is taken as it stands, without a
    // check that it is a uuid.
    const auto data = query.find(std::string(DeepLinkUtility::CUSTOM_DATA_KEY));
    if (data == query.end() || data->second.empty()) return std::nullopt;
    const auto type = query.find("type");
    return DeepLinkRoute{std::string(DeepLinkUtility::CUSTOM_DATA_KEY), data->second,
                         type != query.end() ? type->second : std::string()};
}

void AppDeepLinkRouteLog::Initialize() {
    // The listener captures this, so Dispose has to run before the object goes away.
    listening_ = native::Native::Links().Listen([this](const native::LinkActivation& link) { OnLink(link); });
}

void AppDeepLinkRouteLog::Dispose() {
    // Listening stops first, so that no new resolution starts while the running ones are dropped.
    if (listening_) listening_->Dispose();
    listening_.reset();
    resolving_.Dispose();
}

void AppDeepLinkRouteLog::OnLink(const native::LinkActivation& link) {
    if (DeepLinkUtility::IsDynamicLink(link.Url)) {
        // Copied into both callbacks below, since they may run after the caller's link is gone.
        const std::string shortLink = Origin(link.Url);
        Log::Info("link: resolving the short link {}", shortLink);
        resolving_.Add(DeepLinkUtility::GetLinkFromDynamicLink(link.Url).Subscribe(
            [shortLink](const std::string& target) {
                // Redirects are already followed: a target on a short-link host is a page of its
                // own, and handing it in again would resolve it again for ever.
                if (DeepLinkUtility::IsDynamicLink(target)) {
                    Log::Warning("link: the short link {} leads to no link of the app ({})", shortLink, Origin(target));
                    return;
                }
                Log::Info("link: the short link {} leads to {}", shortLink, Origin(target));
                // The target is activated rather than passed to OnLink directly, so it takes the
                // same way in as a link from the system.
                DeepLinkUtility::TriggerDeepLink(target);
            },
            [shortLink](const std::exception_ptr& error) {
                Log::Warning("link: the short link {} could not be resolved: {}", shortLink, Log::Describe(error));
            }));
        return;
    }
    const auto route = RouteOf(link);
    if (!route) {
        Log::Warning("link: {} names no route", Origin(link.Url));
        return;
    }
    const std::string detailPage =
        DeepLinkUtility::GetDeepLinkSpaceDetailPageBehaviour(link) == DeepLinkSpaceDetailPageBehaviour::Skip
            ? "skipped"
            : "shown";
    // Empty when the link names no record, which leaves the sentence whole. A record without a
    // type, as on the "event" and "action" routes, is introduced by the word "identifier".
    const std::string record =
        route->identifier.empty()
            ? std::string()
            : fmt::format(" for {} {}", route->type.empty() ? "identifier" : route->type, route->identifier);
    Log::Warning("link: {} asks for route \"{}\"{} (navigation: {}; detail page: {}), which the app does not open yet",
                 Origin(link.Url), route->name, record,
                 NavigationText(DeepLinkUtility::GetDeepLinkNavigationBehaviour(link)), detailPage);
}

}  // namespace korvan::app
