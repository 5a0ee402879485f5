#pragma once
// The hardware mute switch of a phone, as the platform reports it: the iOS build's notification
// calls Report with the switch's state (true: muted) whenever the system tells it, repeats
// included. The desktop has no switch, so nothing reports there; tests play the switch through
// Report. Main thread only.

#include "platform/engine/Component.h"
#include "platform/engine/Event.h"

namespace korvan::native {

class MuteSwitchDetector final : public engine::Component {
public:
    // Raised with every report, equal ones included.
    engine::IEvent<bool>& Changed() { return changed_; }
    void Report(bool muted) { changed_.Invoke(muted); }

private:
    engine::Event<bool> changed_;
};

}  // namespace korvan::native
