#pragma once
// Scripted movement of a spot: the tween that move, moveTo, rotate, rotateTo, resize and resizeTo
// start, and the chaining object they return (MoveFunc, RotateFunc, ResizeFunc) whose methods set
// its loops, ease, start value, duration and completion handlers. A spot has at most one tween of
// each kind, found by the spot's tween ids. The chaining object belongs to the script; the tween
// plays on without it. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "blocks/BlocksAction.h"
#include "blocks/Interpreter.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"

namespace korvan::blocks {

class BlocksSpot;

enum class SpotTweenKind {
    Movement,        // position
    EulerRotation,   // rotate: Euler angles, 720 degrees turn twice
    Rotation,        // rotateTo: the shortest way
    Resize,          // scale
};

class SpotTween final : public IBlocksAPIObject {
public:
    // Starts the tween of that kind from the spot's current value; `relative`: `end` is a change.
    // Vector kinds take `end` as a vector (Euler degrees for rotations).
    static std::shared_ptr<SpotTween> Start(BlocksSpot& spot, SpotTweenKind kind, const Vector3& end, double duration,
                                            bool relative);

    std::vector<std::pair<std::string, HostFunction>> Members() override;
    std::string ToString() override;

    // None once the tween completed or was killed.
    std::shared_ptr<tween::Tween> tween() const;
    void SetOnComplete(const std::shared_ptr<ScriptFunction>& callback);

    struct State;
    explicit SpotTween(std::shared_ptr<State> state) : state_(std::move(state)) {}

private:
    std::shared_ptr<State> state_;
};

}  // namespace korvan::blocks
