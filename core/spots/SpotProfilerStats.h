#pragma once
// Renderer and material totals for the profiler: the space passes one record through all its
// spots, and each adds its own counts.

namespace korvan {

struct SpotProfilerStats {
    int Renderers = 0;  // renderers and UI graphics
    int Materials = 0;  // distinct materials among them
    void Reset() { Renderers = Materials = 0; }
};

}  // namespace korvan
