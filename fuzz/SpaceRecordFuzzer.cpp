// Space records as a file holds them (the core's serializer) and as the backend sends them (the
// app's).

#include "core/data/SpaceResponse.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    const auto text = fuzz::Text(data, size);
    fuzz::ReadAndWriteBack<std::shared_ptr<SpaceResponse>>(fuzz::CoreSerializer(), text);
    fuzz::ReadAndWriteBack<std::shared_ptr<SpaceResponse>>(fuzz::AppSerializer(), text);
    return 0;
}
