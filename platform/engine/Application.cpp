/*
 * Forwards static calls to the current engine core, which holds the state, so nothing is stored
 * here. Simple getters and setters work directly on the core's fields, while the two folder paths
 * are resolved from settings, created on first request and then remembered. The event getters hand
 * out the core's own events. The pause and focus simulations update the core before raising those
 * events, so state and notification agree.
 */
#include "platform/engine/Application.h"

#include <filesystem>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/engine/detail/Core.h"

namespace korvan::engine {
namespace {

// Creates the folder, parents included, only while `cached` is empty. The path is remembered even
// when creation fails, so the error is logged once and later calls return the same path without
// another attempt. The returned reference points into `cached`.
const std::string& EnsureFolder(std::optional<std::string>& cached, const std::string& path) {
    if (!cached) {
        std::error_code error;
        std::filesystem::create_directories(path, error);
        if (error) Log::Error("Unable to create the folder {}: {}", path, error.message());
        cached = path;
    }
    return *cached;
}

}  // namespace

std::string_view ToString(RuntimePlatform platform) {
    switch (platform) {
        case RuntimePlatform::Other: return "Other";
        case RuntimePlatform::Android: return "Android";
        case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
        case RuntimePlatform::MacEditor: return "MacEditor";
        case RuntimePlatform::MacPlayer: return "MacPlayer";
        case RuntimePlatform::WindowsEditor: return "WindowsEditor";
        case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
        case RuntimePlatform::LinuxEditor: return "LinuxEditor";
        case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
        case RuntimePlatform::WebGLPlayer: return "WebGLPlayer";
        case RuntimePlatform::WindowsStoreArm: return "WindowsStoreArm";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "Other";
}

RuntimePlatform Application::Platform() {
    // Asks for the core without requiring one, so platform checks also work before a runtime
    // exists.
    auto* core = detail::Core::TryCurrent();
    return core ? core->platform : RuntimePlatform::LinuxPlayer;
}
void Application::SetPlatform(RuntimePlatform platform) { detail::Core::Current().platform = platform; }
bool Application::IsEditor() { return detail::Core::Current().isEditor; }
void Application::SetIsEditor(bool editor) { detail::Core::Current().isEditor = editor; }
bool Application::IsHandheld() { return detail::Core::Current().isHandheld; }
void Application::SetIsHandheld(bool handheld) { detail::Core::Current().isHandheld = handheld; }

const std::string& Application::Version() { return detail::Core::Current().settings.version; }
std::string_view Application::EngineVersion() { return "0.1.0"; }
const std::string& Application::Identifier() { return detail::Core::Current().settings.identifier; }

std::string Application::PersistentDataPath() {
    auto& core = detail::Core::Current();
    // The argument is resolved on every call, but once a path is cached the result is ignored:
    // changing the setting after the first request has no effect.
    return EnsureFolder(core.persistentDataPath,
                        core.ResolveFolder(core.settings.persistentDataPath, "XDG_DATA_HOME", ".local/share"));
}

std::string Application::TemporaryCachePath() {
    auto& core = detail::Core::Current();
    return EnsureFolder(core.temporaryCachePath,
                        core.ResolveFolder(core.settings.temporaryCachePath, "XDG_CACHE_HOME", ".cache"));
}

int Application::TargetFrameRate() { return detail::Core::Current().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) {
    // Zero and negatives all become -1, so readers have one value to test for: 60 stays 60, while
    // 0 and -5 give -1.
    detail::Core::Current().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

NetworkReachability Application::InternetReachability() {
    // The core keeps this as an integer with an explicit load, so the enum is cast on the way in
    // and out.
    return static_cast<NetworkReachability>(detail::Core::Current().reachability.load());
}
void Application::SetInternetReachability(NetworkReachability reachability) {
    detail::Core::Current().reachability = static_cast<int>(reachability);
}

// Only raises a flag; listeners of Quitting are not called from here.
void Application::Quit() { detail::Core::Current().quitRequested = true; }
bool Application::IsQuitRequested() { return detail::Core::Current().quitRequested; }

bool Application::IsPaused() { return detail::Core::Current().paused; }
bool Application::IsFocused() { return detail::Core::Current().focused; }
IEvent<bool>& Application::PauseChanged() { return detail::Core::Current().pauseChanged; }
IEvent<bool>& Application::FocusChanged() { return detail::Core::Current().focusChanged; }
IEvent<>& Application::Quitting() { return detail::Core::Current().quitting; }
IEvent<>& Application::LowMemory() { return detail::Core::Current().lowMemory; }

void Application::SimulatePause(bool paused) {
    auto& core = detail::Core::Current();
    if (core.paused == paused) return;
    // Stored before the event is raised, so a listener that calls IsPaused sees the new state, and
    // one that simulates the same state again returns early instead of recursing.
    core.paused = paused;
    core.pauseChanged.Invoke(paused);
}

void Application::SimulateFocus(bool focused) {
    auto& core = detail::Core::Current();
    if (core.focused == focused) return;
    core.focused = focused;
    core.focusChanged.Invoke(focused);
}

void Application::SimulateLowMemory() { detail::Core::Current().lowMemory.Invoke(); }

}  // namespace korvan::engine
