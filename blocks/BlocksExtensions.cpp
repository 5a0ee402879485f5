/*
 * Provides the text helpers behind the name look-ups: lower-casing into a new string, and trimming
 * without a copy.
 */
#include "blocks/BlocksExtensions.h"

#include "platform/engine/Log.h"

namespace korvan::blocks {

std::string BlocksExtensions::Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string_view BlocksExtensions::Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    // The result points into the caller's text and must not outlive it.
    return text;
}

void BlocksExtensions::LogNoParent() { Log::Info("No parent available."); }

}  // namespace korvan::blocks
