#include "platform/native/LinkActivation.h"

#include <memory>

#include "platform/engine/Log.h"
#include "platform/rx/FrameScheduler.h"
#include "platform/web/Url.h"

namespace korvan::native {

std::map<std::string, std::string> LinkActivation::QueryString() const {
    std::map<std::string, std::string> parameters;
    for (auto& [name, value] : web::ParseQuery(web::UrlQuery(Url))) parameters.emplace(std::move(name), std::move(value));
    return parameters;
}

void ILinkActivations::Deliver(LinkActivation link) {
    last_ = link;
    activated_.Invoke(link);
}

void QueuedLinkActivations::Activate(std::string url) {
    // The service belongs to the runtime whose queue runs the delivery; a service replaced in the
    // meantime no longer hears it.
    std::weak_ptr<int> alive = alive_;
    if (!rx::MainThread().Post([this, alive, url = std::move(url)]() mutable {
            if (!alive.expired()) Deliver(LinkActivation{std::move(url)});
        }))
        Log::Warning("A link arrived after the app stopped; it is dropped");
}

}  // namespace korvan::native
