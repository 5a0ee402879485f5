#pragma once
// The record of one spot of a space, as the backend sends it; every spot type extends it. Records
// are created by the JSON serializer (SpotResponseJsonConverter chooses the class by "type") and
// then treated as values. Positions are space-local metres, rotations Euler degrees.
//
// After reading, a spot derives its click action from its button fields: a link before a space
// switch before a show/hide toggle, at most one of them; video, holo-presenter and video-portal
// spots get none, and a question spot (type 3) gets its question when that has an id and answers.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/data/ActionResponse.h"
#include "platform/engine/Guid.h"
#include "platform/engine/Math.h"
#include "platform/json/JsonDateTime.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

class QuestionActionResponse;

class SpotResponse : public JsonPolymorphic {
public:
    ~SpotResponse() override = default;

    Guid Uuid;
    std::string Name;
    Vector3 Position{0.0f};
    Vector3 Rotation{0.0f};
    Vector3 Scale{1.0f};
    bool ShowOnStart = false;
    UtcDateTime LastUpdated = MinimumUtcDateTime;

    // The action a tap runs; none when the buttons give none.
    const std::shared_ptr<ActionResponse>& ClickAction() const { return clickAction_; }
    const std::shared_ptr<QuestionActionResponse>& question() const { return question_; }
    // The "type" value (the table of types is SpotResponseJsonConverter's); 0 for a record read
    // without one, which is written back without one too so that it reads back the same.
    int SpotType() const { return type_.value_or(0); }
    bool HasSpotType() const { return type_.has_value(); }

    // An axis-aligned box in the space's frame, metres. Here: a point at Position.
    virtual Bounds GetBounds() const;
    // Appends the URL and byte size of every file the spot downloads, pair by pair; true when it
    // has such files.
    virtual bool GetExternalAssets(std::vector<std::string>& urls, std::vector<std::int64_t>& sizes) const = 0;
    // Appends every action record of the spot; true when it appended any. Here: the click action.
    virtual bool GetActions(std::vector<std::shared_ptr<ActionResponse>>& actions) const;
    // False when the record lacks an asset the spot cannot be shown without. Here: true.
    virtual bool ValidateAssets() const;

    static void Describe(JsonFields<SpotResponse>& fields);

protected:
    SpotResponse() = default;
    struct WithoutType {};
    explicit SpotResponse(WithoutType) : type_(std::nullopt) {}

private:
    void DeriveClickAction();

    bool enabled_ = true;
    std::optional<std::string> clickUrl_;
    std::optional<Guid> clickSpaceUuid_;
    std::vector<Guid> clickSpotUuidsOn_;
    std::vector<Guid> clickSpotUuidsOff_;
    std::shared_ptr<QuestionActionResponse> question_;
    std::optional<int> type_ = 0;
    std::shared_ptr<ActionResponse> clickAction_;
};

}  // namespace korvan
