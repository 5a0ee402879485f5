#pragma once
// Failures that the reactive operators themselves raise into the error channel.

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

}  // namespace korvan::rx
