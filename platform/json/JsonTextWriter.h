#pragma once
// Compact JSON text appended straight to a string: byte for byte what JsonMapper::Dump writes for
// the document the mapper would build from the same values, without building that document.
// Objects and arrays are opened and closed by the caller; separators are the writer's.

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace korvan {

// One document at a time, on one thread; it only appends to the string it was given.
class JsonTextWriter {
public:
    explicit JsonTextWriter(std::string& out) : out_(out) {}

    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }
    // The name of the member whose value is written next.
    void Key(std::string_view key);
    // The same, for a name made ready once with PrepareKey (member tables write the same names
    // again and again).
    void PreparedKey(std::string_view prepared) {
        Separate();
        out_ += prepared;
        needsComma_ = false;
    }
    static std::string PrepareKey(std::string_view key);

    void Null() { Scalar("null"); }
    void Bool(bool value) { Scalar(value ? "true" : "false"); }
    void Int(std::int64_t value);
    void UInt(std::uint64_t value);
    // As the standard forms write them: a float as its shortest decimal, non-finite numbers as the
    // strings "NaN", "Infinity" and "-Infinity".
    void Float(float value);
    void Double(double value);
    // Fails with JsonSerializationException on text that is not UTF-8.
    void String(std::string_view value);
    // A value that exists as a document already (a converter's).
    void Json(const nlohmann::ordered_json& value);

private:
    void Separate() {
        if (needsComma_) out_ += ',';
    }
    void Open(char bracket) {
        Separate();
        out_ += bracket;
        needsComma_ = false;
    }
    void Close(char bracket) {
        out_ += bracket;
        needsComma_ = true;
    }
    void Scalar(std::string_view text) {
        Separate();
        out_ += text;
        needsComma_ = true;
    }
    void Quoted(std::string_view text);

    std::string& out_;
    bool needsComma_ = false;
};

}  // namespace korvan
