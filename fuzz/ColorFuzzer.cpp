// Colours: HTML colour texts and the "#RRGGBBAA" members read by the colour converter.

#include <cstdlib>

#include "core/json/ColorJsonConverter.h"
#include "fuzz/FuzzSupport.h"
#include "platform/engine/Math.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    const auto text = fuzz::Text(data, size);
    if (const auto color = TryParseHtmlColor(text)) {
        for (const float channel : {color->r, color->g, color->b, color->a}) {
            if (!(channel >= 0.0f && channel <= 1.0f)) std::abort();
        }
    }
    fuzz::ReadAndWriteBack<Color>(fuzz::CoreSerializer(), text);
    fuzz::ReadAndWriteBack<Color32>(fuzz::CoreSerializer(), text);

    // Every 8-bit colour survives being written and read back, by either reader.
    if (size >= 4) {
        const Color32 original(data[0], data[1], data[2], data[3]);
        const std::string written = ColorJsonConverter::Format(original);
        if (ToColor32(ColorJsonConverter::Parse(written)) != original) std::abort();
        const auto html = TryParseHtmlColor(written);
        if (!html || ToColor32(*html) != original) std::abort();
    }
    return 0;
}
