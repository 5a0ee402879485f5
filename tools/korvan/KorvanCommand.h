#pragma once
// The `korvan` program's commands, apart from main() so that tests can run them.
//
//   korvan open FILE [--json]
//
// `open` starts the headless runtime, loads the space record in FILE (JSON) through KorvanSDK,
// reports the load progress as it changes and the final state with every collected error; with
// --json it prints one JSON summary instead (state, progress, spots per type, errors).

#include <iosfwd>
#include <string>
#include <vector>

#include "platform/engine/Runtime.h"

namespace korvan::tool {

// Exit codes.
enum ExitCode : int {
    kLoaded = 0,
    kFailed = 1,       // the space or one of its spots failed to load, or the load did not end in time
    kUnsupported = 2,  // the support check refused the space
    kBadInput = 3,     // the file cannot be read or holds no valid space record
    kUsage = 64,
};

struct OpenOptions {
    std::string file;
    bool json = false;
    // Real seconds the load may take before it counts as failed.
    double timeoutSeconds = 300.0;
    engine::RuntimeSettings runtime;
};

// Runs the command line (without the program name); output goes to `out`, diagnostics to `err`.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

int Open(const OpenOptions& options, std::ostream& out, std::ostream& err);

}  // namespace korvan::tool
