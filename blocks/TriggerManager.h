#pragma once
// Timed-event triggers: a script asks to run a function when playing media (an audio or video
// spot, an animation) reaches a time. One manager per engine holds the triggers its scripts made
// and checks them once per frame; a trigger fires once and re-arms when the media time is below
// its time code again (a loop or a rewind) or when the script resets it. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "blocks/BlocksAction.h"
#include "blocks/Interpreter.h"
#include "blocks/api/documentation/Documentation.h"

namespace korvan::blocks {

// The side of a media script object that triggers watch. Times in seconds.
class ITimedEventTriggerable {
public:
    virtual ~ITimedEventTriggerable() = default;
    virtual double time() const = 0;    // the current play time
    virtual double length() const = 0;  // the total length
};

// How strict the time window of a trigger is.
enum class TimeTriggerType : int32_t {
    momentary = 0,  // at the time code, within one frame (at least 0.1 s)
    always = 1,     // once the time code has passed, or when the media jumped back
    custom = 2,     // within the custom range after the time code
};
bool IsDefinedTimeTriggerType(int32_t value);
// "momentary", "always", "custom"; none for other values.
std::optional<std::string> TimeTriggerTypeName(int32_t value);

class TriggerManager {
public:
    struct TimedEventTrigger {
        std::weak_ptr<ITimedEventTriggerable> source;
        int32_t handle = 0;
        std::optional<BlocksAction<>> onTriggerAction;
        double timeCode = 0;
        TimeTriggerType timeTriggerType = TimeTriggerType::momentary;
        double customRange = 0;
        bool isArmed = true;
        double timeCodePrevFrame = 0;
    };

    // `controller`: binds the callbacks to the engine current when they are added.
    explicit TriggerManager(IBlocksController& controller) : controller_(&controller) {}

    // Handles count 1, 2, 3 ... per manager. A custom trigger with range 0 is momentary. The
    // callback may be empty; its trigger is dropped at the next check.
    int32_t AddTrigger(std::weak_ptr<ITimedEventTriggerable> source, std::function<void()> onTrigger, double timeCode,
                       TimeTriggerType type, double customRange);
    void RemoveTrigger(int32_t handle);
    // Arms the trigger again; it fires at the next check when the time is inside its window.
    void ResetTrigger(int32_t handle);
    // One check of every trigger in rising order of time code. `frameSeconds`: the frame's
    // duration. A failing callback ends the check with its error; the others wait for the next one.
    void Execute(double frameSeconds);
    void Dispose() {}

    const std::vector<TimedEventTrigger>& triggers() const { return timedEventTriggers_; }

    // The records of addTrigger, removeTrigger and resetTrigger of a media object; `triggerUser`
    // names its kind (video, audio, animation).
    static std::vector<docs::DocPtr> GetDocumentation(const std::string& triggerUser,
                                                      const std::optional<std::string>& versionOverride = std::nullopt);

private:
    TimedEventTrigger* Find(int32_t handle);

    IBlocksController* controller_;
    int32_t lastHandle_ = 0;
    std::vector<TimedEventTrigger> timedEventTriggers_;  // largest time code first
};

// The script functions addTrigger(onTrigger, time, timeTriggerType, customRange), removeTrigger
// and resetTrigger of the media script object `source`. They use the manager of the engine whose
// script calls them; a trigger type outside 0 to 2 counts as momentary, a missing range as 0.5 s.
std::vector<std::pair<std::string, HostFunction>> TimedEventTriggerMembers(
    std::weak_ptr<ITimedEventTriggerable> source, IBlocksController& controller);

}  // namespace korvan::blocks
