#pragma once
// The access token was not accepted: HTTP 401 without a backend error record.

#include <stdexcept>

namespace korvan {

class UnauthorizedAccessException : public std::runtime_error {
public:
    UnauthorizedAccessException() : std::runtime_error("Attempted to perform an unauthorized operation.") {}
};

}  // namespace korvan
