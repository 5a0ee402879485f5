#pragma once
// A label that shows the app's build version: the formatted description of its GitAppVersion, or
// the application's version text when it has none. Set once, when the component wakes.

#include <memory>

#include "app/update/GitAppVersion.h"
#include "platform/di/InjectContext.h"
#include "platform/engine/Component.h"

namespace korvan::app {

class AppVersionLabel final : public engine::Component, public di::IInjectable {
public:
    explicit AppVersionLabel(std::shared_ptr<const GitAppVersion> version = nullptr) : version_(std::move(version)) {}
    // Takes the version settings when the container has them.
    void Construct(di::InjectContext& context) override;

protected:
    void Awake() override;

private:
    std::shared_ptr<const GitAppVersion> version_;
};

}  // namespace korvan::app
