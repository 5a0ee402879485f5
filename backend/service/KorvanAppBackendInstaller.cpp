/*
 * Forwards the installer's Install step to AppBackendInstaller, run on this installer's own
 * container.
 */
#include "backend/service/KorvanAppBackendInstaller.h"

#include "backend/service/AppBackendInstaller.h"
#include "platform/di/DiContainer.h"

namespace korvan {

void KorvanAppBackendInstaller::Install() { Container().Install<AppBackendInstaller>(); }

}  // namespace korvan
