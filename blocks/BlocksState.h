#pragma once
// The shared script state of one engine: the script's global `state` with a time stamp per
// top-level field, and its field-by-field merge with local changes and with states received from
// other members of a group.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "blocks/ScriptValue.h"

namespace korvan::blocks {

struct BlocksState {
    // Unix milliseconds of the last accepted change of each top-level field.
    std::map<std::string, int64_t> timestamps;
    // The last merged state object as JSON text; none until the first merge.
    std::optional<std::string> stateAsJson;

    static int64_t GetTimeStamp();
    void UpdateTS(const std::string& fieldName, std::optional<int64_t> timestamp = std::nullopt);

    // The wire form: {"timestamps": {...}, "stateAsJson": text or null}. A malformed record fails
    // with std::invalid_argument saying what was wrong.
    ScriptValue ToJson() const;
    static BlocksState FromJson(const nlohmann::json& json);
};

// Stateless; the merge rules of one engine's state.
class BlocksStateManager {
public:
    using Timestamps = std::map<std::string, int64_t>;

    // Local merge of the script's value.
    ScriptValue UpdateState(BlocksState& own, const ScriptValue& value) const;
    // Foreign merge: a received field replaces ours only when its time stamp is newer; time stamps
    // only move forward.
    ScriptValue UpdateState(BlocksState& own, const BlocksState& foreign) const;
    // Fails with std::invalid_argument when `value` is neither null nor an object.
    ScriptValue MergeState(BlocksState& own, const ScriptValue& value, const Timestamps* foreign) const;

    static bool HasNewerTimestamp(const BlocksState& own, const std::string& field, const Timestamps& foreign);
    static bool CompareValue(const ScriptValue& a, const ScriptValue& b);
    // The JSON text of a value, as the state stores it; none for a text that does not parse.
    static std::string ToText(const ScriptValue& value);
    static std::optional<ScriptValue> FromText(std::string_view text);
};

}  // namespace korvan::blocks
