#pragma once
// The script of a code spot: event texts that run globally and per spot.

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "blocks/BlocksEvents.h"

namespace korvan::blocks {

struct BlocksEventTexts {
    std::optional<std::string> init, click, stateChanged, collision;
    const std::optional<std::string>& For(BlocksEvents event) const;
};

struct BlocksCode {
    std::optional<BlocksEventTexts> globalEvents;
    std::optional<std::map<std::string, BlocksEventTexts>> localEvents;  // by spot id text

    // An empty text reads as no script (none). Malformed JSON or a key of the wrong kind fails with
    // std::invalid_argument saying what was wrong.
    static std::optional<BlocksCode> Read(std::string_view json);
};

}  // namespace korvan::blocks
