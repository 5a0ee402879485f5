#pragma once
// What the speech client plays its synthesised voice on.

#include <cstdint>
#include <functional>
#include <span>

#include "platform/engine/Event.h"

namespace korvan::ai {

class IAudioPlayer {
public:
    virtual ~IAudioPlayer() = default;
    // Plays raw 16 kHz, 16-bit, mono little-endian PCM, cutting off what played before.
    virtual void Play(std::span<const std::uint8_t> rawAudio) = 0;
    virtual bool IsPlaying() const = 0;
    // Stops the voice without raising OnFinishedPlaying.
    virtual void StopPlayback() = 0;
    // Raised when played audio has ended by itself.
    virtual engine::IEvent<>& OnFinishedPlaying() = 0;
};

}  // namespace korvan::ai
