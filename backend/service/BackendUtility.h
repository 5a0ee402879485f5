#pragma once
// Lets a localised failure message show the HTTP status code of the failure through a text
// parameter ("{[httpcode]}" and its variants). Main thread.
//
//   auto param = BackendUtility::CreateShortLivedLocalizationParamForHttpsStatusCode(error);
//   ... show the message ...
//   param->Dispose();  // when the message is gone

#include <exception>
#include <string_view>

#include "platform/rx/Disposable.h"

namespace korvan {

class BackendUtility {
public:
    // A provider that answers the status-code parameters with the status of `error` (a
    // WebRequestErrorException or a KorvanBackendException with a status; none for any other
    // failure), put first among the text-parameter providers at once and removed on disposal.
    static DisposablePtr CreateShortLivedLocalizationParamForHttpsStatusCode(std::exception_ptr error);
    // Whether `param` names the status code: "httpcode", "http-code", "statuscode",
    // "httpstatuscode" or "http-status-code", in any letter case.
    static bool IsLocalizationParamHttpStatusCode(std::string_view param);

private:
    class HttpStatusCodeLocalizationParamHelper;
};

}  // namespace korvan
