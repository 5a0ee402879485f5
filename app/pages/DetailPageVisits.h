#pragma once
// Two small services of the page layer. The visits controller tells the backend each time a
// space's detail page is really looked at: once per display, not again when the loading overlay
// comes and goes over it, again after another page was on top for a frame. The external pages
// controller opens the settings pages' four outside addresses, each a term so that every language
// can point to its own page. Main thread.

#include <memory>
#include <string>

#include "app/commands/AppCommands.h"
#include "backend/seams/AppNavigation.h"
#include "backend/service/IAppBackendService.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan::app {

// One per scene container that installs the page factories; set up when constructed.
class AppDetailPageVisitsController final : public IDisposable {
public:
    using Inject = di::Inject<di::Id<std::string, "platformType">, IAppBackendService, AppNavigation>;
    AppDetailPageVisitsController(std::shared_ptr<std::string> platformType, std::shared_ptr<IAppBackendService> backend,
                                  std::shared_ptr<AppNavigation> navigation);
    ~AppDetailPageVisitsController() override;
    void Dispose() override;

private:
    std::shared_ptr<IAppBackendService> backend_;
    std::string platformType_;
    // Stands for "the loading overlay is up" in the stream of shown pages; never pushed.
    AppNavigationPagePtr loadingSentinel_ = std::make_shared<AppNavigationPage>(AppPages::Loading);
    std::shared_ptr<CompositeDisposable> disposables_ = std::make_shared<CompositeDisposable>();
};

// The app information, legal, feedback and restricted-content guidelines pages, opened outside
// the app. Project-level.
class AppExternalPagesController final : public di::IInitializable, public IDisposable {
public:
    using Inject = di::Inject<AppCommands>;
    explicit AppExternalPagesController(std::shared_ptr<AppCommands> appCommands) : appCommands_(std::move(appCommands)) {}
    void Initialize() override;
    void Dispose() override { disposables_.Dispose(); }

private:
    std::shared_ptr<AppCommands> appCommands_;
    CompositeDisposable disposables_;
};

}  // namespace korvan::app
