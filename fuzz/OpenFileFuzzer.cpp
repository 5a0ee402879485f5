// `korvan open FILE --json` in-process: the input is the file. Every exit code the program
// documents for a file is an answer; a crash, a hang or another code is a finding.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/Log.h"
#include "tools/korvan/KorvanCommand.h"

namespace {

std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The whole program makes a coverage map so large that the entropic schedule's bookkeeping of
    // each input's features took nine tenths of the time, unoptimised 18 runs in 20 s instead of
    // 1,354: this target runs the plain schedule unless its command line says otherwise.
    static char plainSchedule[] = "-entropic=0";
    static std::vector<char*> arguments;
    arguments.assign(*argv, *argv + *argc);
    arguments.insert(arguments.begin() + (arguments.empty() ? 0 : 1), plainSchedule);
    arguments.push_back(nullptr);
    *argc = static_cast<int>(arguments.size()) - 1;
    *argv = arguments.data();
    // The runtime's data and cache folders go below a folder of this process, not the user's home.
    Folder() = std::filesystem::temp_directory_path() / ("korvan-fuzz-open-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Folder());
    ::setenv("XDG_DATA_HOME", (Folder() / "data").c_str(), 1);
    ::setenv("XDG_CACHE_HOME", (Folder() / "cache").c_str(), 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(Folder(), ignored);
    });
    korvan::Log::SetEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan::tool;
    const std::string file = (Folder() / "space.json").string();
    {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << korvan::fuzz::Text(data, size);
    }
    std::ostringstream out, err;
    const int code = Run({"open", file, "--json"}, out, err);
    if (code != kLoaded && code != kFailed && code != kUnsupported && code != kBadInput) std::abort();
    return 0;
}
