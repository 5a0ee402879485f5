#pragma once
// Failures that the reactive operators themselves raise into the error channel.

#include <exception>
#include <stdexcept>

namespace korvan::rx {

// Timeout: no value arrived within the allowed time.
class TimeoutException : public std::runtime_error {
public:
    TimeoutException() : std::runtime_error("the operation has timed out") {}
};

// First and WaitFirst: the stream completed without a value.
class EmptySequenceException : public std::runtime_error {
public:
    EmptySequenceException() : std::runtime_error("sequence contains no elements") {}
};

// Whether the error carried by `error` is an E (or derives from it).
template <class E>
bool IsError(const std::exception_ptr& error) {
    if (!error) return false;
    try {
        std::rethrow_exception(error);
    } catch (const E&) {
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace korvan::rx
