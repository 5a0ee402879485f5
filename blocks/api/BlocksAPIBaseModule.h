#pragma once
// The base of script API modules. A space's modules are made by its Blocks controller and shared
// by all its engines; a module learns on whose behalf it runs from `engine()`. Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "blocks/IBlocksController.h"
#include "blocks/api/Mappings.h"
#include "platform/rx/CompositeDisposable.h"

namespace korvan::blocks {

class BlocksAPIBaseModule : public IDisposable {
public:
    explicit BlocksAPIBaseModule(IBlocksController& controller);
    ~BlocksAPIBaseModule() override;

    // Fresh records on every call and no other effect: engines call it twice each when they load.
    virtual std::vector<Mapping> Register() = 0;
    // Ends the pending frame callbacks and the script objects made for the module.
    void Dispose() override;

    // Register, keeping the records in functionMappings.
    const std::vector<Mapping>& Load();
    const std::vector<Mapping>& functionMappings() const { return functionMappings_; }

    BlocksEngine* engine() const { return controller_->currentEngineContext(); }
    IBlocksController& blocksController() const { return *controller_; }
    BlocksModuleManager& moduleManager() const { return controller_->blocksModuleManager(); }
    CompositeDisposable& disposables() { return disposables_; }

    // Runs `action` once at the next frame's update (next physics step); nothing without one.
    void RunInNextFrame(std::function<void()> action);
    void RunInNextPhysicsStep(std::function<void()> action);

private:
    IBlocksController* controller_;
    CompositeDisposable disposables_;
    std::vector<Mapping> functionMappings_;
};

// The first module of the controller's set that is a T, or none.
template <class T>
T* FindModule(const IBlocksController& controller) {
    for (const auto& module : controller.modules())
        if (auto* found = dynamic_cast<T*>(module.get())) return found;
    return nullptr;
}

// The base of objects a module hands to scripts: made with Make, they end with their module.
class BlocksAPIBaseObject : public IBlocksAPIObject, public IDisposable {
public:
    explicit BlocksAPIBaseObject(BlocksAPIBaseModule& module) : module_(&module) {}
    void Dispose() override {}

    template <class T, class... Args>
    static std::shared_ptr<T> Make(BlocksAPIBaseModule& module, Args&&... args) {
        auto object = std::make_shared<T>(module, std::forward<Args>(args)...);
        module.disposables().Add(object);
        return object;
    }
    // The same for objects whose constructor takes their own module's type.
    template <class T, class M, class... Args>
    static std::shared_ptr<T> MakeFor(M& module, Args&&... args) {
        auto object = std::make_shared<T>(module, std::forward<Args>(args)...);
        module.disposables().Add(object);
        return object;
    }

protected:
    BlocksAPIBaseModule& module() const { return *module_; }

private:
    BlocksAPIBaseModule* module_;
};

}  // namespace korvan::blocks
