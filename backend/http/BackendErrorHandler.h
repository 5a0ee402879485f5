#pragma once
// The error handler of the request pipeline: a failed web request becomes the server's error
// record (KorvanBackendException), UnauthorizedAccessException, WebRequestErrorException or
// NoInternetConnectionException; any other error passes unchanged. Never throws.
//
// A body that reads as an error record with a non-zero status wins over the HTTP status; else a
// 401 is unauthorized whatever the network; any other status is kept as the web failure while the
// device reports some network, and a redirect to a refused scheme always; everything else (no
// status, or no network) is no connection.
// Main thread only.

#include <memory>

#include "backend/http/IErrorHandler.h"
#include "core/json/IJsonSerializer.h"
#include "platform/di/Inject.h"

namespace korvan {

class WebRequestErrorException;

class BackendErrorHandler final : public IErrorHandler {
public:
    using Inject = di::Inject<IJsonSerializer>;
    explicit BackendErrorHandler(std::shared_ptr<IJsonSerializer> jsonSerializer);

    rx::Observable<std::string> HandleError(std::exception_ptr error) override;

    // The mapped failure itself, for callers outside a stream.
    std::exception_ptr Map(std::exception_ptr error) const;

private:
    std::exception_ptr MapWebFailure(const WebRequestErrorException& web, const std::exception_ptr& error) const;

    std::shared_ptr<IJsonSerializer> jsonSerializer_;
};

}  // namespace korvan
