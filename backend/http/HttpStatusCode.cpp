#include "backend/http/HttpStatusCode.h"

namespace korvan {

std::string ToString(HttpStatusCode status) {
    switch (status) {
#define KORVAN_STATUS(name) \
    case HttpStatusCode::name: \
        return #name;
        KORVAN_STATUS(Continue)
        KORVAN_STATUS(SwitchingProtocols)
        KORVAN_STATUS(Processing)
        KORVAN_STATUS(EarlyHints)
        KORVAN_STATUS(OK)
        KORVAN_STATUS(Created)
        KORVAN_STATUS(Accepted)
        KORVAN_STATUS(NonAuthoritativeInformation)
        KORVAN_STATUS(NoContent)
        KORVAN_STATUS(ResetContent)
        KORVAN_STATUS(PartialContent)
        KORVAN_STATUS(MultiStatus)
        KORVAN_STATUS(AlreadyReported)
        KORVAN_STATUS(IMUsed)
        KORVAN_STATUS(MultipleChoices)
        KORVAN_STATUS(MovedPermanently)
        KORVAN_STATUS(Found)
        KORVAN_STATUS(SeeOther)
        KORVAN_STATUS(NotModified)
        KORVAN_STATUS(UseProxy)
        KORVAN_STATUS(Unused)
        KORVAN_STATUS(TemporaryRedirect)
        KORVAN_STATUS(PermanentRedirect)
        KORVAN_STATUS(BadRequest)
        KORVAN_STATUS(Unauthorized)
        KORVAN_STATUS(PaymentRequired)
        KORVAN_STATUS(Forbidden)
        KORVAN_STATUS(NotFound)
        KORVAN_STATUS(MethodNotAllowed)
        KORVAN_STATUS(NotAcceptable)
        KORVAN_STATUS(ProxyAuthenticationRequired)
        KORVAN_STATUS(RequestTimeout)
        KORVAN_STATUS(Conflict)
        KORVAN_STATUS(Gone)
        KORVAN_STATUS(LengthRequired)
        KORVAN_STATUS(PreconditionFailed)
        KORVAN_STATUS(RequestEntityTooLarge)
        KORVAN_STATUS(RequestUriTooLong)
        KORVAN_STATUS(UnsupportedMediaType)
        KORVAN_STATUS(RequestedRangeNotSatisfiable)
        KORVAN_STATUS(ExpectationFailed)
        KORVAN_STATUS(MisdirectedRequest)
        KORVAN_STATUS(UnprocessableEntity)
        KORVAN_STATUS(Locked)
        KORVAN_STATUS(FailedDependency)
        KORVAN_STATUS(UpgradeRequired)
        KORVAN_STATUS(PreconditionRequired)
        KORVAN_STATUS(TooManyRequests)
        KORVAN_STATUS(RequestHeaderFieldsTooLarge)
        KORVAN_STATUS(UnavailableForLegalReasons)
        KORVAN_STATUS(InternalServerError)
        KORVAN_STATUS(NotImplemented)
        KORVAN_STATUS(BadGateway)
        KORVAN_STATUS(ServiceUnavailable)
        KORVAN_STATUS(GatewayTimeout)
        KORVAN_STATUS(HttpVersionNotSupported)
        KORVAN_STATUS(VariantAlsoNegotiates)
        KORVAN_STATUS(InsufficientStorage)
        KORVAN_STATUS(LoopDetected)
        KORVAN_STATUS(NotExtended)
        KORVAN_STATUS(NetworkAuthenticationRequired)
#undef KORVAN_STATUS
        default:
            return std::to_string(static_cast<int>(status));
    }
}

}  // namespace korvan
