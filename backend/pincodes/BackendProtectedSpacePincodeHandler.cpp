/*
 * Wraps a space load in a chain of rx operators that turns a protected-space refusal into a
 * question to the user. Handle makes the plain request first; its error handler sorts the error
 * with IsProtectedSpaceRefusal, fetches a suggestion with RememberedPincode and maps every input
 * to a new load. The cache is written only by the outcome of such a load, or when a stored pincode
 * turns out unreadable.
 */
#include "backend/pincodes/BackendProtectedSpacePincodeHandler.h"

#include "backend/http/KorvanBackendException.h"
#include "platform/engine/Log.h"
#include "platform/rx/Combining.h"
#include "platform/rx/Creation.h"
#include "platform/rx/ErrorOperators.h"

namespace korvan {
namespace {

// Rethrowing is the way to see the type inside an exception_ptr, which must not be null here. A
// Forbidden status counts only when a KorvanBackendException carries it.
bool IsProtectedSpaceRefusal(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const KorvanBackendException& record) {
        return record.StatusCode == HttpStatusCode::Forbidden;
    } catch (...) {
        return false;
    }
}

std::optional<std::string> RememberedPincode(IProtectedSpacePincodeCache& cache, const std::string& spaceIdentifier) {
    try {
        return cache.GetPincodeForSpace(spaceIdentifier);
    } catch (...) {
        Log::Warning("The remembered pincode of space {} cannot be read and is forgotten: {}", spaceIdentifier,
                     Log::Describe(std::current_exception()));
        // Without this the same unreadable entry would fail again at the next refusal.
        cache.SetPincodeForSpace(spaceIdentifier, std::nullopt);
        return std::nullopt;
    }
}

}  // namespace

BackendProtectedSpacePincodeHandler::BackendProtectedSpacePincodeHandler(
    std::shared_ptr<IProtectedSpacePincodeCache> pincodeCache,
    std::shared_ptr<IProtectedSpacePincodeInputProviderManager> providerManager)
    : pincodeCache_(std::move(pincodeCache)), providerManager_(std::move(providerManager)) {}

rx::Observable<std::any> BackendProtectedSpacePincodeHandler::Handle(
    const std::string& spaceIdentifier, std::function<rx::Observable<std::any>(const Pincode&)> load,
    std::shared_ptr<IProtectedSpacePincodeInputProvider> provider) {
    // A provider given by the caller wins over the registered one.
    if (!provider && providerManager_) provider = providerManager_->InputProvider();
    if (!provider) {
        Log::Warning(
            "No IProtectedSpacePincodeInputProvider assigned, please assign a (default) implementation via "
            "KorvanSDK.ProtectedSpacePincodeInputProvider");
    }
    // The lambdas run after Handle has returned. Copying the pointer into them keeps the cache
    // alive without their holding on to this handler.
    auto cache = pincodeCache_;
    return load(std::nullopt).Catch([=](std::exception_ptr error) -> rx::Observable<std::any> {
        // Other failures, such as a lost connection, pass on unchanged and raise no question.
        if (!provider || !IsProtectedSpaceRefusal(error)) return rx::Throw<std::any>(error);
        auto remembered = RememberedPincode(*cache, spaceIdentifier);
        return provider->GetProtectedSpacePincodeInput(remembered)
            .Select([=](const ProtectedSpacePincodeInput& input) {
                return load(input.Pincode)
                    .Do([=](const std::any&) {
                        // Runs when the load delivers a value, so a pincode is stored only after
                        // the server accepted it.
                        cache->SetPincodeForSpace(spaceIdentifier,
                                                  input.CachePincode ? Pincode(input.Pincode) : std::nullopt);
                    })
                    .Catch([=](std::exception_ptr failure) -> rx::Observable<std::any> {
                        // Only a refusal proves the pincode wrong; after any other failure the
                        // remembered one stays.
                        if (IsProtectedSpaceRefusal(failure)) cache->SetPincodeForSpace(spaceIdentifier, std::nullopt);
                        // This error leaves through Switch. The outer Catch guards just the first
                        // load, so it does not ask a second time.
                        return rx::Throw<std::any>(failure);
                    });
            })
            .Switch();
    });
}

}  // namespace korvan
