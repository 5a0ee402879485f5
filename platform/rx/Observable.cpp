/*
 * Stores one process-wide error handler; while it is empty, errors are rethrown to the caller.
 */
#include "platform/rx/Observable.h"

#include <utility>

namespace korvan::rx {
namespace {
UnhandledErrorHandler& Handler() {
    // Built on first call, so it is ready even during other files' static initialisation.
    static UnhandledErrorHandler handler;
    return handler;
}
}  // namespace

UnhandledErrorHandler SetUnhandledErrorHandler(UnhandledErrorHandler handler) {
    return std::exchange(Handler(), std::move(handler));
}

void RaiseUnhandledError(std::exception_ptr error) {
    if (auto& handler = Handler()) {
        handler(error);
        return;
    }
    std::rethrow_exception(error);
}

}  // namespace korvan::rx
