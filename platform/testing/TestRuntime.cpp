/*
 * Steps an engine runtime by hand for tests and manages the folders it uses. The constructor
 * completes the settings before it builds the runtime, and keeps them so that Restart() can build
 * another on the same folders. Every stepping method ends in Tick().
 */
#include "platform/testing/TestRuntime.h"

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "platform/engine/Log.h"

namespace korvan::testing {

TestRuntime::TestRuntime(engine::RuntimeSettings settings) : settings_(std::move(settings)) {
    if (settings_.persistentDataPath.empty() || settings_.temporaryCachePath.empty()) {
        // mkdtemp replaces the X's in place, so afterwards the string holds the real folder name.
        std::string pattern = (std::filesystem::temp_directory_path() / "korvan-test-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("Unable to create a temporary folder for a test runtime");
        temporaryRoot_ = pattern;
        if (settings_.persistentDataPath.empty()) settings_.persistentDataPath = temporaryRoot_ + "/data";
        if (settings_.temporaryCachePath.empty()) settings_.temporaryCachePath = temporaryRoot_ + "/cache";
    }
    settings_.manualRealtime = true;
    runtime_ = std::make_unique<engine::Runtime>(settings_);
}

TestRuntime::~TestRuntime() {
    // The runtime ends before its folders are removed.
    runtime_.reset();
    if (!temporaryRoot_.empty()) {
        // The overload with an error code does not throw, as an exception leaving a destructor
        // would end the program.
        std::error_code error;
        std::filesystem::remove_all(temporaryRoot_, error);
        if (error) Log::Warning("Unable to remove the test folder {}: {}", temporaryRoot_, error.message());
    }
}

void TestRuntime::Tick(int frames) {
    for (int i = 0; i < frames; ++i) Tick();
}

void TestRuntime::TickSeconds(double seconds) {
    // Unscaled time still advances at a time scale of 0. With 0.25 s frames, 0.6 s takes three.
    const double until = runtime_->UnscaledTime() + seconds;
    // The slack keeps rounding from adding a frame when `seconds` is a whole number of frames.
    while (runtime_->UnscaledTime() + 1e-9 < until) Tick();
}

bool TestRuntime::RunUntil(const std::function<bool()>& predicate, int maxFrames, double maxSeconds) {
    if (predicate()) return true;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                                 std::chrono::duration<double>(maxSeconds));
    for (int frame = 0; frame < maxFrames; ++frame) {
        Tick();
        // Checked before the deadline, so success in the last frame still counts.
        if (predicate()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void TestRuntime::Restart() {
    // Ends the old runtime first, since assignment alone would build the new one beside it;
    // references from Runtime() become invalid.
    runtime_.reset();
    runtime_ = std::make_unique<engine::Runtime>(settings_);
}

}  // namespace korvan::testing
