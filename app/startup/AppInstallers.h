#pragma once
// The app's composition: the project installer (its own bindings, the backend client, the app
// shell's services and then the app installer's) and the installers of the bootstrap and main
// scenes (each scene's page canvas and page factories).

#include <memory>
#include <string>

#include "app/debug/DebugPage.h"
#include "app/pages/AppPagesInstaller.h"
#include "app/pages/HomePageSettings.h"
#include "app/sections/AppNavigationBar.h"
#include "app/ui/CanvasScaling.h"
#include "app/update/GitAppVersion.h"
#include "app/utils/LoadingAnimation.h"
#include "backend/records/AppDownloadsSettings.h"
#include "backend/records/AppUsageStatsSettings.h"
#include "backend/records/AppUserEngagementSettings.h"
#include "backend/records/UserProfileSettings.h"
#include "backend/records/UserStorySettings.h"
#include "platform/di/Installer.h"

namespace korvan::app {

// The settings objects the app is built with; the defaults are those of a plain build.
struct AppSettings {
    // The backend's base address ("https://host/api/v2"); empty: there is no backend and every
    // call fails as without a connection.
    std::string BackendUrl;
    // Whether the debug console collects log records and its page can open.
    bool DebugConsoleEnabled = false;
    std::shared_ptr<const GitAppVersion> GitVersion = std::make_shared<GitAppVersion>();
    std::shared_ptr<const AppNavigationSettings> Navigation = std::make_shared<AppNavigationSettings>();
    // The page templates registered so far.
    std::shared_ptr<const AppPagesSettings> Pages = std::make_shared<AppPagesSettings>();
    std::shared_ptr<const FeedPageSettings> FeedPages = std::make_shared<FeedPageSettings>();
    std::shared_ptr<const HomePageSettings> HomePage = std::make_shared<HomePageSettings>();
    std::shared_ptr<const LoadingAnimationSettings> LoadingAnimation = std::make_shared<LoadingAnimationSettings>();
    std::shared_ptr<const DebugPageSettings> DebugPage = std::make_shared<DebugPageSettings>();
    std::shared_ptr<const CanvasScalerByScreenDPISettings> CanvasScaling = std::make_shared<CanvasScalerByScreenDPISettings>();
    // The tuning values the backend's runtime settings may override while the app runs.
    std::shared_ptr<AppUsageStatsSettings> UsageStats = std::make_shared<AppUsageStatsSettings>();
    std::shared_ptr<AppUserEngagementSettings> UserEngagement = std::make_shared<AppUserEngagementSettings>();
    std::shared_ptr<AppDownloadsSettings> Downloads = std::make_shared<AppDownloadsSettings>();
    std::shared_ptr<UserStorySettings> UserStories = std::make_shared<UserStorySettings>();
    std::shared_ptr<UserProfileSettings> UserProfile = std::make_shared<UserProfileSettings>();
};

// Everything project-level, in binding order: the platform type (id "platformType", empty off
// iOS and Android), the device class, Bootstrap, the backend client and the backend's app state,
// the settings objects, the slots of the content's URL and question actions (unless the runtime's
// installers bound them first), then the app installer's services.
class AppProjectInstaller final : public di::Installer {
public:
    explicit AppProjectInstaller(std::shared_ptr<const AppSettings> settings) : settings_(std::move(settings)) {}
    void InstallBindings() override;

private:
    std::shared_ptr<const AppSettings> settings_;
};

// The app-wide services not bound by the shell's and the device services' installers: the
// navigation bar's model and controllers, the runtime settings, the section controller, the update
// controller, the URL and question action handlers, the immersive mode and the drag threshold
// overrides.
class AppInstaller final : public di::Installer {
public:
    void InstallBindings() override;
};

// A scene's page layer, and in the main scene the intake of activated links. Both scenes share
// `missingReported`, so the page kinds still without a template are logged once per run.
class AppSceneInstaller final : public di::Installer {
public:
    AppSceneInstaller(std::shared_ptr<const AppSettings> settings, engine::Ref<engine::Component> pageCanvas,
                      std::shared_ptr<bool> missingReported, bool mainScene)
        : settings_(std::move(settings)),
          pageCanvas_(std::move(pageCanvas)),
          missingReported_(std::move(missingReported)),
          mainScene_(mainScene) {}
    void InstallBindings() override;

private:
    std::shared_ptr<const AppSettings> settings_;
    engine::Ref<engine::Component> pageCanvas_;
    std::shared_ptr<bool> missingReported_;
    bool mainScene_;
};

}  // namespace korvan::app
