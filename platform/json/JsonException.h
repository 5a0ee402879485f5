#pragma once
// Failures of reading and writing JSON. The text names where in the document the fault was found
// and what was wrong: "spotData[3].position.x: expected a number, got a string".

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>

namespace korvan {

class JsonException : public std::exception {
public:
    explicit JsonException(std::string message, std::string path = {});

    const char* what() const noexcept override { return what_.c_str(); }
    // What was wrong, without the path.
    const std::string& Message() const noexcept { return message_; }
    // Keys joined by ".", array positions as "[n]", keys that would not read plainly as "['key']";
    // empty at the root of the document.
    const std::string& Path() const noexcept { return path_; }

    // Called while the failure leaves a member or an array element.
    void PrependKey(std::string_view key);
    void PrependIndex(std::size_t index);

private:
    void Compose();

    std::string message_;
    std::string path_;
    std::string what_;
};

// The text is not JSON the reader accepts: blank, malformed, or nested too deep.
class JsonReaderException : public JsonException {
public:
    using JsonException::JsonException;
};

// The JSON does not fit the value it is read into, or a value cannot be written.
class JsonSerializationException : public JsonException {
public:
    using JsonException::JsonException;
};

}  // namespace korvan
