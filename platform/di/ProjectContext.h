#pragma once
// The project context: the one root container of a run, filled by the project installers
// (installer settings objects) before the first scene.
//
// Start-up: Install() (the pre-install handlers may append installers), then each scene's context
// installs, then Initialize() here and in the scenes: the project is initialised first.

#include <memory>

#include "platform/di/Context.h"

namespace korvan::di {

class ProjectContext : public Context {
public:
    ProjectContext();

    // The run's project context, made on first use and kept until ResetInstance().
    static ProjectContext& Instance();
    // Disposes the run's project context; the next Instance() is a new, uninstalled one
    // (the end of the run, and tests).
    static void ResetInstance();

    // Runs the installers into the root container and creates its eager objects; once.
    void Install();
};

}  // namespace korvan::di
