#pragma once
// Turns the space model's Load command into the loading of every spot and keeps the model's load
// state, progress and errors up to date.
//
// One frame after Load, it waits for the runtime shaders when a spot needs them, then loads every
// spot and follows their states, progress and errors at most once a frame; it ends Loaded, or
// Failed with the collected spot errors. It also loads by itself when AutoLoad is set, and returns
// the model to None when the data changes. A shader failure fails that load with the shaders'
// error; a later Load tries again.

#include <memory>
#include <vector>

#include "core/space/SpaceModel.h"
#include "platform/rx/CompositeDisposable.h"
#include "core/assets/IRuntimeShaders.h"

namespace korvan {

// One per space sub-container, subscribed from construction until disposal. Main thread only;
// every delay and sample counts frame updates.
class SpaceLoadController final : public IDisposable {
public:
    using Inject = di::Inject<SpaceModel, IRuntimeShaders>;
    using Interfaces = di::Interfaces<>;

    SpaceLoadController(std::shared_ptr<SpaceModel> model, std::shared_ptr<IRuntimeShaders> shaders);
    ~SpaceLoadController() override;

    void Dispose() override;

private:
    void PrepareLoad();
    rx::Observable<rx::Unit> ShaderGate();
    void CommenceLoad();
    void Cancel();
    void FailWith(std::exception_ptr error);

    std::shared_ptr<SpaceModel> model_;
    std::shared_ptr<IRuntimeShaders> shaders_;
    CompositeDisposable disposables_;
    CompositeDisposable loadDisposables_;
};

}  // namespace korvan
