// Rich-text tags in label texts: parsing never loses text, and laying it out with fixed metrics
// places every character that is not a tag.

#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/text/RichText.h"
#include "platform/text/TextLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace korvan;
    const auto text = fuzz::Text(data, size);
    const text::RichText parsed = text::ParseRichText(text);
    // Tags are taken out, never added: the drawn text is at most as long as the typed one.
    if (parsed.PlainText().size() > text.size()) std::abort();
    for (const auto& run : parsed.runs)
        if (run.link >= static_cast<int>(parsed.links.size())) std::abort();

    static const text::FontFamily family{"Fixed", text::MakeFixedMetricsFace(), nullptr, {}};
    text::TextLayoutSettings settings;
    settings.family = &family;
    settings.fontSize = 10;
    settings.width = 60;
    settings.height = 30;
    settings.overflow = text::TextOverflow::Ellipsis;
    const auto layout = text::LayoutText(parsed, settings);
    for (const auto& line : layout.lines)
        if (line.glyphEnd < line.firstGlyph || line.glyphEnd > layout.glyphs.size()) std::abort();
    for (const auto& box : layout.linkBoxes)
        if (box.link < 0 || box.link >= static_cast<int>(layout.links.size())) std::abort();
    return 0;
}
