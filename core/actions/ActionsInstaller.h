#pragma once
// Installs the action factories into a space's own container, so that actions are bound to one
// space and its models.

#include "platform/di/Installer.h"

namespace korvan {

// Run by the space model's installer: the seven record factories (one instance each per space)
// and ActionFactory served by CustomActionFactory.
class ActionsInstaller final : public di::Installer {
public:
    void InstallBindings() override;
};

}  // namespace korvan
