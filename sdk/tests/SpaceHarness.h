#pragma once
// A stepped runtime with the project container installed through KorvanSDK, as a program starts
// it (the backend at the settings' address, the defaults when none), and helpers to read a space's spots and containers.

#include <memory>
#include <string>
#include <vector>

#include "sdk/KorvanCoreInstaller.h"
#include "sdk/KorvanSDK.h"
#include "platform/di/GameObjectContext.h"
#include "platform/di/ProjectContext.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/testing/TestRuntime.h"

namespace korvan::testing {

class SpaceHarness {
public:
    // Runtime shaders without a list from the backend: ready at once, with none.
    static RuntimeShadersSettings LocalShaders() {
        RuntimeShadersSettings settings;
        settings.ListFromBackend = false;
        return settings;
    }

    explicit SpaceHarness(std::shared_ptr<SpotTemplates> templates, RuntimeShadersSettings shaders = LocalShaders(),
                          std::shared_ptr<BackendSettings> backend = nullptr) {
        logSubscription_ = Log::OnMessage([this](const LogMessage& message) {
            if (message.level >= LogLevel::Error) errors.push_back(message.text);
        });
        KorvanCoreInstaller::Settings settings;
        settings.SpotsSettings = std::make_shared<SpotsSettingsAsset>(std::move(templates));
        settings.RuntimeShaders = std::move(shaders);
        settings.BackendSettings = std::move(backend);
        engine::Resources::Add("Installers/KorvanCoreInstaller", std::make_shared<KorvanCoreInstaller>(settings));
        KorvanSDK::Initialize();
        di::ProjectContext::Instance().Install();
        di::ProjectContext::Instance().Initialize();
    }
    ~SpaceHarness() {
        KorvanSDK::Shutdown();
        di::ProjectContext::ResetInstance();
        logSubscription_->Dispose();
    }

    di::DiContainer& Project() { return *di::ProjectContext::Instance().Container(); }
    void Tick(int frames = 1) { runtime.Tick(frames); }

    // The container of an object made from a template.
    static std::shared_ptr<di::DiContainer> ContainerOf(const engine::Ref<engine::GameObject>& object) {
        auto context = object ? object->GetComponent<di::GameObjectContext>() : nullptr;
        return context ? context->Container() : nullptr;
    }

    TestRuntime runtime;
    std::vector<std::string> errors;  // error log lines

private:
    DisposablePtr logSubscription_;
};

}  // namespace korvan::testing
