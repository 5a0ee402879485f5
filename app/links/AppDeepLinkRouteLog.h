#pragma once
// The main scene's intake of activated links while the pages they open are still missing: every
// link is taken, a short link is resolved and its target handed in again as a new activation, and
// the route a link names is logged as a warning (the app cannot follow it yet). The log line carries the route, the navigation and detail-page
// behaviours and the identifier of the record it opens; never the rest of the query, which may
// hold sign-in codes. Main thread only.

#include <optional>
#include <string>

#include "platform/di/Lifecycle.h"
#include "platform/native/LinkActivation.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan::app {

struct DeepLinkRoute {
    // The "event" name, else the "action" name, else "custom_data" for an identifier link.
    std::string name;
    // The identifier of the record the route opens (the first uuid among the query's values; for
    // an identifier link its "custom_data"), and the "type" it is said to be; each empty when unsaid.
    std::string identifier;
    std::string type;
};

class AppDeepLinkRouteLog final : public di::IInitializable, public IDisposable {
public:
    // The route `link` names; none when it names none.
    static std::optional<DeepLinkRoute> RouteOf(const native::LinkActivation& link);

    void Initialize() override;
    void Dispose() override;

private:
    void OnLink(const native::LinkActivation& link);

    DisposablePtr listening_;
    CompositeDisposable resolving_;
};

}  // namespace korvan::app
