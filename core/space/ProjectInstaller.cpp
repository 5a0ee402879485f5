/*
 * Lets the derived class's Install run once per object.
 */
#include "core/space/ProjectInstaller.h"

namespace korvan {

void ProjectInstaller::InstallBindings() {
    if (isInstalled_) return;
    // Set before the call, so an Install that throws or re-enters is not run again.
    isInstalled_ = true;
    Install();
}

}  // namespace korvan
