#pragma once
// Binds the backend core into a container: the core JSON converters, the settings, the request
// pipeline, the serializer (with every converter bound), the error handler, the pincode handler
// and cache, and BackendService as IBackendService unless one is bound already (the app binds
// its own client first).
//
// The settings come from a BackendSettings bound for this installer (the core installer binds the
// configured one); without one the defaults apply. The pincode provider manager is not bound here:
// the core installer binds it.

#include <memory>

#include "backend/http/BackendSettings.h"
#include "platform/di/Installer.h"

namespace korvan {

class BackendInstaller final : public di::Installer {
public:
    using Inject = di::Inject<di::Optional<BackendSettings>>;
    explicit BackendInstaller(std::shared_ptr<BackendSettings> settings = nullptr);

    void InstallBindings() override;

private:
    std::shared_ptr<BackendSettings> settings_;
};

}  // namespace korvan
