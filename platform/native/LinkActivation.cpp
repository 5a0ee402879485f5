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
    if (activated_.Count() == 0) {
        unheard_ = std::move(link);
        return;
    }
    activated_.Invoke(link);
}

DisposablePtr ILinkActivations::Listen(std::function<void(const LinkActivation&)> listener) {
    auto listening = std::make_shared<bool>(true);
    auto registration = activated_.Subscribe(listener);
    if (auto unheard = std::exchange(unheard_, std::nullopt)) {
        rx::MainThread().Post([this, listening, alive = Alive(), listener, link = std::move(*unheard)]() mutable {
            if (alive.expired()) return;
            // A listener that left before the frame came leaves the link to those still listening.
            if (*listening)
                listener(link);
            else
                Deliver(std::move(link));
        });
    }
    return Disposable::Create([listening, registration] {
        *listening = false;
        registration->Dispose();
    });
}

void QueuedLinkActivations::Activate(std::string url) {
    // The service belongs to the runtime whose queue runs the delivery; a service replaced in the
    // meantime no longer hears it.
    if (!rx::MainThread().Post([this, alive = Alive(), url = std::move(url)]() mutable {
            if (!alive.expired()) Deliver(LinkActivation{std::move(url)});
        }))
        Log::Warning("A link arrived after the app stopped; it is dropped");
}

}  // namespace korvan::native
