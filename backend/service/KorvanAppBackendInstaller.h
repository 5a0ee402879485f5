#pragma once
// The project installer asset of the app's REST client: registered under "Installers", it runs
// AppBackendInstaller on the project container once per run.

#include "core/space/ProjectInstaller.h"

namespace korvan {

class KorvanAppBackendInstaller final : public ProjectInstaller {
public:
    KorvanAppBackendInstaller() : ProjectInstaller("KorvanAppBackendInstaller") {}

protected:
    void Install() override;
};

}  // namespace korvan
