#pragma once
// The base of the installer assets that the SDK adds to the project container at start-up (those
// registered under the resource path "Installers").

#include "platform/di/Installer.h"
#include "platform/engine/Asset.h"

namespace korvan {

// An asset: one object for the run. Installs its bindings once per run, however often the
// project container is installed.
class ProjectInstaller : public engine::Asset, public di::IInstaller {
public:
    void InstallBindings() final;
    bool IsInstalled() const { return isInstalled_; }

protected:
    explicit ProjectInstaller(std::string name) : Asset(std::move(name)) {}
    virtual void Install() = 0;

private:
    bool isInstalled_ = false;
};

}  // namespace korvan
