/*
 * Brings the cached shader bundles in line with the backend's list and serves shaders from them.
 * Initialize() fetches the list and RunPass() walks it; each item ends in ItemDone(), directly
 * when cached or through OnDownloaded(), and the last one leads to Finish(), which deletes
 * unlisted bundles. The first error goes to FailPass(), which closes the pass. Callbacks may
 * arrive late or while a call is still running, so they carry their pass number and are dropped
 * unless it equals pass_ and passOpen_ is set. LoadShader() opens bundles on demand and keeps them
 * in loadedAssetBundles_.
 */
#include "spots/assets/shaders/RuntimeShadersWithFileCache.h"

#include <algorithm>
#include <filesystem>
#include <numeric>

#include "core/extensions/StringExtensions.h"
#include "platform/crypto/Hash.h"
#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/rx/Creation.h"
#include "platform/rx/TimeOperators.h"

namespace korvan {

namespace {

// A downloaded file that was not where the downloader said.
class ShaderFileNotFound : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Takes "shaders/fog.v2.bundle" to "fog.v2": only the last extension goes. A name whose sole dot
// comes first, such as ".bundle", is kept whole, since cutting it would leave nothing.
std::string FileNameWithoutExtension(const std::string& url) {
    const std::string path = StringExtensions::TrimUriQuery(url);
    const auto slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    return name;
}

}  // namespace

std::string RuntimeShadersWithFileCache::DefaultCacheDirectory() {
    return (std::filesystem::path(engine::Application::PersistentDataPath()) / "shaders").string();
}

RuntimeShadersWithFileCache::RuntimeShadersWithFileCache(std::shared_ptr<IBackendService> backend,
                                                         std::shared_ptr<IAssetDownloader<DownloadedFile>> downloader,
                                                         std::shared_ptr<IRuntimeShadersFilesRepository> repository,
                                                         std::shared_ptr<ClearCachesController> clearCaches,
                                                         std::shared_ptr<RuntimeShadersSettings> settings)
    : backend_(std::move(backend)),
      downloader_(std::move(downloader)),
      repository_(std::move(repository)),
      clearCaches_(std::move(clearCaches)),
      settings_(settings ? *settings : RuntimeShadersSettings()),
      cacheDirectory_(settings_.CacheDirectory.empty() ? DefaultCacheDirectory() : settings_.CacheDirectory),
      retryDelay_(settings_.RetryDelaySeconds) {
    // The repository has to be loaded before Initialize(), because a pass compares the list with
    // its records.
    repository_->Initialize(cacheDirectory_);
    if (clearCaches_) clearCaches_->AddHandler(*this);
    Initialize();
}

RuntimeShadersWithFileCache::~RuntimeShadersWithFileCache() { Dispose(); }

std::string RuntimeShadersWithFileCache::BundleFilePath(const std::string& url) const {
    const std::string bundleUrl = StringExtensions::TrimUriQuery(url);
    RuntimeShaderFilesRepositoryItem stored;
    // A bundle already stored keeps its file, wherever that is.
    if (repository_->TryGetByUrl(bundleUrl, stored)) return stored.AssetBundleFilePath;
    // Reached when the url has no usable record. The plain name is taken unless a record with an
    // existing file holds it; then "fog.shaderBundle" becomes "fog-" plus 16 hex digits of the
    // url's hash, which gives the same url the same name each time.
    const std::string name = StringExtensions::ReplaceInvalidFileNameChars(FileNameWithoutExtension(url), '_');
    const std::filesystem::path folder(cacheDirectory_);
    const std::string plain = (folder / (name + std::string(kBundleExtension))).string();
    if (!repository_->TryGetByPath(plain, stored)) return plain;
    // Another bundle with the same file name lives there: the two must not replace each other.
    return (folder / (name + "-" + crypto::Sha256Hex(bundleUrl).substr(0, 16) + std::string(kBundleExtension)))
        .string();
}

void RuntimeShadersWithFileCache::Initialize() {
    if (disposed_) return;
    const auto state = state_.Value();
    // A list request or a pass is already under way and will end in Ready or a failure state. From
    // Ready or a failure state the list is fetched afresh.
    if (state == RuntimeShadersStates::Initializing || state == RuntimeShadersStates::Loading) return;
    // This call takes the place of a waiting retry, which would otherwise start a second run
    // later.
    if (retryTimer_) retryTimer_->Dispose();
    state_.SetValue(RuntimeShadersStates::Initializing);
    rx::Observable<ShadersResponse> list;
    try {
        list = settings_.ListFromBackend ? backend_->LoadShaders() : rx::Return(ShadersResponse{});
    } catch (...) {
        // An exception thrown by the call itself becomes a failed observable, so both kinds of
        // failure end in OnInitializeFailed().
        list = rx::Throw<ShadersResponse>(std::current_exception());
    }
    if (listRequest_) listRequest_->Dispose();
    listRequest_ = list.Subscribe(
        [this](const ShadersResponse& response) {
            // Stored before the pass starts: RunPass() reads it, and a retried pass uses it again
            // without asking the backend.
            response_ = response;
            RunPass();
        },
        [this](std::exception_ptr error) { OnInitializeFailed(std::move(error)); });
}

void RuntimeShadersWithFileCache::OnInitializeFailed(std::exception_ptr error) {
    // Set before anyone is told, so that an observer calling Initialize() is not turned away by
    // the check for a running request.
    state_.SetValue(RuntimeShadersStates::InitializeFailed);
    if (initializeFailed_.HasObservers()) {
        initializeFailed_.OnNext(error);
        // With an observer there is no automatic retry; trying again is left to it.
        return;
    }
    ScheduleRetry([this] { Initialize(); }, error);
}

void RuntimeShadersWithFileCache::ScheduleRetry(std::function<void()> retry, const std::exception_ptr& error) {
    const double delay = retryDelay_;
    // With the default settings the delays run 1, 2, 4, 8, 16, 32, 60, 60: after 32 the doubled 64
    // is cut to 60. The inner max keeps the first delay when the configured maximum is smaller.
    retryDelay_ = std::min(retryDelay_ * 2.0, std::max(settings_.MaxRetryDelaySeconds, settings_.RetryDelaySeconds));
    Log::Warning("runtime shaders: {}; trying again in {:g} s", Log::Describe(error), delay);
    if (retryTimer_) retryTimer_->Dispose();
    pendingRetry_ = std::move(retry);
    // The retry may schedule the next one, replacing this timer while it fires: nothing of the
    // callback is used after the call.
    retryTimer_ = rx::Timer(delay, rx::Clock::Unscaled).Subscribe([this](int64_t) {
        // Moved into a local first, because the retry may reach ScheduleRetry() and assign
        // pendingRetry_ while it is still running.
        auto retry = std::move(pendingRetry_);
        pendingRetry_ = nullptr;
        if (retry) retry();
    });
}

void RuntimeShadersWithFileCache::RunPass() {
    downloads_.Clear();
    // From here on, callbacks of earlier downloads no longer match pass_ and do nothing.
    const std::uint64_t pass = ++pass_;
    passOpen_ = true;
    state_.SetValue(RuntimeShadersStates::Loading);
    // A copy, not a reference: a callback inside the loop below can lead to a new list, which
    // replaces response_.
    const auto items = response_ ? response_->Items : std::vector<ShadersResponse::Item>();
    const int total = static_cast<int>(items.size());
    progress_.assign(items.size(), 0.0f);
    loaded_ = 0;
    undownloadedUrls_.clear();
    // Without items ItemDone() would never be called, so the pass has to be finished here.
    if (total == 0) {
        loadingState_.SetValue({0, 0, 1.0f});
        Finish();
        return;
    }
    loadingState_.SetValue({total, 0, 0.0f});
    // A download may complete or fail while it is being subscribed to. The condition is checked
    // again for each item, so no further download starts once the pass is closed or replaced.
    for (std::size_t i = 0; i < items.size() && pass == pass_ && passOpen_; ++i) {
        const auto& item = items[i];
        RuntimeShaderFilesRepositoryItem stored;
        // Records hold the url without its query, so a changed query alone does not cause a
        // download. An equal date counts as current, and a record whose file has vanished is not
        // found, which downloads the bundle again.
        if (repository_->TryGetByUrl(StringExtensions::TrimUriQuery(item.Url), stored) &&
            stored.LastUpdated >= item.LastUpdated) {
            ItemDone(pass, i);
            continue;
        }
        auto subscription = downloader_
                                ->DownloadAsset(item.Url,
                                                [this, pass, i](float progress) {
                                                    // Only noted here; observers of the loading state
                                                    // see it with the next ItemDone().
                                                    if (pass == pass_ && i < progress_.size()) progress_[i] = progress;
                                                })
                                .Subscribe([this, pass, i, item](const std::shared_ptr<DownloadedFile>& file) {
                                    OnDownloaded(pass, i, item, file);
                                },
                                           [this, pass](std::exception_ptr error) { FailPass(pass, std::move(error)); });
        // If the subscription already ended or replaced the pass, adding it would put it among
        // downloads it does not belong to.
        if (pass == pass_ && passOpen_) downloads_.Add(std::move(subscription));
    }
}

void RuntimeShadersWithFileCache::OnDownloaded(std::uint64_t pass, std::size_t index, const ShadersResponse::Item& item,
                                               const std::shared_ptr<DownloadedFile>& file) {
    if (pass != pass_ || !passOpen_) return;
    const std::string url = StringExtensions::TrimUriQuery(item.Url);
    if (!file) {
        Log::Warning("shader bundle '{}' could not be downloaded (the download delivered no file); its shaders are "
                     "missing until it can be",
                     item.Url);
        // Kept so that LoadShader() can name the likely cause when a shader is missing.
        undownloadedUrls_.push_back(item.Url);
        ItemDone(pass, index);
        return;
    }
    if (!engine::Files::Exists(file->Path)) {
        FailPass(pass, std::make_exception_ptr(ShaderFileNotFound("shader not found")));
        return;
    }
    // Asked now rather than when the download starts: of two new bundles with the same file name,
    // the second sees the first one's records and gets the hashed name.
    const std::string target = BundleFilePath(item.Url);
    std::shared_ptr<const ShaderBundle> bundle;
    try {
        // Read before it replaces anything: a broken bundle leaves the cache as it was.
        bundle = ShaderBundle::Open(file->Path);
        // The folder was created at construction but may have been deleted since.
        engine::Files::CreateDirectory(cacheDirectory_);
        engine::Files::Move(file->Path, target);
    } catch (...) {
        engine::Files::DeleteQuietly(file->Path);
        FailPass(pass, std::current_exception());
        return;
    }
    // The shaders of the replaced file go with it.
    loadedAssetBundles_.erase(target);
    // The move has put a file at the target, so TryGetByPath() finds its old records. A bundle
    // with three shaders has three, and each round drops one until the lookup fails.
    RuntimeShaderFilesRepositoryItem old;
    while (repository_->TryGetByPath(target, old)) repository_->Remove(old, false);
    // The bundle was read into memory by Open(), so it does not matter that its file has moved.
    // Each shader gets its own record, all with the same path, url and date, and one Save() writes
    // them together.
    for (const auto& asset : bundle->AssetNames())
        if (auto shader = bundle->LoadShader(asset))
            repository_->Add({shader->Name(), asset, target, url, item.LastUpdated}, false);
    try {
        repository_->Save();
    } catch (...) {
        FailPass(pass, std::current_exception());
        return;
    }
    ItemDone(pass, index);
}

void RuntimeShadersWithFileCache::ItemDone(std::uint64_t pass, std::size_t index) {
    if (pass != pass_ || !passOpen_) return;
    progress_[index] = 1.0f;
    ++loaded_;
    const int total = static_cast<int>(progress_.size());
    // Done items count as 1: with two of four done, one at 0.5 and one at 0, the average is 2.5 /
    // 4 = 0.625.
    const float average = std::accumulate(progress_.begin(), progress_.end(), 0.0f) / static_cast<float>(total);
    loadingState_.SetValue({total, loaded_, average});
    if (loaded_ == total) Finish();
}

void RuntimeShadersWithFileCache::FailPass(std::uint64_t pass, std::exception_ptr error) {
    if (pass != pass_ || !passOpen_) return;
    // Closed before the downloads are cancelled, so that one pass reports one failure. Bundles
    // stored before it keep their records, and the next pass skips them.
    passOpen_ = false;
    downloads_.Clear();
    // In the failure state while a retry waits, so that an Initialize() tries again at once.
    state_.SetValue(RuntimeShadersStates::LoadingFailed);
    if (!loadingFailed_.HasObservers()) {
        // Repeats the pass with the list already received, not the list request.
        ScheduleRetry([this] { RunPass(); }, error);
        return;
    }
    Log::Warning("runtime shaders: {}", Log::Describe(error));
    loadingFailed_.OnNext(error);
}

void RuntimeShadersWithFileCache::Finish() {
    passOpen_ = false;
    retryDelay_ = settings_.RetryDelaySeconds;
    state_.SetValue(RuntimeShadersStates::Ready);
    // Reached only after a complete pass, so a failed one never deletes bundles.
    CleanDirectory();
}

void RuntimeShadersWithFileCache::CleanDirectory() {
    // Starts with every bundle file in the folder and strikes out those still listed; an empty
    // list therefore empties the cache. Paths are compared as strings, so GetFiles() has to spell
    // them as BundleFilePath() does.
    auto files = engine::Files::GetFiles(cacheDirectory_, std::string(kBundleExtension));
    if (response_) {
        for (const auto& item : response_->Items) {
            RuntimeShaderFilesRepositoryItem stored;
            // Dates are not compared here: an older copy stays when the newer download delivered
            // no file.
            if (!repository_->TryGetByUrl(StringExtensions::TrimUriQuery(item.Url), stored)) continue;
            files.erase(std::remove(files.begin(), files.end(), stored.AssetBundleFilePath), files.end());
        }
    }
    bool removed = false;
    for (const auto& file : files) {
        // The records go before the file, since the lookup ignores records without a file.
        // Remove() must stand left of the "||": on the right it would be skipped once removed is
        // true, and the loop would not end.
        RuntimeShaderFilesRepositoryItem stored;
        while (repository_->TryGetByPath(file, stored)) removed = repository_->Remove(stored, false) || removed;
        loadedAssetBundles_.erase(file);
        engine::Files::DeleteQuietly(file);
    }
    if (!removed) return;
    try {
        repository_->Save();
    } catch (...) {
        // The pass has already succeeded, so this is only logged. Records left in the file point
        // to deleted bundles and are dropped by the repository's next Initialize().
        Log::Exception(std::current_exception());
    }
}

std::shared_ptr<const render::Shader> RuntimeShadersWithFileCache::LoadShader(const std::string& name) {
    RuntimeShaderFilesRepositoryItem item;
    if (!repository_->TryGetByName(name, item)) {
        if (undownloadedUrls_.empty())
            Log::Warning("runtime shader '{}' is in no downloaded shader bundle", name);
        else
            Log::Warning("runtime shader '{}' is in no downloaded shader bundle; {} bundle(s) could not be downloaded, "
                         "the first being '{}'",
                         name, undownloadedUrls_.size(), undownloadedUrls_.front());
        return nullptr;
    }
    // A bundle is opened for its first shader and shared by the later ones.
    auto open = loadedAssetBundles_.find(item.AssetBundleFilePath);
    if (open == loadedAssetBundles_.end()) {
        std::shared_ptr<const ShaderBundle> bundle;
        try {
            bundle = ShaderBundle::Open(item.AssetBundleFilePath);
        } catch (...) {
            Log::Warning("runtime shader '{}': {}", name, Log::Describe(std::current_exception()));
            return nullptr;
        }
        open = loadedAssetBundles_.emplace(item.AssetBundleFilePath, LoadedAssetBundleItem{bundle, {}, {}}).first;
    }
    auto& loaded = open->second;
    // LoadedShaderNames and LoadedShaders run in parallel: the index of a name is the index of its
    // shader. Repeated calls return the same object until it is unloaded.
    const auto known = std::find(loaded.LoadedShaderNames.begin(), loaded.LoadedShaderNames.end(), name);
    if (known != loaded.LoadedShaderNames.end()) return loaded.LoadedShaders[known - loaded.LoadedShaderNames.begin()];
    auto shader = loaded.LoadedAssetBundle->LoadShader(item.ShaderAssetName);
    // A null result is not remembered, so a later call asks the bundle again.
    if (shader) {
        loaded.LoadedShaderNames.push_back(name);
        loaded.LoadedShaders.push_back(shader);
    }
    return shader;
}

void RuntimeShadersWithFileCache::UnloadShader(const std::string& name) {
    RuntimeShaderFilesRepositoryItem item;
    if (!repository_->TryGetByName(name, item)) return;
    const auto open = loadedAssetBundles_.find(item.AssetBundleFilePath);
    if (open == loadedAssetBundles_.end()) return;
    auto& loaded = open->second;
    const auto known = std::find(loaded.LoadedShaderNames.begin(), loaded.LoadedShaderNames.end(), name);
    if (known == loaded.LoadedShaderNames.end()) return;
    // The shader goes first, because its index is computed from known, which the erase of the name
    // invalidates.
    loaded.LoadedShaders.erase(loaded.LoadedShaders.begin() + (known - loaded.LoadedShaderNames.begin()));
    loaded.LoadedShaderNames.erase(known);
    // The last shader closes its bundle. Shaders still held by callers live on through their own
    // shared_ptr.
    if (loaded.LoadedShaders.empty()) loadedAssetBundles_.erase(open);
}

void RuntimeShadersWithFileCache::Dispose() {
    if (disposed_) return;
    // Set first, so that a repeated call, such as the one from the destructor, returns at once and
    // Initialize() does nothing from now on.
    disposed_ = true;
    ++pass_;
    passOpen_ = false;
    if (listRequest_) listRequest_->Dispose();
    if (retryTimer_) retryTimer_->Dispose();
    downloads_.Dispose();
    CloseAllBundles();
    if (clearCaches_) clearCaches_->RemoveHandler(*this);
    initializeFailed_.OnCompleted();
    loadingFailed_.OnCompleted();
}

}  // namespace korvan
