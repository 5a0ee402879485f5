#pragma once
// The whole app shell on a stepped phone screen: the native fakes, a loopback backend whose
// version answer the test releases when it likes, and helpers to read the page stack and scenes.

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "backend/seams/AppNavigation.h"
#include "app/startup/AppShell.h"
#include "app/startup/Bootstrap.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/native/fakes/FakeNative.h"
#include "platform/testing/LoopbackServer.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::app::testsupport {

// The backend's version answer with the current and minimum versions 0.<current> and 0.<minimum>.
inline std::string VersionJson(int current, int minimum) {
    return R"({"CurrentVersion":{"Major":0,"Minor":)" + std::to_string(current) + R"(},"MinimumVersion":{"Major":0,"Minor":)" +
           std::to_string(minimum) + "}}";
}

inline engine::RuntimeSettings PhoneScreen(int refreshRate = 60) {
    engine::RuntimeSettings settings;
    settings.refreshRate = refreshRate;
    settings.screenWidth = 360;
    settings.screenHeight = 780;
    settings.screenDpi = 160;
    settings.isHandheld = true;
    return settings;
}

class ShellOnScreen {
public:
    // The version the backend answers once released; the app itself is 0.1.0.
    explicit ShellOnScreen(std::string versionJson = VersionJson(1, 1),
                           engine::RuntimePlatform platform = engine::RuntimePlatform::Android, int refreshRate = 60,
                           bool debugConsole = false)
        : runtime(PhoneScreen(refreshRate)) {
        engine::Application::SetPlatform(platform);
        server.On("GET", "/api/v2/AppVersion/Android").Handle([this, versionJson](const auto&, testing::LoopbackReply& reply) {
            while (!released && !stopping) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            reply.Status = 200;
            reply.Body = versionJson;
            reply.ContentType = "application/json";
        });
        auto settings = std::make_shared<AppSettings>();
        settings->BackendUrl = server.Url("/api/v2");
        settings->DebugConsoleEnabled = debugConsole;
        shell = std::make_unique<AppShell>(settings);
    }
    ~ShellOnScreen() {
        stopping = true;
        shell.reset();
    }

    void Start() {
        shell->Start();
        navigation = shell->Project()->Resolve<AppNavigation>();
    }
    // Lets the version answer go now, in app time: frames without time pass until `predicate`
    // holds, so the loopback round trip takes no app time.
    bool ReleaseAndRunUntil(const std::function<bool()>& predicate) {
        released = true;
        const double frameSeconds = runtime.FrameSeconds();
        runtime.SetFrameSeconds(0.0);
        const bool held = runtime.RunUntil(predicate, 5000);
        runtime.SetFrameSeconds(frameSeconds);
        return held;
    }
    bool ReleaseAndWaitForMainScene() {
        return ReleaseAndRunUntil([] { return ActiveScene() == Bootstrap::kMainSceneIndex; });
    }
    static int ActiveScene() { return engine::SceneManager::GetActiveScene().BuildIndex(); }
    // Start-up's own loading page (a first start's language choice shows another one briefly).
    bool LoadingOnStack() const {
        const auto& entry = shell->Project()->Resolve<Bootstrap>()->LoadingPage();
        for (const auto& page : navigation->PageStack())
            if (page == entry) return true;
        return false;
    }

    testing::TestRuntime runtime;
    native::fakes::FakeNative fake;
    std::atomic<bool> released{false}, stopping{false};  // before the server, whose handler reads them
    testing::LoopbackServer server;
    std::unique_ptr<AppShell> shell;
    std::shared_ptr<AppNavigation> navigation;
};

}  // namespace korvan::app::testsupport
