#pragma once
// Keeps the search page's category list in the user model current: on each feed refresh it
// empties the list at once and loads it again (at most one load per frame; a newer refresh
// cancels a running load). A 404 answer leaves the list empty until the next refresh. No
// connection or an HTTP error is retried every second until the load succeeds; any other failure
// (the server's error record, an unreadable answer) is logged and not retried, leaving the list
// empty until the next refresh.
//
// Initialised and disposed by its container; main thread.

#include <memory>

#include "backend/seams/AppBackendUserModel.h"
#include "backend/seams/AppCommands.h"
#include "backend/service/IAppBackendService.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan {

class LoadCategoriesController final : public di::IInitializable, public IDisposable {
public:
    using Interfaces = di::Interfaces<>;
    using Inject = di::Inject<AppCommands, AppBackendUserModel, IAppBackendService>;
    LoadCategoriesController(std::shared_ptr<AppCommands> appCommands, std::shared_ptr<AppBackendUserModel> userModel,
                             std::shared_ptr<IAppBackendService> backend);
    ~LoadCategoriesController() override;

    void Initialize() override;
    void Dispose() override;

    // Seconds between the tries of a load that meets no connection or an HTTP error.
    static constexpr double RetryDelaySeconds = 1.0;

private:
    rx::Observable<AppBackendUserModel::CategoryList> Load() const;

    std::shared_ptr<AppCommands> appCommands_;
    std::shared_ptr<AppBackendUserModel> userModel_;
    std::shared_ptr<IAppBackendService> backend_;
    CompositeDisposable disposables_;
};

}  // namespace korvan
