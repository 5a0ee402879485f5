#pragma once
// How many processors this program may run on.

namespace korvan::engine {

// The processors the calling thread may run on: fewer than the machine's when the program is
// pinned to some. At least 1.
unsigned UsableProcessors();

}  // namespace korvan::engine
