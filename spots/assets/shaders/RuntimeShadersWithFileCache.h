#pragma once
// Runtime shaders from the bundles the backend lists for this platform, downloaded into a folder
// that survives restarts and recorded in "shaders.repo".

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/service/IBackendService.h"
#include "core/assets/IRuntimeShaders.h"
#include "platform/di/Inject.h"
#include "platform/rx/CompositeDisposable.h"
#include "platform/rx/Subject.h"
#include "spots/assets/ClearCachesController.h"
#include "spots/assets/DownloadedFile.h"
#include "spots/assets/IAssetDownloader.h"
#include "spots/assets/shaders/IRuntimeShadersFilesRepository.h"
#include "spots/assets/shaders/RuntimeShadersSettings.h"
#include "spots/assets/shaders/ShaderBundle.h"

namespace korvan {

// One for the app, created at once; construction initialises the repository and starts
// Initialize(). A pass downloads only the bundles whose published date is newer than the
// repository's, so a start with an unchanged list downloads nothing. A downloaded bundle is
// validated before it replaces the cached file, so a broken one leaves the cache as it was and
// fails the pass. A bundle that cannot be downloaded counts as done (its shaders fall back), with
// a warning naming its url. A failure nobody observes is retried after a growing delay; while the
// retry waits the state is the failure's, and Initialize() tries again at once.
// Open bundles are closed when no space is left. Main-thread only.
class RuntimeShadersWithFileCache final : public IRuntimeShaders, public IClearCacheHandler, public IDisposable {
public:
    static constexpr std::string_view kBundleExtension = ".shaderBundle";
    // "shaders" in the app's persistent data folder.
    static std::string DefaultCacheDirectory();

    using Interfaces = di::Interfaces<IRuntimeShaders>;
    using Inject = di::Inject<IBackendService, IAssetDownloader<DownloadedFile>, IRuntimeShadersFilesRepository,
                              ClearCachesController, di::Optional<RuntimeShadersSettings>>;
    RuntimeShadersWithFileCache(std::shared_ptr<IBackendService> backend,
                                std::shared_ptr<IAssetDownloader<DownloadedFile>> downloader,
                                std::shared_ptr<IRuntimeShadersFilesRepository> repository,
                                std::shared_ptr<ClearCachesController> clearCaches,
                                std::shared_ptr<RuntimeShadersSettings> settings);
    ~RuntimeShadersWithFileCache() override;

    void Initialize() override;
    rx::ReadOnlyReactiveProperty<RuntimeShadersStates> State() const override { return state_; }
    rx::ReadOnlyReactiveProperty<RuntimeShadersLoadingState> LoadingState() const override { return loadingState_; }
    rx::Observable<std::exception_ptr> InitializeFailed() const override { return initializeFailed_; }
    rx::Observable<std::exception_ptr> LoadingFailed() const override { return loadingFailed_; }
    // None for a name no downloaded bundle holds (logged with the name), a bundle file that
    // vanished or one that cannot be opened.
    std::shared_ptr<const render::Shader> LoadShader(const std::string& name) override;
    void UnloadShader(const std::string& name) override;

    void HandleClearCacheAllSpacesLoaded() override {}
    void HandleClearCacheAllSpacesRemoved() override { CloseAllBundles(); }

    void Dispose() override;

    const std::string& CacheDirectory() const { return cacheDirectory_; }
    // The bundle file of a url: its file name without query and extension, with the characters a
    // file name cannot hold replaced by "_", followed by kBundleExtension.
    std::string BundleFilePath(const std::string& url) const;
    // The delay before the next unobserved retry.
    double NextRetryDelaySeconds() const { return retryDelay_; }

private:
    struct LoadedAssetBundleItem {
        std::shared_ptr<const ShaderBundle> LoadedAssetBundle;
        std::vector<std::shared_ptr<const render::Shader>> LoadedShaders;
        std::vector<std::string> LoadedShaderNames;
    };

    void OnInitializeFailed(std::exception_ptr error);
    void RunPass();
    void OnDownloaded(std::uint64_t pass, std::size_t index, const ShadersResponse::Item& item,
                      const std::shared_ptr<DownloadedFile>& file);
    void ItemDone(std::uint64_t pass, std::size_t index);
    void FailPass(std::uint64_t pass, std::exception_ptr error);
    void Finish();
    void CleanDirectory();
    void ScheduleRetry(std::function<void()> retry, const std::exception_ptr& error);
    void CloseAllBundles() { loadedAssetBundles_.clear(); }

    std::shared_ptr<IBackendService> backend_;
    std::shared_ptr<IAssetDownloader<DownloadedFile>> downloader_;
    std::shared_ptr<IRuntimeShadersFilesRepository> repository_;
    std::shared_ptr<ClearCachesController> clearCaches_;
    RuntimeShadersSettings settings_;
    std::string cacheDirectory_;

    rx::ReactiveProperty<RuntimeShadersStates> state_{RuntimeShadersStates::None};
    rx::ReactiveProperty<RuntimeShadersLoadingState> loadingState_{RuntimeShadersLoadingState{}};
    rx::Subject<std::exception_ptr> initializeFailed_;
    rx::Subject<std::exception_ptr> loadingFailed_;

    DisposablePtr listRequest_;
    DisposablePtr retryTimer_;
    std::function<void()> pendingRetry_;
    CompositeDisposable downloads_;
    std::uint64_t pass_ = 0;  // the current pass; callbacks of older passes are ignored
    bool passOpen_ = false;
    std::vector<float> progress_;
    int loaded_ = 0;
    double retryDelay_;
    std::optional<ShadersResponse> response_;
    std::vector<std::string> undownloadedUrls_;  // of the last pass
    std::map<std::string, LoadedAssetBundleItem> loadedAssetBundles_;  // by bundle file path
    bool disposed_ = false;
};

}  // namespace korvan
