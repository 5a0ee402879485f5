#pragma once
// How the runtime shader bundles are found and kept.

#include <string>

namespace korvan {

struct RuntimeShadersSettings {
    // The folder of the bundle files and "shaders.repo"; empty: "shaders" in the app's persistent
    // data folder.
    std::string CacheDirectory;
    // False: no shader list is fetched and every initialisation finds an empty list (a space read
    // from a file, without a backend).
    bool ListFromBackend = true;
    // An unobserved failure is retried after this delay, doubled after each further failure up to
    // MaxRetryDelaySeconds, and reset once the bundles are ready.
    double RetryDelaySeconds = 1.0;
    double MaxRetryDelaySeconds = 60.0;
};

}  // namespace korvan
