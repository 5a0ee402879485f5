#pragma once
// What `korvan open --uuid ID --backend URL [--pincode CODE]` needs below the program: reading its
// arguments, loading the space record through IBackendService on the running engine, and telling
// the user why a load failed.
//
//   auto options = ParseOpenSpaceFromBackendArguments(arguments);   // none: not this form
//   auto result = LoadSpaceFromBackend(runtime, *options);
//   if (result.Space) ... hand it to the space runtime ... else print DescribeBackendFailure(result.Error)

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/data/SpaceResponse.h"
#include "platform/engine/Guid.h"

namespace korvan {

namespace engine {
class Runtime;
}

struct OpenSpaceFromBackendOptions {
    Guid SpaceUuid;
    std::string BackendUrl;              // the base address, e.g. "https://host/api/v2"
    std::optional<std::string> Pincode;  // answers the question of a protected space
    double MaxSeconds = 120;             // real time the load may take before it is given up
};

// The arguments after "open". None when they hold no "--uuid" (the other form of the command).
// Other arguments are left to the program. Fails with std::invalid_argument saying what is
// wrong: an id that is not a uuid, no or an empty "--backend", one of these options without its
// value.
std::optional<OpenSpaceFromBackendOptions> ParseOpenSpaceFromBackendArguments(const std::vector<std::string>& arguments);

struct OpenSpaceFromBackendResult {
    std::optional<SpaceResponse> Space;  // the record, when loaded
    std::exception_ptr Error;            // else why not
};

// Installs the backend core in a container of its own (settings with the given base address,
// the pincode given as the only answer a protected space gets, never remembered), loads the space
// and steps `runtime` (which must be the running engine) until the load has ended. A load that
// takes longer than MaxSeconds fails with rx::TimeoutException.
OpenSpaceFromBackendResult LoadSpaceFromBackend(engine::Runtime& runtime, const OpenSpaceFromBackendOptions& options);

// One line for the terminal, by failure kind: "no connection to the backend", "the server refused the
// space: 403 Forbidden ...", "HTTP error 404 ...", "not authorised ...", or the error's message.
std::string DescribeBackendFailure(const std::exception_ptr& error);

}  // namespace korvan
