/*
 * Turns a code spot's JSON text into script texts per event and picks the text for a given event.
 * Read checks the outer object and hands globalEvents and the entries of localEvents to ReadTexts,
 * which fills one BlocksEventTexts at a time. A wrong kind stops the whole read, so no half-filled
 * result comes back.
 */
#include "blocks/BlocksCode.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

namespace korvan::blocks {

// Returns a reference, so the empty result must be static to outlive the call.
const std::optional<std::string>& BlocksEventTexts::For(BlocksEvents event) const {
    static const std::optional<std::string> none;
    switch (event) {
    case BlocksEvents::Init: return init;
    case BlocksEvents::Click: return click;
    case BlocksEvents::StateChanged: return stateChanged;
    case BlocksEvents::Collision: return collision;
    default: return none;
    }
}

namespace {
// A missing or null key leaves its text unset, while an empty string counts as set. The where
// prefix builds the message: a number under click in spot ab gives "localEvents.ab.click must be a
// text".
BlocksEventTexts ReadTexts(const nlohmann::json& json, const std::string& where) {
    if (!json.is_object()) throw std::invalid_argument(where + " must be an object");
    BlocksEventTexts texts;
    const auto read = [&](const char* key, std::optional<std::string>& into) {
        auto it = json.find(key);
        if (it == json.end() || it->is_null()) return;
        if (!it->is_string()) throw std::invalid_argument(where + "." + key + " must be a text");
        into = it->get<std::string>();
    };
    read("init", texts.init);
    read("click", texts.click);
    read("stateChanged", texts.stateChanged);
    read("collision", texts.collision);
    return texts;
}
}  // namespace

std::optional<BlocksCode> BlocksCode::Read(std::string_view text) {
    if (text.empty()) return std::nullopt;
    nlohmann::json json;
    try {
        json = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& error) {
        throw std::invalid_argument(std::string("The script is not valid JSON: ") + error.what());
    }
    // The JSON text null means no script, like an empty text.
    if (json.is_null()) return std::nullopt;
    if (!json.is_object()) throw std::invalid_argument("The script must be a JSON object");
    BlocksCode code;
    if (auto it = json.find("globalEvents"); it != json.end() && !it->is_null())
        code.globalEvents = ReadTexts(*it, "globalEvents");
    if (auto it = json.find("localEvents"); it != json.end() && !it->is_null()) {
        if (!it->is_object()) throw std::invalid_argument("localEvents must be an object");
        // Makes the map before reading entries, so an empty object gives an empty map rather than
        // none.
        code.localEvents.emplace();
        for (const auto& [spot, texts] : it->items())
            (*code.localEvents)[spot] = ReadTexts(texts, "localEvents." + spot);
    }
    return code;
}

}  // namespace korvan::blocks
