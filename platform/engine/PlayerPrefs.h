#pragma once
// PlayerPrefs: the device's preference store of strings, integers and floats under string keys.

#include <string>
#include <string_view>

namespace korvan::engine {

// Facade over the running engine's store; main-thread only. Read from the file "preferences.json"
// in the persistent data folder when first used; Set and Delete change memory only, Save writes
// the file (replacing it atomically), and the runtime saves changes when it ends. A key holds one
// value of one kind: a getter for another kind answers its default. An unreadable file is logged,
// copied aside as "preferences.json.bad" and the store starts empty; a single unreadable entry is
// logged and written back as it was.
class PlayerPrefs {
public:
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    // Keys and values must be UTF-8, else std::invalid_argument.
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static void SetInt(std::string_view key, int value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Fails with std::runtime_error naming the file and the reason when it cannot be written.
    static void Save();
};

}  // namespace korvan::engine
