#pragma once
// Binds a scene's page layer: the scene's page canvas, the views controller and the detail-page
// visits (both single and eager), one factory per page template, and the feed page's factory with
// the custom feeds. Installed by the scene installers of the bootstrap and main scenes.
//
// Each template carries a GameObjectContext and its page installer; a factory builds a new
// instance as a child container of the scene's, passing the entry (or, for the feed page, the
// FeedPageFactoryArgs) to the template's installers, which bind it.

#include <map>
#include <memory>
#include <vector>

#include "backend/seams/AppPages.h"
#include "app/pages/AppPagesViewsController.h"
#include "platform/di/InjectContext.h"
#include "platform/di/Installer.h"
#include "platform/engine/Component.h"
#include "platform/engine/Template.h"

namespace korvan::app {

// One template per page kind. The feed page's template (under Feed) serves Category pages too.
struct AppPagesSettings {
    std::map<AppPages, std::shared_ptr<const engine::Template>> Templates;

    // The kinds whose template must be present.
    static const std::vector<AppPages>& Required();
    std::vector<AppPages> Missing() const;
};

// The page installer of a view that needs only its entry: binds the entry it is given in the
// page's container, for the page canvas and the page's controllers.
class PageEntryInstaller final : public engine::Component, public di::IInstaller, public di::IInjectable {
public:
    void Construct(di::InjectContext& context) override { entry_ = context.Resolve<AppNavigationPage>(); }
    void InstallBindings() override;

private:
    AppNavigationPagePtr entry_;
};

class AppPagesInstaller final : public di::Installer {
public:
    // With `missingReported`, missing templates are not refused: the kinds still missing are logged
    // as a warning the first time any installer sharing that flag runs, and pushing such a page
    // logs "Failed to process page {0}" (the app while not every page exists yet).
    AppPagesInstaller(std::shared_ptr<const AppPagesSettings> settings, std::shared_ptr<const FeedPageSettings> feedSettings,
                      engine::Ref<engine::Component> pageCanvas, std::shared_ptr<bool> missingReported = nullptr);

    // Without a `missingReported` flag, fails with std::logic_error naming the missing required
    // templates; nothing is bound then.
    void InstallBindings() override;
    void InstallCustomFeedPageFactory();

private:
    std::shared_ptr<const AppPagesSettings> settings_;
    std::shared_ptr<const FeedPageSettings> feedSettings_;
    engine::Ref<engine::Component> pageCanvas_;
    std::shared_ptr<bool> missingReported_;
};

}  // namespace korvan::app
