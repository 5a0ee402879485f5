/*
 * Numbers hit-testables with colours and finds them again by colour. The factory turns a running
 * count into a colour, and IndexOf turns the colour back into that count, which lets the pool keep
 * one free flag per colour. The map rounds a colour before it uses it as a key, when storing as
 * well as when looking up. A holder takes a colour, registers it, and on its way out removes the
 * entry and gives the colour back.
 */
#include "core/hit-testing/HitTestColors.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/spots/ISpotModel.h"
#include "platform/engine/Log.h"

namespace korvan {

// Writes the count as three base-16 digits, red the lowest: count 300 is 1 * 256 + 2 * 16 + 12 and
// gives (192, 32, 16). Counting starts at 1, which keeps black out. Callers check Count() first,
// since 4096 would wrap round to black.
Color32 HitTestColorFactory::Create() {
    const int n = ++count_;
    const int q = n / (kSteps * kSteps);
    const int r = n % (kSteps * kSteps);
    return Color32(static_cast<uint8_t>((r % kSteps) * kIncrement), static_cast<uint8_t>((r / kSteps) * kIncrement),
                   static_cast<uint8_t>(q * kIncrement), 255);
}

Color32 RoundHitTestColor(Color32 color) {
    constexpr float increment = HitTestColorFactory::kIncrement;
    auto round = [&](uint8_t v) {
        const float shifted = static_cast<float>(v) + increment / 2.0f;
        const float value = shifted - std::fmod(shifted, increment);
        // The step through int matters: 250 rounds to 256, which a direct conversion from float to
        // uint8_t could not hold; the mask then makes it 0.
        return static_cast<uint8_t>(static_cast<int>(value) & 0xFF);
    };
    return Color32(round(color.r), round(color.g), round(color.b), round(color.a));
}

namespace {
// The factory's count n for one of its colours, or -1 for a colour it never makes.
int IndexOf(Color32 color) {
    constexpr int i = HitTestColorFactory::kIncrement, s = HitTestColorFactory::kSteps;
    if (color.r % i || color.g % i || color.b % i || color.a != 255) return -1;
    // Reverses Create: (192, 32, 16) gives 12 + 2 * 16 + 1 * 256 = 300.
    const int n = color.r / i + color.g / i * s + color.b / i * s * s;
    return n > 0 ? n : -1;
}
}  // namespace

HitTestColorPool::HitTestColorPool() {
    free_.reserve(kInitialSize);
    for (int i = 0; i < kInitialSize; ++i) free_.push_back(factory_.Create());
    // Handed out from the back: keep the first made first.
    std::reverse(free_.begin(), free_.end());
    // Counts start at 1, so slot 0 stands for black and is never free; hence the extra element.
    isFree_.assign(kInitialSize + 1, true);
    isFree_[0] = false;
}

namespace {
std::string ExhaustedMessage() {
    return "more than " + std::to_string(HitTestColorFactory::kDistinctColors) +
           " hit-testables are alive: no hit-test colour is left";
}
}  // namespace

Color32 HitTestColorPool::Take() {
    auto color = Next();
    if (!color) throw std::length_error(ExhaustedMessage());
    return *color;
}

std::optional<Color32> HitTestColorPool::TryTake() {
    auto color = Next();
    if (!color && !exhaustionReported_) {
        exhaustionReported_ = true;
        Log::Error("Spots beyond the first {} cannot be hit tested: {}", HitTestColorFactory::kDistinctColors,
                   ExhaustedMessage());
    }
    return color;
}

std::optional<Color32> HitTestColorPool::Next() {
    Color32 color;
    if (!free_.empty()) {
        color = free_.back();
        free_.pop_back();
        isFree_[IndexOf(color)] = false;
    } else {
        // Checked before Create, so that the count never passes the last distinct colour.
        if (factory_.Count() >= HitTestColorFactory::kDistinctColors) return std::nullopt;
        color = factory_.Create();
        // The new slot starts as false, in use, because the colour goes straight to the caller.
        if (isFree_.size() <= static_cast<std::size_t>(factory_.Count())) isFree_.resize(factory_.Count() + 1, false);
    }
    ++live_;
    return color;
}

void HitTestColorPool::GiveBack(Color32 color) {
    const int index = IndexOf(color);
    if (index < 0 || index > factory_.Count()) return;
    if (isFree_.size() <= static_cast<std::size_t>(index)) isFree_.resize(index + 1, false);
    // Without this check a colour given back twice would be in free_ twice, and two hit-testables
    // would then share it.
    if (isFree_[index]) return;
    isFree_[index] = true;
    --live_;
    exhaustionReported_ = false;
    free_.push_back(color);
}

std::uint32_t HitTestSpotModelColorMap::Key(Color32 color) {
    const Color32 rounded = RoundHitTestColor(color);
    return static_cast<std::uint32_t>(rounded.r) | static_cast<std::uint32_t>(rounded.g) << 8 |
           static_cast<std::uint32_t>(rounded.b) << 16 | static_cast<std::uint32_t>(rounded.a) << 24;
}

void HitTestSpotModelColorMap::SetHitTestId(Color32 color, std::shared_ptr<IHitTestable> hitTestable) {
    entries_[Key(color)] = std::move(hitTestable);
}

void HitTestSpotModelColorMap::RemoveHitTestId(Color32 color) { entries_.erase(Key(color)); }

bool HitTestSpotModelColorMap::GetHitTestId(Color32 color, std::shared_ptr<IHitTestable>& hitTestable) const {
    auto it = entries_.find(Key(color));
    // An expired entry yields null and counts as not found, though it stays in the map until it is
    // removed or replaced.
    hitTestable = it == entries_.end() ? nullptr : it->second.lock();
    return hitTestable != nullptr;
}

bool HitTestSpotModelColorMap::GetHitTestId(Color32 color, std::shared_ptr<ISpotModel>& spot) const {
    std::shared_ptr<IHitTestable> hitTestable;
    // The return value can be ignored: a miss leaves hitTestable null, and the cast of null is
    // null.
    GetHitTestId(color, hitTestable);
    spot = std::dynamic_pointer_cast<ISpotModel>(hitTestable);
    return spot != nullptr;
}

}  // namespace korvan
