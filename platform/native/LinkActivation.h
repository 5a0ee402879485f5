#pragma once
// Links the app is opened with. The system hands them in (on the desktop: the program's --link
// option, and links the app triggers itself, such as a scanned code); the app's routing listens.
// Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine/Event.h"

namespace korvan::native {

struct LinkActivation {
    std::string Url;

    // The query's parameters by name, unescaped; a name given twice keeps its first value.
    std::map<std::string, std::string> QueryString() const;
};

class ILinkActivations {
public:
    virtual ~ILinkActivations() = default;

    // Hands `url` in as if the system had opened the app with it. Listeners hear it at the start
    // of the next frame, never inside this call, so a page may trigger a link from its own handler.
    virtual void Activate(std::string url) = 0;

    // Calls `listener` with every link handed in from now on, in order, until the result is
    // disposed. A link that came while nobody listened goes to the first listener, in the frame
    // after it starts listening: the link the app was opened with reaches routing that starts late.
    [[nodiscard]] DisposablePtr Listen(std::function<void(const LinkActivation&)> listener);
    // The newest link handed in; none before the first. Routing that starts late reads the link
    // the app was opened with here.
    const std::optional<LinkActivation>& Last() const { return last_; }

protected:
    void Deliver(LinkActivation link);
    // Expires with the service: work it queued checks it before running.
    std::weak_ptr<int> Alive() const { return alive_; }

private:
    engine::Event<const LinkActivation&> activated_;
    std::optional<LinkActivation> last_;
    std::optional<LinkActivation> unheard_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// The desktop's service: links go through the main-thread queue.
class QueuedLinkActivations final : public ILinkActivations {
public:
    void Activate(std::string url) override;
};

}  // namespace korvan::native
