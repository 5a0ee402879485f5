#pragma once
// What `korvan open --uuid ID --backend URL [--pincode CODE]` needs of the backend layer: reading
// its arguments, and telling the user why a space could not be fetched.
//
//   auto options = ParseOpenSpaceFromBackendArguments(arguments);   // none: not this form
//   ... fetch options->SpaceUuid through KorvanSDK::LoadSpace(request, ...) ...
//   on failure: print DescribeBackendFailure(error)

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Guid.h"

namespace korvan {

struct OpenSpaceFromBackendOptions {
    Guid SpaceUuid;
    std::string BackendUrl;              // the base address without a trailing "/", e.g. "https://host/api/v2"
    std::optional<std::string> Pincode;  // answers the question of a protected space
};

// The arguments after "open". None when they hold no "--uuid" (the other form of the command).
// Other arguments are left to the program. Fails with std::invalid_argument saying what is
// wrong: an id that is not a uuid, no or an empty "--backend", one of these options without its
// value.
std::optional<OpenSpaceFromBackendOptions> ParseOpenSpaceFromBackendArguments(const std::vector<std::string>& arguments);

// One line for the terminal, by failure kind: "no connection to the backend", "the server refused the
// space: 403 Forbidden ...", "HTTP error 404 ...", "not authorised ...", or the error's message.
std::string DescribeBackendFailure(const std::exception_ptr& error);

}  // namespace korvan
