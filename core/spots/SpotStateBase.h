#pragma once
// Spot states: small records of what can change on a loaded spot at run time, exchanged between
// the members of a multi-user group. Read polymorphically by SpotStatesJsonConverter through
// "type"; written by their own class.
//
// State type numbers are their own vocabulary (they follow the spot record types, except that
// particles are 21): 0 image, 2 video, 7 OBJ model, 8 holo presenter, 9 asset bundle, 10 audio,
// 15 video portal, 16 glTF, 17 code, 18 3D text, 21 particles; -1 until a concrete state's
// constructor sets its number.

#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/json/JsonRecord.h"

namespace korvan {

class SpotStateBase : public JsonPolymorphic {
public:
    ~SpotStateBase() override = default;

    // The spot's uuid in the 36-character hyphenated lower-case form.
    std::string Uuid;
    // Whether the spot is shown (its IsActiveSelf).
    bool IsActive = false;
    int Type = -1;

    static void Describe(JsonFields<SpotStateBase>& fields);

protected:
    SpotStateBase() = default;
    explicit SpotStateBase(std::string uuid) : Uuid(std::move(uuid)) {}
};

// The state of a spot type without a state class of its own, and of any state whose type number
// is not registered; it keeps the number it was read with.
class UndefinedSpotState final : public SpotStateBase {
public:
    UndefinedSpotState() = default;  // the empty uuid
    explicit UndefinedSpotState(std::string uuid) : SpotStateBase(std::move(uuid)) {}

    const JsonContract& DynamicJsonContract() const override;
    static void Describe(JsonFields<UndefinedSpotState>& fields);
};

// States whose times can be corrected by the time they waited before being applied.
class ITimeBasedSpotState {
public:
    virtual ~ITimeBasedSpotState() = default;
    // Whether the state is still fresh enough to be applied without correction.
    virtual bool CheckCorrectedTimes() const = 0;
};

// The state of video, holo-presenter, video-portal and audio spots.
class MediaBasedSpotState : public SpotStateBase {
public:
    bool IsPlaying = true;
    // Playback position as a fraction of the length, 0 to 1.
    float Time = 0;
    // When the state was read from JSON (UTC, the receiver's clock); never written, so what counts
    // is the moment of arrival, not the sender's clock.
    std::optional<std::chrono::system_clock::time_point> Timestamp;

    // Seconds into media of `length` seconds: Time of the length, advanced by the seconds since
    // Timestamp while playing, never beyond the length.
    double CorrectedTime(double length) const;

    static void Describe(JsonFields<MediaBasedSpotState>& fields);

protected:
    MediaBasedSpotState() = default;
    explicit MediaBasedSpotState(std::string uuid) : SpotStateBase(std::move(uuid)) {}

private:
    void StampArrival();
};

// The current UTC time of the engine's clock (the system clock when no engine runs): what the
// arrival stamps of states use.
std::chrono::system_clock::time_point SpotStateClockNow();

}  // namespace korvan
