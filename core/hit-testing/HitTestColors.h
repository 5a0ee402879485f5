#pragma once
// The flat colours that identify hit-testables in a hit-test render, and the map from a colour
// read back to its hit-testable. Main thread only.

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "core/hit-testing/IHitTestable.h"
#include "platform/di/Inject.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/Math.h"

namespace korvan {

class ISpotModel;

// Channels step by 16: every channel is a multiple of 16 from 0 to 240, alpha 255. The first
// colour is (16, 0, 0); 4,095 distinct colours exist, black never among them.
class HitTestColorFactory final {
public:
    static constexpr int kIncrement = 16;
    static constexpr int kSteps = (256 + kIncrement - 1) / kIncrement;
    static constexpr int kDistinctColors = kSteps * kSteps * kSteps - 1;

    Color32 Create();
    // How many colours it made so far.
    int Count() const { return count_; }

private:
    int count_ = 0;
};

// Each channel to the nearest multiple of 16, halves up; 248..255 become 0 (so alpha 255 keys
// as 0). Every key of the colour map passes through it.
Color32 RoundHitTestColor(Color32 color);

// Colours given back are handed out again before new ones are made. More live hit-testables
// than distinct colours cannot be told apart: Take then fails with std::length_error, and
// TryTake answers none and logs that once, until a colour comes back.
class HitTestColorPool final {
public:
    using Interfaces = di::Interfaces<>;
    static constexpr int kInitialSize = 100;
    HitTestColorPool();

    Color32 Take();
    std::optional<Color32> TryTake();
    // A colour not taken from this pool, or given back twice, is ignored.
    void GiveBack(Color32 color);
    int Live() const { return live_; }

private:
    std::optional<Color32> Next();

    HitTestColorFactory factory_;
    std::vector<Color32> free_;
    std::vector<bool> isFree_;  // by the factory's count of each colour
    int live_ = 0;
    bool exhaustionReported_ = false;
};

class IHitTestColorMap {
public:
    virtual ~IHitTestColorMap() = default;
    // An existing key is replaced.
    virtual void SetHitTestId(Color32 color, std::shared_ptr<IHitTestable> hitTestable) = 0;
    virtual void RemoveHitTestId(Color32 color) = 0;
    virtual bool GetHitTestId(Color32 color, std::shared_ptr<IHitTestable>& hitTestable) const = 0;
    // True only when the entry exists and is a spot model.
    virtual bool GetHitTestId(Color32 color, std::shared_ptr<ISpotModel>& spot) const = 0;
};

// Holds the hit-testables weakly: a spot that is gone is no longer found.
class HitTestSpotModelColorMap final : public IHitTestColorMap, public IDisposable {
public:
    using Interfaces = di::Interfaces<IHitTestColorMap, IDisposable>;

    void SetHitTestId(Color32 color, std::shared_ptr<IHitTestable> hitTestable) override;
    void RemoveHitTestId(Color32 color) override;
    bool GetHitTestId(Color32 color, std::shared_ptr<IHitTestable>& hitTestable) const override;
    bool GetHitTestId(Color32 color, std::shared_ptr<ISpotModel>& spot) const override;
    void Dispose() override { entries_.clear(); }
    std::size_t Size() const { return entries_.size(); }

private:
    static std::uint32_t Key(Color32 color);
    std::unordered_map<std::uint32_t, std::weak_ptr<IHitTestable>> entries_;
};

}  // namespace korvan
