/*
 * Maps the running platform to the name its shader bundles are listed under. Editors and players
 * of one system share a name, and the Mac ones share theirs with the iPhone.
 */
#include "backend/service/ShadersPlatforms.h"

#include <stdexcept>

#include <fmt/format.h>

namespace korvan {

std::string ShadersPlatforms::FromRuntimePlatform(engine::RuntimePlatform platform) {
    using engine::RuntimePlatform;
    switch (platform) {
        case RuntimePlatform::MacEditor:
        case RuntimePlatform::MacPlayer:
        case RuntimePlatform::IPhonePlayer:
            return "iOS";
        case RuntimePlatform::WindowsEditor:
        case RuntimePlatform::WindowsPlayer:
            return "WindowsStandalone";
        case RuntimePlatform::Android:
            return "Android";
        case RuntimePlatform::WebGLPlayer:
            return "WebGL";
        case RuntimePlatform::WindowsStoreArm:
            return "WSAARM";
        case RuntimePlatform::LinuxEditor:
        case RuntimePlatform::LinuxPlayer:
            return "LinuxStandalone";
        // There is no fallback name: a platform added to the enum fails here at run time until it
        // gets its own case.
        default:
            throw std::logic_error(
                fmt::format("{}: '{}' is not supported/implemented", "RuntimePlatform", engine::ToString(platform)));
    }
}

}  // namespace korvan
