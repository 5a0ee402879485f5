#pragma once
// The app as it starts on a device: the project container filled by AppProjectInstaller, the
// bootstrap scene (build index 0) and the main scene (build index 1), each with its own container
// and the same content: the five section canvases, the page canvas, the debug page, the
// navigation bar, the loading page and the background camera, drawn in that order (sorting -100,
// 0, 400, 500, 1000; native dialogs lie above at 30000).
//
// One per runtime, made and used on the main thread; it registers its scenes in the running
// engine's build list and owns the project context until it is destroyed.

#include <memory>

#include "app/startup/AppInstallers.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Math.h"

namespace korvan::app {

class AppShell {
public:
    static constexpr const char* kBootstrapScene = "Bootstrap";
    static constexpr const char* kMainScene = "Main";
    // Canvas sorting orders of the shell's layers.
    static constexpr int kSectionsOrder = -100;
    static constexpr int kPagesOrder = 0;
    static constexpr int kDebugPageOrder = 400;  // over the pages, under the bar
    static constexpr int kNavigationBarOrder = 500;
    static constexpr int kLoadingOrder = 1000;
    // The app's background colour.
    static constexpr Color32 kBackgroundColor{246, 247, 249, 255};

    explicit AppShell(std::shared_ptr<const AppSettings> settings = std::make_shared<AppSettings>());
    ~AppShell();
    AppShell(const AppShell&) = delete;
    AppShell& operator=(const AppShell&) = delete;

    // Builds the project container and loads the bootstrap scene, as the engine does at launch;
    // the scene appears two frames later. Once.
    void Start();

    // The project container; null before Start.
    std::shared_ptr<di::DiContainer> Project() const;
    // The container of the scene now shown; null while none is built.
    std::shared_ptr<di::DiContainer> Scene() const;

private:
    class Impl;
    std::shared_ptr<Impl> impl_;
};

}  // namespace korvan::app
