/*
 * Turns the words after "open" into checked options, and a failed fetch into one line of terminal
 * text. The parser collects raw values in a single pass and validates them only afterwards, so the
 * options may come in any order. The describer rethrows the stored exception and chooses its
 * wording by type. The two functions share no state.
 */
#include "backend/service/OpenSpaceFromBackend.h"

#include <stdexcept>

#include <fmt/format.h>

#include "backend/http/KorvanBackendException.h"
#include "backend/http/NoInternetConnectionException.h"
#include "backend/http/UnauthorizedAccessException.h"
#include "backend/http/WebRequestErrorException.h"
#include "platform/engine/Log.h"

namespace korvan {

std::optional<OpenSpaceFromBackendOptions> ParseOpenSpaceFromBackendArguments(const std::vector<std::string>& arguments) {
    std::optional<std::string> uuid, backend, pincode;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        std::optional<std::string>* target = option == "--uuid"      ? &uuid
                                             : option == "--backend" ? &backend
                                             : option == "--pincode" ? &pincode
                                                                     : nullptr;
        if (!target) continue;  // a file name or a flag the program reads itself
        // The word after an option is taken as its value whatever it looks like, and the index
        // skips it. A repeated option overwrites the earlier value, so the last one wins.
        if (i + 1 >= arguments.size()) throw std::invalid_argument(fmt::format("{} needs a value", option));
        *target = arguments[++i];
    }
    // Checked before the backend address, so "--backend URL" alone is not an error here. An option
    // without its value has already thrown above, even without "--uuid".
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

std::string DescribeBackendFailure(const std::exception_ptr& error) {
    // Rethrowing a null exception_ptr is undefined behaviour, so it is answered first.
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
        // Also takes exceptions not derived from std::exception, so none of them escapes to the
        // caller.
        return Log::Describe(std::current_exception());
    }
}

}  // namespace korvan
