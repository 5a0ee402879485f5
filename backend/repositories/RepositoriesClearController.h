#pragma once
// Empties every clearable repository (in binding order) each time the app refreshes its feeds, so
// that pages reload fresh records. Initialised and disposed by its container; main thread.

#include <memory>
#include <vector>

#include "backend/repositories/IClearableRepository.h"
#include "platform/di/Lifecycle.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Observable.h"
#include "platform/rx/Unit.h"

namespace korvan {

class RepositoriesClearController final : public di::IInitializable, public IDisposable {
public:
    // `refreshFeeds` is the app's feed refresh command, as a stream of one value per execution.
    RepositoriesClearController(rx::Observable<rx::Unit> refreshFeeds,
                                std::vector<std::shared_ptr<IClearableRepository>> repositories);
    ~RepositoriesClearController() override;

    void Initialize() override;
    void Dispose() override;

private:
    rx::Observable<rx::Unit> refreshFeeds_;
    std::vector<std::shared_ptr<IClearableRepository>> repositories_;
    CompositeDisposable disposables_;
};

}  // namespace korvan
