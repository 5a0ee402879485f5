// Arabic shaping and display ordering of any UTF-8 (or not) text; the first byte picks the options.

#include "core/extensions/StringExtensions.h"
#include "fuzz/FuzzSupport.h"
#include "platform/l10n/ArabicShaper.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    if (size == 0) return 0;
    l10n::ArabicShaperOptions options;
    options.DropDiacritics = (data[0] & 1) != 0;
    options.KeepWesternDigits = (data[0] & 2) != 0;
    const auto text = fuzz::Text(data + 1, size - 1);
    (void)l10n::ShapeArabic(text, options);
    (void)l10n::ReshapeForDisplay(text, options);
    (void)StringExtensions::ToRTLFixedString(text);
    return 0;
}
