#pragma once
// Stand-ins for what glTF scene loads need: a file downloader serving bytes by url, runtime
// shaders and actions that offer nothing, and a log listener.

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/actions/Actions.h"
#include "core/assets/IRuntimeShaders.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/rx/Creation.h"
#include "platform/rx/FrameOperators.h"
#include "platform/rx/Operators.h"
#include "spots/assets/DownloadedFile.h"
#include "spots/assets/IAssetDownloader.h"
#include "spots/tests/ShaderBundleFixtures.h"

namespace korvan::testing {

// Serves bytes by url: each download writes them to a new file and delivers it on the next
// frame, after reporting 0.5; an unknown url fails.
class FakeFileDownloader final : public IAssetDownloader<DownloadedFile> {
public:
    std::map<std::string, std::vector<std::uint8_t>> files;
    std::vector<std::string> asked;

    rx::Observable<std::shared_ptr<DownloadedFile>> DownloadAsset(const std::string& uri,
                                                                  std::function<void(float)> progress) override {
        asked.push_back(uri);
        auto found = files.find(uri);
        if (found == files.end())
            return rx::Throw<std::shared_ptr<DownloadedFile>>(std::runtime_error("404 for " + uri));
        // Inside the test runtime's own cache folder: test processes run side by side.
        const auto path = std::filesystem::path(engine::Application::TemporaryCachePath()) / ("download-" + std::to_string(++count_));
        testing::WriteFile(path, found->second);
        if (progress) progress(0.5f);
        return rx::NextFrame().Select([path = path.string(), progress](const rx::Unit&) {
            if (progress) progress(1.0f);
            return std::make_shared<DownloadedFile>(path);
        });
    }

private:
    int count_ = 0;
};

class NoRuntimeShaders final : public IRuntimeShaders {
public:
    void Initialize() override {}
    rx::ReadOnlyReactiveProperty<RuntimeShadersStates> State() const override { return state_; }
    rx::ReadOnlyReactiveProperty<RuntimeShadersLoadingState> LoadingState() const override { return loading_; }
    rx::Observable<std::exception_ptr> InitializeFailed() const override { return rx::Never<std::exception_ptr>(); }
    rx::Observable<std::exception_ptr> LoadingFailed() const override { return rx::Never<std::exception_ptr>(); }
    std::shared_ptr<const render::Shader> LoadShader(const std::string&) override { return nullptr; }
    void UnloadShader(const std::string&) override {}

private:
    rx::ReactiveProperty<RuntimeShadersStates> state_{RuntimeShadersStates::Ready};
    rx::ReactiveProperty<RuntimeShadersLoadingState> loading_{RuntimeShadersLoadingState{}};
};

class NoActions final : public ActionFactory {
public:
    std::shared_ptr<IAction> Create(const std::shared_ptr<ActionResponse>&) const override { return nullptr; }
};

// Warnings (or the lines of at least `minimum`) written while it lives.
class Warnings {
public:
    explicit Warnings(LogLevel minimum = LogLevel::Warning) {
        subscription_ = Log::OnMessage([this, minimum](const LogMessage& message) {
            if (message.level >= minimum) lines.push_back(message.text);
        });
    }
    ~Warnings() { subscription_->Dispose(); }
    std::string All() const {
        std::string all;
        for (const auto& line : lines) all += line + "\n";
        return all;
    }
    std::vector<std::string> lines;

private:
    DisposablePtr subscription_;
};

}  // namespace korvan::testing
