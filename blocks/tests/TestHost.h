/*
 * Stands in for the blocks controller so that tests can run scripts without a space. The host
 * builds its modules first, passing itself to each factory, and then makes engines on demand that
 * reach those modules and the shared managers through it. Tests steer it through public fields:
 * they move the clock, set the current engine or a camera, and read back the captured log texts.
 * Teardown runs the other way, with engines going before the modules.
 */
#pragma once
// A Blocks host without a space: the core modules, a module manager, engines made by the test, and
// a script clock the test moves.

#include <memory>
#include <string>
#include <vector>

#include "blocks/BlocksController.h"
#include "blocks/BlocksEngine.h"
#include "blocks/api/Modules.h"
#include "core/player/PlayerCamera.h"
#include "platform/engine/Log.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::blocks::testing {

// A player camera standing on an object of its own, for hosts that need one.
class FakeCamera final : public IPlayerCamera {
public:
    FakeCamera() : object_(engine::GameObject::Create("camera")) {}
    engine::Ref<engine::GameObject> gameObject() const override { return object_; }
    engine::Ref<engine::Transform> transform() const override { return &object_->GetTransform(); }
    engine::Ref<render::Camera> camera() const override { return nullptr; }
    float nearClipPlane() const override { return 0.1f; }
    float farClipPlane() const override { return 100.0f; }

private:
    engine::Ref<engine::GameObject> object_;
};

class TestHost final : public IBlocksController {
public:
    // Listening to the log starts before the factories run, so messages logged while modules are
    // being made are captured too. The factories run in the body, when all members of the host
    // already exist, so they may use the controller they are given.
    explicit TestHost(std::vector<ModuleFactory> factories = DefaultModules(), ISpaceInputModel* inputModel = nullptr) {
        input = inputModel;
        logSubscription_ = Log::OnMessage([this](const LogMessage& message) {
            if (message.level >= LogLevel::Error) errors.push_back(message.text);
            if (message.level == LogLevel::Info) infos.push_back(message.text);
            if (message.level == LogLevel::Warning) warnings.push_back(message.text);
        });
        for (const auto& factory : factories) modules_.push_back(factory(*this));
    }
    // Engines go first, while the modules they use are still live. The log subscription ends last,
    // so errors logged during either step still land in the vectors; its callback holds `this` and
    // must not outlast them.
    ~TestHost() override {
        for (auto& engine : engines) engine->Dispose();
        for (auto& module : modules_) module->Dispose();
        logSubscription_->Dispose();
    }

    // An engine without an owner spot, its Init already run.
    BlocksEngine& Engine(const std::string& json, const std::string& name = "Script") {
        // Held by pointer, so the returned reference stays valid when later calls grow the vector.
        engines.push_back(std::make_unique<BlocksEngine>(nullptr, nullptr, nullptr,
                                                         std::vector<std::shared_ptr<ISpotModel>>{}, json, *this));
        auto& engine = *engines.back();
        const_cast<std::string&>(engine.codeSpotName()) = name;
        // The name is set before this call, so the init script already runs under it.
        engine.OnAllCodeSpotsLoaded();
        return engine;
    }

    BlocksModuleManager& blocksModuleManager() override { return manager; }
    BlocksEngine* currentEngineContext() const override { return current; }
    const std::vector<std::shared_ptr<BlocksAPIBaseModule>>& modules() const override { return modules_; }
    const rx::ReactiveCommand<>& Reset() const override { return reset_; }
    const rx::Subject<BlocksSpot*>& OnSpotMoved() const override { return spotMoved_; }
    BlocksSpotAttachmentManager& blocksSpotAttachmentManager() override { return attachments; }
    IPlayerCamera* playerCamera() const override { return camera; }
    ISpaceInputModel* spaceInputModel() const override { return input; }
    BlocksEngine* FindReference(const Guid&) override { return nullptr; }
    void HintCodespotDependency(const Guid&) override {}
    SpaceModel* spaceModel() const override { return nullptr; }
    void ResetAllConstraints() override {}
    ScriptValue InvokeJSWithContext(BlocksEngine* engine, const std::string& name,
                                    const std::vector<ScriptValue>& parameters) override {
        current = engine;
        engine->ResetConstraints();
        return engine->Invoke(name, parameters);
    }
    // Puts the earlier context back on a normal return and on an exception, which is then passed
    // on. Nested calls therefore end up in the outer engine's context again.
    bool InvokeWithContext(BlocksEngine* engine, const std::function<void()>& action) override {
        auto* previous = current;
        current = engine;
        engine->ResetConstraints();
        try {
            action();
        } catch (...) {
            current = previous;
            throw;
        }
        current = previous;
        return true;
    }
    void SetEngineContext(BlocksEngine* engine) override { current = engine; }
    std::function<double()> scriptClock() const override {
        // Reads the field at each call, so a clock handed out earlier follows when a test moves
        // the time. It holds `this` and must not outlive the host.
        return [this] { return clock; };
    }

    korvan::testing::TestRuntime runtime;  // first: the module manager subscribes to its frames
    BlocksModuleManager manager;
    BlocksSpotAttachmentManager attachments;
    std::vector<std::unique_ptr<BlocksEngine>> engines;
    BlocksEngine* current = nullptr;
    IPlayerCamera* camera = nullptr;  // none unless a test sets one
    ISpaceInputModel* input = nullptr;  // the one given when made
    double clock = 0.0;
    std::vector<std::string> errors, infos, warnings;

private:
    std::vector<std::shared_ptr<BlocksAPIBaseModule>> modules_;
    rx::ReactiveCommand<> reset_;
    rx::Subject<BlocksSpot*> spotMoved_;
    DisposablePtr logSubscription_;
};

}  // namespace korvan::blocks::testing
