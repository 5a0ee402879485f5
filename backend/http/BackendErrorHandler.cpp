#include "backend/http/BackendErrorHandler.h"

#include "backend/http/KorvanBackendException.h"
#include "backend/http/NoInternetConnectionException.h"
#include "backend/http/UnauthorizedAccessException.h"
#include "backend/http/WebRequestErrorException.h"
#include "platform/engine/Application.h"
#include "platform/rx/Creation.h"
#include "platform/web/WebRequest.h"

namespace korvan {

BackendErrorHandler::BackendErrorHandler(std::shared_ptr<IJsonSerializer> jsonSerializer)
    : jsonSerializer_(std::move(jsonSerializer)) {}

rx::Observable<std::string> BackendErrorHandler::HandleError(std::exception_ptr error) {
    return rx::Throw<std::string>(Map(error));
}

std::exception_ptr BackendErrorHandler::Map(std::exception_ptr error) const {
    try {
        std::rethrow_exception(error);
    } catch (const WebRequestErrorException& web) {
        return MapWebFailure(web, error);
    } catch (...) {
        return error;
    }
}

std::exception_ptr BackendErrorHandler::MapWebFailure(const WebRequestErrorException& web,
                                                      const std::exception_ptr& error) const {
    const auto& request = web.Request();
    if (request && request->GetDownloadHandler()) {
        KorvanBackendException record;
        std::exception_ptr readError;
        if (jsonSerializer_->TryDeserialize(request->Text(), record, readError) &&
            record.StatusCode != HttpStatusCode::None)
            return std::make_exception_ptr(record);
    }
    if (web.StatusCode() != HttpStatusCode::None) {
        if (web.StatusCode() == HttpStatusCode::Unauthorized)
            return std::make_exception_ptr(UnauthorizedAccessException());
        // The server answered; only our own rule stopped the request, so the network is no cause.
        if (request && request->RedirectRefused()) return error;
        if (engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable) return error;
    }
    return std::make_exception_ptr(NoInternetConnectionException());
}

}  // namespace korvan
