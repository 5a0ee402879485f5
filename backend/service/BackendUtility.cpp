/*
 * Supplies the HTTP status of a stored failure as text while a message is being shown. The factory
 * returns a helper that registers itself on construction and leaves the provider list on disposal
 * or destruction; in between, each matching lookup works the status out again from the stored
 * exception.
 */
#include "backend/service/BackendUtility.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>

#include "backend/http/KorvanBackendException.h"
#include "backend/http/WebRequestErrorException.h"
#include "platform/l10n/LocalizationParamsProviders.h"

namespace korvan {

class BackendUtility::HttpStatusCodeLocalizationParamHelper final : public l10n::ILocalizationParamsProvider,
                                                                      public IDisposable {
public:
    explicit HttpStatusCodeLocalizationParamHelper(std::exception_ptr error) : error_(std::move(error)) {
        // The list receives a plain pointer to this object, so the entry has to be removed before
        // the object dies.
        l10n::LocalizationParamsProviders::AddFirst(this);
    }
    // Covers a handle dropped without Dispose; it also means the caller must hold the handle for
    // as long as the parameter is needed.
    ~HttpStatusCodeLocalizationParamHelper() override { Dispose(); }

    std::optional<std::string> GetParameterValue(std::string_view param) const override {
        // The null test must come before the rethrow, since rethrowing a null exception_ptr is
        // undefined behaviour.
        if (!IsLocalizationParamHttpStatusCode(param) || !error_) return std::nullopt;
        HttpStatusCode status = HttpStatusCode::None;
        try {
            // An exception_ptr does not reveal its type, so the failure is thrown again and sorted
            // by the handlers; other types leave the status at None.
            std::rethrow_exception(error_);
        } catch (const WebRequestErrorException& failure) {
            status = failure.StatusCode();
        } catch (const KorvanBackendException& failure) {
            status = failure.StatusCode;
        } catch (...) {
        }
        if (status == HttpStatusCode::None) return std::nullopt;
        // Gives the number and not a name: a status with value 404 becomes "404".
        return std::to_string(static_cast<int>(status));
    }

    void Dispose() override {
        // Makes a second call harmless, such as the destructor's after an explicit Dispose.
        if (disposed_) return;
        disposed_ = true;
        l10n::LocalizationParamsProviders::Remove(this);
    }

private:
    std::exception_ptr error_;
    bool disposed_ = false;
};

DisposablePtr BackendUtility::CreateShortLivedLocalizationParamForHttpsStatusCode(std::exception_ptr error) {
    return std::make_shared<HttpStatusCodeLocalizationParamHelper>(std::move(error));
}

bool BackendUtility::IsLocalizationParamHttpStatusCode(std::string_view param) {
    static constexpr std::array<std::string_view, 5> kNames = {"httpcode", "http-code", "statuscode", "httpstatuscode",
                                                               "http-status-code"};
    std::string lower(param);
    // The unsigned char parameter matters because std::tolower is undefined for negative values
    // other than EOF. "HttpCode" becomes "httpcode" and matches; "http_code" does not.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return std::find(kNames.begin(), kNames.end(), lower) != kNames.end();
}

}  // namespace korvan
