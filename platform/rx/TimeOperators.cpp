/*
 * Builds counting streams on scheduled callbacks, where each subscription starts its own timer.
 */
#include "platform/rx/TimeOperators.h"

namespace korvan::rx {

Observable<int64_t> Timer(double dueSeconds, Clock clock) {
    return Observable<int64_t>::Create([dueSeconds, clock](const ObserverPtr<int64_t>& observer) {
        return detail::ScheduleAfter(dueSeconds, clock, [observer] {
            observer->OnNext(0);
            observer->OnCompleted();
        });
    });
}

Observable<int64_t> Timer(double dueSeconds, double periodSeconds, Clock clock) {
    return Observable<int64_t>::Create([dueSeconds, periodSeconds, clock](const ObserverPtr<int64_t>& observer) {
        // The count belongs to this subscription's callback, so another subscriber starts again
        // from 0.
        return detail::SchedulePeriodic(dueSeconds, periodSeconds, clock,
                                        [observer, count = int64_t{0}]() mutable { observer->OnNext(count++); });
    });
}

// The period is also the first delay: Interval(2) sends 0 after 2 seconds, then 1 after 4.
Observable<int64_t> Interval(double periodSeconds, Clock clock) { return Timer(periodSeconds, periodSeconds, clock); }

}  // namespace korvan::rx
