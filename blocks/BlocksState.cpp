/*
 * Keeps a script's state as JSON text beside a map of change times, and merges new values into it
 * one top-level field at a time. Both UpdateState overloads lead to MergeState: the local one
 * passes no foreign times, so changed fields are stamped with the current clock, while the foreign
 * one passes the sender's times, which decide who wins. The text is parsed at the start of a merge
 * and written back at its end. ToJson and FromJson carry the text and the stamps to and from the
 * wire form.
 */
#include "blocks/BlocksState.h"

#include <chrono>
#include <stdexcept>

#include "platform/engine/Log.h"
#include "platform/rx/FrameScheduler.h"

namespace korvan::blocks {

int64_t BlocksState::GetTimeStamp() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void BlocksState::UpdateTS(const std::string& fieldName, std::optional<int64_t> timestamp) {
    timestamps[fieldName] = timestamp ? *timestamp : GetTimeStamp();
}

ScriptValue BlocksState::ToJson() const {
    ScriptValue json = ScriptValue::object();
    json["timestamps"] = ScriptValue::object();
    for (const auto& [field, time] : timestamps) json["timestamps"][field] = time;
    json["stateAsJson"] = stateAsJson ? ScriptValue(*stateAsJson) : ScriptValue(nullptr);
    return json;
}

BlocksState BlocksState::FromJson(const nlohmann::json& json) {
    if (!json.is_object()) throw std::invalid_argument("A script state record must be an object");
    BlocksState state;
    // A missing or null member is left at its default, so an empty object gives an empty state; a
    // wrong type throws.
    if (auto it = json.find("timestamps"); it != json.end() && !it->is_null()) {
        if (!it->is_object()) throw std::invalid_argument("The time stamps of a script state must be an object");
        for (const auto& [field, time] : it->items()) {
            if (!time.is_number_integer())
                throw std::invalid_argument("The time stamp of script state field '" + field + "' is not an integer");
            state.timestamps[field] = time.get<int64_t>();
        }
    }
    if (auto it = json.find("stateAsJson"); it != json.end() && !it->is_null()) {
        if (!it->is_string()) throw std::invalid_argument("The stateAsJson of a script state must be a text");
        state.stateAsJson = it->get<std::string>();
    }
    return state;
}

std::string BlocksStateManager::ToText(const ScriptValue& value) { return value.dump(); }

std::optional<ScriptValue> BlocksStateManager::FromText(std::string_view text) {
    // With exceptions off, the parser reports a bad text as a discarded value instead of throwing.
    auto value = ScriptValue::parse(text, nullptr, false);
    if (value.is_discarded()) {
        Log::Error("A script state text does not parse as JSON: {}", text.substr(0, 200));
        return std::nullopt;
    }
    return value;
}

// Numbers compare as doubles, so 1 and 1.0 are equal although their JSON texts differ. Arrays and
// objects fall through to a comparison of their texts.
bool BlocksStateManager::CompareValue(const ScriptValue& a, const ScriptValue& b) {
    if (a.is_boolean()) return b.is_boolean() && a.get<bool>() == b.get<bool>();
    if (a.is_number()) return b.is_number() && a.get<double>() == b.get<double>();
    if (a.is_string()) return b.is_string() && a.get_ref<const std::string&>() == b.get_ref<const std::string&>();
    if (a.is_null()) return b.is_null();
    return ToText(a) == ToText(b);
}

// False when either side has no stamp, and on a tie: own 1000 against foreign 1000 keeps ours,
// foreign 1001 wins.
bool BlocksStateManager::HasNewerTimestamp(const BlocksState& own, const std::string& field,
                                           const Timestamps& foreign) {
    auto mine = own.timestamps.find(field);
    auto theirs = foreign.find(field);
    return mine != own.timestamps.end() && theirs != foreign.end() && mine->second < theirs->second;
}

ScriptValue BlocksStateManager::UpdateState(BlocksState& own, const ScriptValue& value) const {
    return MergeState(own, value, nullptr);
}

ScriptValue BlocksStateManager::UpdateState(BlocksState& own, const BlocksState& foreign) const {
    if (!foreign.stateAsJson) return nullptr;
    auto value = FromText(*foreign.stateAsJson);
    if (!value) return nullptr;
    return MergeState(own, *value, &foreign.timestamps);
}

ScriptValue BlocksStateManager::MergeState(BlocksState& own, const ScriptValue& value,
                                           const Timestamps* foreign) const {
    std::optional<ScriptValue> stored;
    if (own.stateAsJson) stored = FromText(*own.stateAsJson);
    if (value.is_null()) return value;
    if (!value.is_object())
        throw std::invalid_argument("The script's state must be an object, not " + std::string(value.type_name()) +
                                    " " + ToText(value).substr(0, 100));
    const auto foreignTime = [&](const std::string& field) -> std::optional<int64_t> {
        if (!foreign) return std::nullopt;
        auto it = foreign->find(field);
        if (it == foreign->end()) return std::nullopt;
        return it->second;
    };
    // Without a usable stored object the whole value is taken over. A field with no foreign time
    // gets the current time.
    if (!stored || !stored->is_object()) {
        for (const auto& [field, item] : value.items()) own.UpdateTS(field, foreignTime(field));
        own.stateAsJson = ToText(value);
        return value;
    }
    ScriptValue merged = std::move(*stored);
    for (const auto& [field, item] : value.items()) {
        auto it = merged.find(field);
        // A field we lack is added whatever its stamp. Fields missing from `value` stay in
        // `merged`, so a merge cannot delete one.
        if (it == merged.end()) {
            merged[field] = item;
            own.UpdateTS(field, foreignTime(field));
            continue;
        }
        if (!foreign) {
            // An unchanged local value keeps its old stamp; a fresh one would beat a real change
            // made elsewhere in the meantime.
            if (!CompareValue(item, *it)) {
                *it = item;
                own.UpdateTS(field);
            }
            continue;
        }
        // A received value replaces ours only when it was changed later than ours.
        const bool newer = HasNewerTimestamp(own, field, *foreign) ||
                           (!own.timestamps.count(field) && foreign->count(field));
        if (!newer) continue;
        // The stamp moves even when the values are equal. With ours at 1000 and an equal value at
        // 2000, a different value stamped 1500 that arrives later must lose.
        if (!CompareValue(item, *it)) *it = item;
        own.UpdateTS(field, foreign->at(field));
    }
    own.stateAsJson = ToText(merged);
    return merged;
}

}  // namespace korvan::blocks
