#pragma once
// HomePageSettings: the editor-set values of the Home section that the app shell reads. Bound once
// for the whole app; the browsing pages add their own fields.

namespace korvan::app {

struct HomePageSettings {
    // Seconds in the background from which on the feeds reload when the app comes back.
    int AppResumeRefreshThresholdInSec = 120;
};

}  // namespace korvan::app
