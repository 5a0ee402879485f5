#pragma once
// Binds the app's REST client: its settings (unless bound already), AppBackendService as the one
// instance behind IAppBackendService and IBackendService (replacing earlier bindings of both),
// and the JSON converters of the app's records. Runs after the backend installer, whose pipeline,
// serializer and pincode handler it uses.

#include "platform/di/Installer.h"

namespace korvan {

class AppBackendInstaller final : public di::Installer {
public:
    void InstallBindings() override;
};

}  // namespace korvan
