/*
 * Clears the repositories in the order given whenever the refresh stream emits, from Initialize
 * until Dispose.
 */
#include "backend/repositories/RepositoriesClearController.h"

#include "platform/engine/Log.h"

namespace korvan {

RepositoriesClearController::RepositoriesClearController(
    rx::Observable<rx::Unit> refreshFeeds, std::vector<std::shared_ptr<IClearableRepository>> repositories)
    : refreshFeeds_(std::move(refreshFeeds)), repositories_(std::move(repositories)) {}

RepositoriesClearController::~RepositoriesClearController() = default;

void RepositoriesClearController::Initialize() {
    // The value handler captures this, so the subscription is kept in disposables_, where Dispose
    // can end it before the controller goes away.
    AddTo(refreshFeeds_.Subscribe(
              [this] {
                  for (const auto& repository : repositories_) repository->Clear();
              },
              [](std::exception_ptr error) { Log::Exception(error); }),
          disposables_);
}

void RepositoriesClearController::Dispose() { disposables_.Dispose(); }

}  // namespace korvan
