#include "platform/rx/FrameOperators.h"

#include "platform/rx/Operators.h"

namespace korvan::rx {
namespace {

Observable<int64_t> EveryFrame(FramePhase phase) {
    return Observable<int64_t>::Create([phase](const ObserverPtr<int64_t>& observer) {
        return detail::ScheduleEveryFrame(phase, [observer, count = int64_t{0}]() mutable { observer->OnNext(count++); });
    });
}

}  // namespace

Observable<int64_t> EveryUpdate() { return EveryFrame(FramePhase::Update); }
Observable<int64_t> EveryLateUpdate() { return EveryFrame(FramePhase::LateUpdate); }
Observable<int64_t> EveryEndOfFrame() { return EveryFrame(FramePhase::EndOfFrame); }
Observable<int64_t> EveryFixedUpdate() { return EveryFrame(FramePhase::FixedUpdate); }

Observable<Unit> NextFrame(FramePhase phase) { return DelayFrame(1, phase); }

Observable<Unit> DelayFrame(int frames, FramePhase phase) {
    detail::RequireFrames(frames, "DelayFrame");
    return Observable<Unit>::Create([frames, phase](const ObserverPtr<Unit>& observer) -> DisposablePtr {
        if (frames == 0) {
            observer->OnNext(Unit{});
            observer->OnCompleted();
            return nullptr;
        }
        return detail::ScheduleAfterFrames(frames, phase, [observer] {
            observer->OnNext(Unit{});
            observer->OnCompleted();
        });
    });
}

Observable<int64_t> TimerFrame(int dueFrames, FramePhase phase) {
    detail::RequireFrames(dueFrames, "TimerFrame");
    return DelayFrame(dueFrames, phase).Select([](const Unit&) { return int64_t{0}; });
}

Observable<int64_t> TimerFrame(int dueFrames, int periodFrames, FramePhase phase) {
    detail::RequireFrames(dueFrames, "TimerFrame");
    if (periodFrames < 1) throw std::invalid_argument("TimerFrame: periodFrames must be at least 1");
    return Observable<int64_t>::Create([dueFrames, periodFrames, phase](const ObserverPtr<int64_t>& observer) {
        const int64_t start = MainThread().FrameCount();
        return detail::ScheduleEveryFrame(phase, [observer, next = start + dueFrames, periodFrames, count = int64_t{0}]() mutable {
            if (MainThread().FrameCount() < next) return;
            next += periodFrames;
            observer->OnNext(count++);
        });
    });
}

}  // namespace korvan::rx
