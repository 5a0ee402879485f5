/*
 * Maps spot states to JSON and estimates the current position of a playing media spot. Reading a
 * media state stamps its arrival, and CorrectedTime adds the time passed since; both ask
 * SpotStateClockNow for the time.
 */
#include "core/spots/SpotStateBase.h"

#include <algorithm>

#include "platform/engine/Runtime.h"
#include "platform/json/JsonFields.h"

namespace korvan {

void SpotStateBase::Describe(JsonFields<SpotStateBase>& fields) {
    fields("id", &SpotStateBase::Uuid);
    fields("open", &SpotStateBase::IsActive);
    fields("type", &SpotStateBase::Type);
}

void UndefinedSpotState::Describe(JsonFields<UndefinedSpotState>& fields) { fields.Base<SpotStateBase>(); }

const JsonContract& UndefinedSpotState::DynamicJsonContract() const { return ContractOf<UndefinedSpotState>(); }

void MediaBasedSpotState::Describe(JsonFields<MediaBasedSpotState>& fields) {
    fields.Base<SpotStateBase>();
    fields("playing", &MediaBasedSpotState::IsPlaying);
    fields("time", &MediaBasedSpotState::Time);
    fields.AfterRead(&MediaBasedSpotState::StampArrival);
}

void MediaBasedSpotState::StampArrival() { Timestamp = SpotStateClockNow(); }

double MediaBasedSpotState::CorrectedTime(double length) const {
    // Time is a fraction of length. With length 200 and Time 0.25, a playing state gives 50 + 10 =
    // 60 ten seconds after arrival, and 200 at most; a paused or unstamped one stays at 50.
    double position = std::clamp(static_cast<double>(Time), 0.0, 1.0) * length;
    if (IsPlaying && Timestamp) {
        const double waited = std::chrono::duration<double>(SpotStateClockNow() - *Timestamp).count();
        position = std::min(length, position + waited);
    }
    return std::min(position, length);
}

std::chrono::system_clock::time_point SpotStateClockNow() {
    if (engine::Runtime::HasCurrent()) return engine::Runtime::Current().UtcNow();
    return std::chrono::system_clock::now();
}

}  // namespace korvan
