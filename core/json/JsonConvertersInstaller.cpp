/*
 * Hands each core converter to the container as a ready instance, so the container creates none
 * itself.
 */
#include "core/json/JsonConvertersInstaller.h"

#include "core/json/CoreJsonConverters.h"
#include "platform/di/DiContainer.h"

namespace korvan {

void JsonConvertersInstaller::InstallBindings() {
    for (auto& converter : CoreJsonConverters()) Container().Bind<IJsonConverter>().FromInstance(converter);
}

}  // namespace korvan
