#pragma once
// The shader-platform names under which the backend lists runtime shader bundles.

#include <string>

#include "platform/engine/Application.h"

namespace korvan {

class ShadersPlatforms {
public:
    // "iOS" for Apple players and editors, "WindowsStandalone", "Android", "WebGL", "WSAARM", and
    // "LinuxStandalone" for this build's Linux player and editor. Any other platform fails with
    // std::logic_error "RuntimePlatform: '<name>' is not supported/implemented".
    static std::string FromRuntimePlatform(engine::RuntimePlatform platform);
};

}  // namespace korvan
