#pragma once
// Binds the core converters as IJsonConverter, one instance each, in the order of
// CoreJsonConverters(): the spot converter, then the colour converter. Every serializer made from
// the container's converters gets them; other installers add theirs the same way.

#include "platform/di/Installer.h"

namespace korvan {

class JsonConvertersInstaller final : public di::Installer {
public:
    void InstallBindings() override;
};

}  // namespace korvan
