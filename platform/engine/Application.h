#pragma once
// Application: what the running program is and where it keeps its files, and its life events.

#include <string>
#include <string_view>

#include "platform/engine/Event.h"

namespace korvan::engine {

// The platforms the system knows of; this build runs as LinuxPlayer.
enum class RuntimePlatform {
    Other,
    Android,
    IPhonePlayer,
    MacEditor,
    MacPlayer,
    WindowsEditor,
    WindowsPlayer,
    LinuxEditor,
    LinuxPlayer,
    WebGLPlayer,
    WindowsStoreArm,
};
// The enumerator's name, e.g. "LinuxPlayer".
std::string_view ToString(RuntimePlatform platform);

enum class NetworkReachability {
    NotReachable = 0,
    ViaCarrier = 1,    // mobile data
    ViaLocalArea = 2,  // Wi-Fi or cable
};

// Facade over the running engine (Runtime); main-thread only, except InternetReachability(),
// which any thread may read. Values start from the runtime's settings.
class Application {
public:
    // LinuxPlayer unless set; tests set another to take a phone's branches. Without a runtime,
    // LinuxPlayer.
    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
    // The development environment; editor-only branches test it.
    static bool IsEditor();
    static void SetIsEditor(bool editor);
    static bool IsHandheld();
    static void SetIsHandheld(bool handheld);

    static const std::string& Version();
    // The version of this engine layer.
    static std::string_view EngineVersion();
    static const std::string& Identifier();

    // Folders for files kept across runs and for caches; created when first asked for.
    static std::string PersistentDataPath();
    static std::string TemporaryCachePath();

    // Frames per second the frame loop aims at; -1 (the default): the screen's refresh rate.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    static NetworkReachability InternetReachability();
    static void SetInternetReachability(NetworkReachability reachability);

    // Asks the frame loop to stop after the current frame.
    static void Quit();
    static bool IsQuitRequested();

    static bool IsPaused();
    static bool IsFocused();
    // The pause state (true: paused) and focus state as they change.
    static IEvent<bool>& PauseChanged();
    static IEvent<bool>& FocusChanged();
    // Once, when the program ends (after Run returns, or when the runtime is destroyed).
    static IEvent<>& Quitting();
    static IEvent<>& LowMemory();

    // What the device would report; for tests and tools. A repeated state raises nothing.
    static void SimulatePause(bool paused);
    static void SimulateFocus(bool focused);
    static void SimulateLowMemory();
};

}  // namespace korvan::engine
