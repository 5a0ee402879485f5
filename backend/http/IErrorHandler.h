#pragma once
// Maps the failures of web requests to the failure kinds that pages tell apart.

#include <exception>
#include <string>

#include "platform/rx/Observable.h"

namespace korvan {

class IErrorHandler {
public:
    virtual ~IErrorHandler() = default;

    // A stream that fails at once with the failure `error` stands for.
    virtual rx::Observable<std::string> HandleError(std::exception_ptr error) = 0;
};

}  // namespace korvan
