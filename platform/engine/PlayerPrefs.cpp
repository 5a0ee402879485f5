/*
 * Keeps typed preferences in two maps on the running Core and moves them to and from one JSON
 * file. Every public call goes through Prefs(), which loads the file on first use, so reads and
 * changes then work on memory. An entry is stored as an object with a type and a value. Entries
 * that do not fit that shape wait in a second map as JSON text and are merged back on save.
 * Changes set prefsDirty, and a completed save clears it.
 */
#include "platform/engine/PlayerPrefs.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/engine/Application.h"
#include "platform/engine/Files.h"
#include "platform/engine/Log.h"
#include "platform/engine/detail/Core.h"

namespace korvan::engine {
namespace detail {
namespace {

using nlohmann::json;

// The JSON of a float; JSON has no NaN or infinities, so those are written as text.
json FloatToJson(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return value;
}

// Takes integers as well as decimals, so a hand-written 3 reads as 3.0. The three text forms must
// match exactly; other text gives no value, which makes the whole entry unreadable.
std::optional<float> FloatFromJson(const json& value) {
    if (value.is_number()) return value.get<float>();
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text == "NaN") return std::numeric_limits<float>::quiet_NaN();
        if (text == "Infinity") return std::numeric_limits<float>::infinity();
        if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    }
    return std::nullopt;
}

std::optional<PrefValue> ReadEntry(const json& entry) {
    // The order matters: operator[] on a const json is undefined for a missing key, so contains()
    // has to come before it.
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value") || !entry["type"].is_string())
        return std::nullopt;
    const auto& type = entry["type"].get_ref<const std::string&>();
    const json& value = entry["value"];
    if (type == "string" && value.is_string()) return PrefValue(value.get<std::string>());
    if (type == "int" && value.is_number_integer()) {
        // Read as 64 bits first, so that 3000000000 is refused by the range check instead of being
        // narrowed to a wrong int.
        const auto number = value.get<int64_t>();
        if (number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max())
            return PrefValue(static_cast<int>(number));
        return std::nullopt;
    }
    if (type == "float")
        if (auto number = FloatFromJson(value)) return PrefValue(*number);
    return std::nullopt;
}

json WriteEntry(const PrefValue& value) {
    if (auto* text = std::get_if<std::string>(&value)) return {{"type", "string"}, {"value", *text}};
    if (auto* number = std::get_if<int>(&value)) return {{"type", "int"}, {"value", *number}};
    return {{"type", "float"}, {"value", FloatToJson(std::get<float>(value))}};
}

// dump() throws type_error on invalid UTF-8, so a trial dump serves as the check. Without it the
// bad text would enter the store and make a later SavePrefs fail for all preferences.
void RequireUtf8(std::string_view text, const char* what) {
    try {
        (void)json(std::string(text)).dump();
    } catch (const json::type_error&) {
        throw std::invalid_argument(std::string("the preference ") + what + " is not valid UTF-8");
    }
}

}  // namespace

std::string Core::PrefsPath() { return Application::PersistentDataPath() + "/preferences.json"; }

void Core::LoadPrefs() {
    if (prefsLoaded) return;
    // Set before reading, so a load that fails is not tried again and a later call cannot read the
    // file over changes made in memory.
    prefsLoaded = true;
    const std::string path = PrefsPath();
    std::error_code missing;
    // With the error_code overload, a path that cannot be examined counts as absent instead of
    // throwing.
    if (!std::filesystem::exists(path, missing)) return;
    try {
        const json document = json::parse(Files::ReadAllText(path));
        if (!document.is_object()) throw std::runtime_error("the file does not hold a JSON object");
        for (auto& [key, entry] : document.items()) {
            if (auto value = ReadEntry(entry)) {
                prefs[key] = std::move(*value);
            } else {
                Log::Warning("The preference '{}' in {} is not a string, int or float entry; it is kept as it is",
                             key, path);
                unreadablePrefs[key] = entry.dump();
            }
        }
    } catch (const std::exception& e) {
        // Drops what was read before the failure, so the store is empty rather than half filled.
        prefs.clear();
        unreadablePrefs.clear();
        // Keep the unreadable file: the next save would otherwise replace it.
        std::error_code error;
        std::filesystem::copy_file(path, path + ".bad", std::filesystem::copy_options::overwrite_existing, error);
        Log::Error("The preferences file {} cannot be read ({}); starting with no preferences{}", path, e.what(),
                   error ? " (a copy could not be kept: " + error.message() + ")" : ", the file is kept as " + path + ".bad");
    }
}

void Core::SavePrefs() {
    LoadPrefs();
    json document = json::object();
    // The unreadable entries go in first, so a typed value would win if a key were in both maps.
    // Set() erases the unreadable entry of its key to keep the two apart.
    for (auto& [key, text] : unreadablePrefs) document[key] = json::parse(text);
    for (auto& [key, value] : prefs) document[key] = WriteEntry(value);
    Files::WriteAllTextAtomically(PrefsPath(), document.dump(2));
    // Reached only when the write did not throw. After a failure a raised flag stays up, and
    // Shutdown tries the save once more.
    prefsDirty = false;
}

}  // namespace detail

namespace {

detail::Core& Prefs() {
    auto& core = detail::Core::Current();
    core.LoadPrefs();
    return core;
}

template <typename T>
T Get(std::string_view key, T defaultValue) {
    auto& core = Prefs();
    auto it = core.prefs.find(key);
    if (it == core.prefs.end()) return defaultValue;
    if (auto* value = std::get_if<T>(&it->second)) return *value;
    return defaultValue;
}

void Set(std::string_view key, detail::PrefValue value) {
    auto& core = Prefs();
    core.unreadablePrefs.erase(std::string(key));
    core.prefs[std::string(key)] = std::move(value);
    core.prefsDirty = true;
}

}  // namespace

std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}

void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    detail::RequireUtf8(key, "key");
    detail::RequireUtf8(value, "value");
    Set(key, std::string(value));
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key, defaultValue); }

void PlayerPrefs::SetInt(std::string_view key, int value) {
    detail::RequireUtf8(key, "key");
    Set(key, value);
}

float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key, defaultValue); }

void PlayerPrefs::SetFloat(std::string_view key, float value) {
    detail::RequireUtf8(key, "key");
    Set(key, value);
}

bool PlayerPrefs::HasKey(std::string_view key) {
    auto& core = Prefs();
    // An unreadable entry counts as present, although the getters look only in prefs and answer
    // their default for it.
    return core.prefs.find(key) != core.prefs.end() || core.unreadablePrefs.find(key) != core.unreadablePrefs.end();
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    auto& core = Prefs();
    const std::string name(key);
    // The sum makes both erases run, where || would skip the second after a hit. Deleting an
    // unknown key leaves the flag alone and causes no save.
    if (core.prefs.erase(name) + core.unreadablePrefs.erase(name) > 0) core.prefsDirty = true;
}

void PlayerPrefs::DeleteAll() {
    auto& core = Prefs();
    core.prefs.clear();
    core.unreadablePrefs.clear();
    core.prefsDirty = true;
}

void PlayerPrefs::Save() { Prefs().SavePrefs(); }

}  // namespace korvan::engine
