#include "backend/service/OpenSpaceFromBackend.h"

#include <chrono>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

#include "backend/http/KorvanBackendException.h"
#include "backend/http/NoInternetConnectionException.h"
#include "backend/http/UnauthorizedAccessException.h"
#include "backend/http/WebRequestErrorException.h"
#include "backend/pincodes/IProtectedSpacePincodeInputProviderManager.h"
#include "backend/service/BackendInstaller.h"
#include "backend/service/IBackendService.h"
#include "platform/di/DiContainer.h"
#include "platform/engine/Log.h"
#include "platform/engine/Runtime.h"
#include "platform/rx/Creation.h"
#include "platform/rx/Errors.h"

namespace korvan {
namespace {

// The one answer the command line gives.
class FixedPincodeProvider final : public IProtectedSpacePincodeInputProvider {
public:
    explicit FixedPincodeProvider(std::string pincode) : pincode_(std::move(pincode)) {}
    rx::Observable<ProtectedSpacePincodeInput> GetProtectedSpacePincodeInput(const std::optional<std::string>&) override {
        return rx::Return(ProtectedSpacePincodeInput{pincode_, false});
    }

private:
    std::string pincode_;
};

}  // namespace

std::optional<OpenSpaceFromBackendOptions> ParseOpenSpaceFromBackendArguments(const std::vector<std::string>& arguments) {
    std::optional<std::string> uuid, backend, pincode;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        std::optional<std::string>* target = option == "--uuid"      ? &uuid
                                             : option == "--backend" ? &backend
                                             : option == "--pincode" ? &pincode
                                                                     : nullptr;
        if (!target) continue;  // a file name or a flag the program reads itself
        if (i + 1 >= arguments.size()) throw std::invalid_argument(fmt::format("{} needs a value", option));
        *target = arguments[++i];
    }
    if (!uuid) return std::nullopt;

    OpenSpaceFromBackendOptions options;
    auto parsed = Guid::TryParse(*uuid);
    if (!parsed) throw std::invalid_argument(fmt::format("'{}' is not a space uuid", *uuid));
    options.SpaceUuid = *parsed;
    if (!backend || backend->empty()) throw std::invalid_argument("--uuid needs --backend URL (the backend's base address)");
    options.BackendUrl = *backend;
    while (options.BackendUrl.size() > 1 && options.BackendUrl.back() == '/') options.BackendUrl.pop_back();
    options.Pincode = pincode;
    return options;
}

OpenSpaceFromBackendResult LoadSpaceFromBackend(engine::Runtime& runtime, const OpenSpaceFromBackendOptions& options) {
    OpenSpaceFromBackendResult result;
    auto container = di::DiContainer::Create();
    try {
        auto settings = std::make_shared<BackendSettings>();
        settings->Uri = options.BackendUrl;
        auto manager = std::make_shared<ProtectedSpacePincodeInputProviderManager>();
        if (options.Pincode) manager->SetInputProvider(std::make_shared<FixedPincodeProvider>(*options.Pincode));
        container->Bind<IProtectedSpacePincodeInputProviderManager>().FromInstance(manager);
        container->Bind<BackendSettings>().FromInstance(settings).WhenInjectedInto<BackendInstaller>();
        container->Install<BackendInstaller>();
        container->ResolveRoots();
        container->Initialize();

        bool done = false;
        auto subscription = container->Resolve<IBackendService>()
                                ->LoadSpace(options.SpaceUuid, nullptr)
                                .Subscribe([&](const SpaceResponse& space) { result.Space = space; },
                                           [&](std::exception_ptr error) {
                                               result.Error = error;
                                               done = true;
                                           },
                                           [&] { done = true; });
        // Frames follow the real clock, so the pipeline's time-outs and retry delays are real.
        using Clock = std::chrono::steady_clock;
        const auto start = Clock::now();
        auto last = start;
        while (!done) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const auto now = Clock::now();
            if (now - start > std::chrono::duration<double>(options.MaxSeconds)) {
                subscription->Dispose();
                result.Error = std::make_exception_ptr(rx::TimeoutException());
                break;
            }
            runtime.Step(std::chrono::duration<double>(now - last).count());
            last = now;
        }
        if (!result.Space && !result.Error)
            result.Error = std::make_exception_ptr(std::runtime_error("the load ended without a space"));
    } catch (...) {
        result.Error = std::current_exception();
    }
    container->Dispose();
    return result;
}

std::string DescribeBackendFailure(const std::exception_ptr& error) {
    if (!error) return "no error";
    try {
        std::rethrow_exception(error);
    } catch (const KorvanBackendException& refusal) {
        std::string text = fmt::format("the server refused the space: {} {}", static_cast<int>(refusal.StatusCode),
                                       ToString(refusal.StatusCode));
        if (!refusal.Title.empty()) text += " (" + refusal.Title + ")";
        if (refusal.StatusCode == HttpStatusCode::Forbidden) text += "; a protected space needs --pincode CODE";
        return text;
    } catch (const UnauthorizedAccessException&) {
        return "not authorised: the backend wants an access token";
    } catch (const WebRequestErrorException& failure) {
        return fmt::format("HTTP error {}: {}", static_cast<int>(failure.StatusCode()), failure.RawErrorMessage());
    } catch (const NoInternetConnectionException&) {
        return "no connection to the backend";
    } catch (...) {
        return Log::Describe(std::current_exception());
    }
}

}  // namespace korvan
