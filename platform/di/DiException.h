#pragma once
// The one failure type of the container: a missing or ambiguous binding, a binding statement that
// cannot work, a circular dependency, a container used after disposal. The message names the type
// and, where there is one, the id and the consumer.

#include <stdexcept>
#include <string>

namespace korvan::di {

class DiException : public std::runtime_error {
public:
    explicit DiException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace korvan::di
