#pragma once
// The `korvan` program's commands, apart from main() so that tests can run them.
//
//   korvan open FILE [--json] [--run SECONDS] [--ray OX,OY,OZ,DX,DY,DZ] [--camera-test PX,PY,PZ,FX,FY,FZ]
//   korvan open --uuid ID --backend URL [--pincode CODE] [--json] [--run SECONDS] [--ray ...] [--camera-test ...]
//
// `open` starts the headless runtime, takes the space record from FILE (JSON) or fetches the
// space ID from the backend at URL (its base address, e.g. https://host/api/v2) through
// KorvanSDK, loads it, reports the load progress as it changes and the final state with every
// collected error; with --json it prints one JSON summary instead (state, progress, spot records
// and spots created, spots per type, skipped spots, errors). CODE answers a protected space's
// pincode question; it is never remembered. After loading, --ray reports the spot a ray from O
// along D meets first and its estimated distance, and --camera-test each spot a player camera at P
// looking along F sees and its share of the image; both in metres in the space's frame. Once
// loaded, the space is shown in its final view, so that its scripts start; their log values and
// errors (with the code spot, line and snippet) are part of the summary. --run keeps the frame
// loop going for SECONDS of frame time at 60 frames a second, without waiting for the real clock,
// and with --json the summary then holds each spot's pose in the space's frame. `korvan app`
// starts the app shell (AppCommand.h). `korvan --help` prints the usage.

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "backend/service/OpenSpaceFromBackend.h"
#include "platform/engine/Math.h"
#include "platform/engine/Runtime.h"

namespace korvan::tool {

// Exit codes.
enum ExitCode : int {
    kLoaded = 0,
    kFailed = 1,       // the space could not be fetched, it or one of its spots failed to load, or the
                       // command did not end in time
    kUnsupported = 2,  // the support check refused the space
    kBadInput = 3,     // the file cannot be read or holds no valid space record
    kUsage = 64,
};

// A point and a direction (not zero), in metres in the space's frame.
struct PointAndDirection {
    Vector3 point{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};
};

// "X,Y,Z,DX,DY,DZ": six finite numbers, the last three not all zero; none otherwise.
std::optional<PointAndDirection> ParsePointAndDirection(const std::string& text);

struct OpenOptions {
    // The file form: the record's file.
    std::string file;
    // The --uuid form, in place of a file.
    std::optional<OpenSpaceFromBackendOptions> backend;
    bool json = false;
    // Real seconds the fetch (or the file's reading) and the load together may take before they
    // count as failed.
    double timeoutSeconds = 300.0;
    // A space file larger than this is refused before it is read.
    std::uint64_t maxFileBytes = 64 * 1024 * 1024;
    // The screen size is the runtime's (1920 x 1080 unless set): the camera test sees that image.
    engine::RuntimeSettings runtime;
    // --ray: the ray to test once the space has loaded.
    std::optional<PointAndDirection> ray;
    // How far the ray looks, metres. Its first estimate is within a 255th of this; the test is
    // repeated with the nearer limits that the estimate allows to sharpen it.
    float rayDistance = 1000.0f;
    // --camera-test: where the player camera stands and where it looks.
    std::optional<PointAndDirection> cameraTest;
    // --run: frame-time seconds to run after the load.
    std::optional<double> runSeconds;
};

// Runs the command line (without the program name); output goes to `out`, diagnostics to `err`.
int Run(const std::vector<std::string>& arguments, std::ostream& out, std::ostream& err);

int Open(const OpenOptions& options, std::ostream& out, std::ostream& err);

}  // namespace korvan::tool
