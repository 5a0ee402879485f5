#pragma once
// Decides when the assets held for loading spaces can go: when every open space has loaded, and
// when no space is left. At each of these moments it empties the bytes cache and notifies every
// registered handler.

#include <memory>
#include <utility>
#include <vector>

#include "platform/di/Inject.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/ReactiveProperty.h"
#include "spots/assets/IAssetDownloader.h"
#include "spots/assets/IClearCacheHandler.h"

namespace korvan {

class ClearCacheHelper;

// One for the app, bound under its own type. Main thread only; notifications run synchronously.
// Handlers and helpers are held by reference: each removes itself before it is destroyed (or the
// controller is disposed first).
class ClearCachesController final : public IDisposable {
public:
    using Interfaces = di::Interfaces<>;
    using Inject = di::Inject<IAssetCache<ByteArray>>;
    explicit ClearCachesController(std::shared_ptr<IAssetCache<ByteArray>> bytesCache);
    ~ClearCachesController() override;

    // A space's helper: its load flag's changes (not its current value) run the check; the check
    // also runs once at once. A helper already known is ignored.
    void AddHelper(ClearCacheHelper& helper);
    // Forgets a known helper and runs the check.
    void RemoveHelper(ClearCacheHelper& helper);

    // Handlers are notified in the order added; adding one twice keeps one entry. A handler may
    // remove itself (or another) while it is notified.
    void AddHandler(IClearCacheHandler& handler);
    void RemoveHandler(IClearCacheHandler& handler);

    // Clear and send that notification now, whatever the spaces' state.
    void ForceNotifyAllSpacesLoaded();
    void ForceNotifyAllSpacesRemoved();

    // Clears, sends both notifications (loaded, then removed) and forgets helpers and handlers.
    void Dispose() override;

private:
    void Check();
    void Clear();
    void NotifyAllSpacesLoaded();
    void NotifyAllSpacesRemoved();

    std::shared_ptr<IAssetCache<ByteArray>> bytesCache_;
    std::vector<std::pair<ClearCacheHelper*, DisposablePtr>> helpers_;
    std::vector<IClearCacheHandler*> handlers_;
    bool disposed_ = false;
};

// One per space, in the space's own container: tells the controller whether its space is loaded.
// Adds itself to the controller when made, removes itself when disposed.
class ClearCacheHelper final : public IDisposable {
public:
    // Follows `isLoaded`, the space model's load flag.
    ClearCacheHelper(std::shared_ptr<ClearCachesController> controller, rx::ReadOnlyReactiveProperty<bool> isLoaded);
    ~ClearCacheHelper() override;
    // From a space's container: the controller and the SpaceModel's IsLoaded.
    static std::shared_ptr<ClearCacheHelper> Create(di::InjectContext& context);

    const rx::ReadOnlyReactiveProperty<bool>& IsLoaded() const { return isLoaded_; }

    void Dispose() override;

private:
    std::shared_ptr<ClearCachesController> controller_;
    rx::ReadOnlyReactiveProperty<bool> isLoaded_;
    bool disposed_ = false;
};

}  // namespace korvan
