#pragma once
// The value of streams and commands that carry no data.

namespace korvan::rx {

// Every Unit equals every other one, so a stream of Unit filtered by DistinctUntilChanged passes
// only its first signal.
struct Unit {
    friend constexpr bool operator==(Unit, Unit) { return true; }
};

}  // namespace korvan::rx
