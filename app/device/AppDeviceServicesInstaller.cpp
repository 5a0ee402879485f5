/*
 * Registers the device services as single instances, with the localization provider replacing the
 * one bound before.
 */
#include "app/device/AppDeviceServicesInstaller.h"

#include "app/device/AppDevicePrefs.h"
#include "app/l10n/AppLanguages.h"
#include "app/l10n/AppLanguagesController.h"
#include "app/l10n/AppLocalizationProvider.h"
#include "backend/seams/AppCommands.h"
#include "platform/di/DiContainer.h"

namespace korvan::app {

void AppDeviceServicesInstaller::InstallBindings() {
    auto& container = Container();
    container.Bind<AppLanguages>().AsSingle().NonLazy();
    // Both types resolve to the same object, so app and backend share one set of choices. NonLazy
    // has withdrawn permissions noticed at startup.
    container.Bind<AppDevicePrefs, korvan::AppDevicePrefs>().To<AppDevicePrefs>().AsSingle().NonLazy();
    container.Bind<AppLanguagesController>().AsSingle().NonLazy();
    container.Rebind<ILocalizationProvider>().To<AppLocalizationProvider>().AsSingle();
}

}  // namespace korvan::app
