#pragma once
// No connection to the server: no HTTP status at all (refused, unreachable, timed out), or the
// device reports no network.

#include <stdexcept>

namespace korvan {

class NoInternetConnectionException : public std::runtime_error {
public:
    NoInternetConnectionException() : std::runtime_error("No internet connection") {}
};

}  // namespace korvan
