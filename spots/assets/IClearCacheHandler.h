#pragma once
// What holds assets while spaces load and lets them go when the caches are cleared.

namespace korvan {

// Registered with ClearCachesController; called on the main thread, inside the change of a
// space's load flag or the removal of a space.
class IClearCacheHandler {
public:
    virtual ~IClearCacheHandler() = default;
    // Every open space has finished loading.
    virtual void HandleClearCacheAllSpacesLoaded() = 0;
    // No space is left.
    virtual void HandleClearCacheAllSpacesRemoved() = 0;
};

}  // namespace korvan
