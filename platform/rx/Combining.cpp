/*
 * Joins Unit streams into one that signals once the last of them completes. Each subscriber gets
 * its own countdown, source values are ignored, and an error is passed on without waiting for the
 * rest.
 */
#include "platform/rx/Combining.h"

namespace korvan::rx {

Observable<Unit> WhenAll(std::vector<Observable<Unit>> sources) {
    return Observable<Unit>::Create([sources = std::move(sources)](const ObserverPtr<Unit>& observer) -> DisposablePtr {
        if (sources.empty()) {
            observer->OnNext(Unit{});
            observer->OnCompleted();
            return nullptr;
        }
        struct State {
            size_t remaining;
            bool stopped = false;
        };
        // Counts every source before subscribing to any: of two, a first one completing inside
        // Subscribe leaves 1, so nothing is emitted early.
        auto state = std::make_shared<State>(State{sources.size()});
        auto subscriptions = std::make_shared<CompositeDisposable>();
        for (const auto& source : sources) {
            // A source may fail while being subscribed to; later ones are then not started.
            if (state->stopped) break;
            subscriptions->Add(source.Subscribe(detail::MakeObserver<Unit>(
                [](const Unit&) {},
                [observer, state](std::exception_ptr error) {
                    state->stopped = true;
                    observer->OnError(error);
                },
                [observer, state] {
                    if (--state->remaining > 0) return;
                    state->stopped = true;
                    observer->OnNext(Unit{});
                    observer->OnCompleted();
                })));
        }
        return subscriptions;
    });
}

}  // namespace korvan::rx
