// The backend's home page: entries of every content kind.

#include "backend/records/MyHomePageResponse.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    fuzz::ReadAndWriteBack<MyHomePageResponse>(fuzz::AppSerializer(), fuzz::Text(data, size));
    return 0;
}
