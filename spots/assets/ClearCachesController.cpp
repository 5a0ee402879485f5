/*
 * Tracks open spaces through their helpers and announces when all have loaded or none is left.
 * Each ClearCacheHelper registers itself on construction, and the controller subscribes to its
 * load flag. Adding or removing a helper, or a change of its flag, leads to Check(), which empties
 * the bytes cache first and then notifies the handlers synchronously.
 */
#include "spots/assets/ClearCachesController.h"

#include <algorithm>

#include "core/space/SpaceModel.h"
#include "platform/di/InjectContext.h"
#include "platform/rx/Operators.h"

namespace korvan {

ClearCachesController::ClearCachesController(std::shared_ptr<IAssetCache<ByteArray>> bytesCache)
    : bytesCache_(std::move(bytesCache)) {}

// The subscriptions call back into this object, so they must end with it. Unlike Dispose(), this
// notifies nobody; after Dispose() the list is already empty.
ClearCachesController::~ClearCachesController() {
    for (auto& [helper, subscription] : helpers_) subscription->Dispose();
}

void ClearCachesController::AddHelper(ClearCacheHelper& helper) {
    if (disposed_) return;
    for (const auto& entry : helpers_)
        if (entry.first == &helper) return;
    // Skip the current value: only changes of the flag run the check; the call below runs it once.
    auto subscription = helper.IsLoaded().Skip(1).Subscribe([this](bool) { Check(); });
    // The helper is listed before the check so that its own flag counts: with two loaded spaces,
    // adding a third that is still loading sends nothing.
    helpers_.emplace_back(&helper, std::move(subscription));
    Check();
}

void ClearCachesController::RemoveHelper(ClearCacheHelper& helper) {
    auto found = std::find_if(helpers_.begin(), helpers_.end(), [&](const auto& entry) { return entry.first == &helper; });
    if (found == helpers_.end()) return;
    // The subscription is moved out because erasing invalidates `found`. The entry must be gone
    // before Check(), which reads the flags of all listed helpers. With A loaded and B loading,
    // removing B announces "all loaded", and removing A after it announces "all removed".
    auto subscription = std::move(found->second);
    helpers_.erase(found);
    subscription->Dispose();
    Check();
}

void ClearCachesController::AddHandler(IClearCacheHandler& handler) {
    if (disposed_) return;
    if (std::find(handlers_.begin(), handlers_.end(), &handler) == handlers_.end()) handlers_.push_back(&handler);
}

void ClearCachesController::RemoveHandler(IClearCacheHandler& handler) {
    handlers_.erase(std::remove(handlers_.begin(), handlers_.end(), &handler), handlers_.end());
}

// Has no check for disposal: afterwards the handler list is empty, so only the cache is cleared.
void ClearCachesController::ForceNotifyAllSpacesLoaded() {
    Clear();
    NotifyAllSpacesLoaded();
}

void ClearCachesController::ForceNotifyAllSpacesRemoved() {
    Clear();
    NotifyAllSpacesRemoved();
}

void ClearCachesController::Dispose() {
    if (disposed_) return;
    Clear();
    // Both notifications must go out before the lists are emptied below, since they read
    // handlers_.
    NotifyAllSpacesLoaded();
    NotifyAllSpacesRemoved();
    disposed_ = true;
    for (auto& [helper, subscription] : helpers_) subscription->Dispose();
    helpers_.clear();
    handlers_.clear();
}

void ClearCachesController::Check() {
    if (disposed_) return;
    // Tested first because all_of is true for an empty list, which would announce "loaded" when no
    // space is left.
    if (helpers_.empty()) {
        Clear();
        NotifyAllSpacesRemoved();
        return;
    }
    const bool allLoaded = std::all_of(helpers_.begin(), helpers_.end(), [](const auto& entry) {
        const auto& flag = entry.first->IsLoaded();
        // A flag that has no value yet counts as not loaded.
        return flag.HasValue() && flag.Value();
    });
    if (!allLoaded) return;
    Clear();
    NotifyAllSpacesLoaded();
}

// Memory is returned as the last reference to an asset goes, so emptying the bytes cache is all
// there is to collect.
void ClearCachesController::Clear() {
    if (bytesCache_) bytesCache_->Clear();
}

// Over a copy of the list: a handler may remove itself or another while it runs; one removed
// before its turn is not called.
void ClearCachesController::NotifyAllSpacesLoaded() {
    // A handler added during the pass is not in the copy and waits for the next notification.
    const auto handlers = handlers_;
    for (auto* handler : handlers)
        if (std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end())
            handler->HandleClearCacheAllSpacesLoaded();
}

void ClearCachesController::NotifyAllSpacesRemoved() {
    const auto handlers = handlers_;
    for (auto* handler : handlers)
        if (std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end())
            handler->HandleClearCacheAllSpacesRemoved();
}

ClearCacheHelper::ClearCacheHelper(std::shared_ptr<ClearCachesController> controller,
                                   rx::ReadOnlyReactiveProperty<bool> isLoaded)
    : controller_(std::move(controller)), isLoaded_(std::move(isLoaded)) {
    // Comes after the members are set, because AddHelper reads IsLoaded() at once and may notify
    // handlers before it returns.
    if (controller_) controller_->AddHelper(*this);
}

ClearCacheHelper::~ClearCacheHelper() { Dispose(); }

std::shared_ptr<ClearCacheHelper> ClearCacheHelper::Create(di::InjectContext& context) {
    return std::make_shared<ClearCacheHelper>(context.Resolve<ClearCachesController>(),
                                              context.Resolve<SpaceModel>()->IsLoaded());
}

void ClearCacheHelper::Dispose() {
    if (disposed_) return;
    // Set first, so that a repeated call, such as the destructor's after an explicit Dispose(),
    // does nothing.
    disposed_ = true;
    if (controller_) controller_->RemoveHelper(*this);
    controller_.reset();
}

}  // namespace korvan
