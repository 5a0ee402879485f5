#pragma once
// The app shell's hub of commands, as far as the backend client uses it: the feed refresh. The app
// shell owns the one instance and executes RefreshFeeds at start-up, on pull to refresh and when
// the language or the login changes; the backend's repositories and categories reload on each
// execution. Main thread.

#include <memory>

#include "core/reactive/ObservableAsyncReactiveCommand.h"
#include "platform/rx/Unit.h"

namespace korvan {

class AppCommands {
public:
    const std::shared_ptr<ObservableAsyncReactiveCommand<rx::Unit>> RefreshFeeds =
        std::make_shared<ObservableAsyncReactiveCommand<rx::Unit>>();

    // RefreshFeeds as a stream of one value per execution.
    rx::Observable<rx::Unit> ObserveRefreshFeeds() const { return rx::Observable<rx::Unit>(RefreshFeeds); }
};

}  // namespace korvan
