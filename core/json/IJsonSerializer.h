#pragma once
// The one JSON service of the system: request bodies, answers, stored copies and synchronised
// states are all read and written through it, with every converter the installers bound.
//
// Serialize writes compact JSON: members under their keys in declaration order, empty members left
// out, date-times in UTC. Deserialize fails with JsonReaderException on text that is not JSON and
// with JsonSerializationException on JSON that does not fit T; text without content (empty, white
// space, or "null") gives T's default value, as an answer without a body does. The TryDeserialize
// forms catch every failure instead.

#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "platform/json/JsonMapper.h"

namespace korvan {

class IJsonSerializer {
public:
    virtual ~IJsonSerializer() = default;

    // The mapping with this serializer's converters.
    virtual const JsonMapper& Mapper() const = 0;

    template <typename T>
    std::string Serialize(const T& value) const {
        // Values of one type are written again and again (a member sends the space's state every
        // frame) at much the same length: the text starts with room for the last one written, so
        // a large text is allocated once rather than grown and copied through every doubling.
        thread_local std::size_t lastLength = 0;
        std::string text;
        text.reserve(lastLength + lastLength / 16);
        JsonTextWriter writer(text);
        Mapper().WriteText(value, writer);
        lastLength = text.size();
        return text;
    }

    template <typename T>
    T Deserialize(std::string_view json) const {
        if (IsBlank(json)) return T{};
        const nlohmann::json document = JsonMapper::Parse(json);
        if (document.is_null()) return T{};
        T value{};
        Mapper().Read(document, value);
        return value;
    }

    // `result` is T's default and `error` empty unless said otherwise. Blank text fails with a
    // JsonReaderException "json is null or whitespace".
    template <typename T>
    bool TryDeserialize(std::string_view json, T& result, std::exception_ptr& error) const {
        result = T{};
        error = nullptr;
        if (IsBlank(json)) {
            error = std::make_exception_ptr(JsonReaderException("json is null or whitespace"));
            return false;
        }
        try {
            result = Deserialize<T>(json);
            return true;
        } catch (...) {
            error = std::current_exception();
            return false;
        }
    }

    // As above; on success `onResult` (if any) is called with the value before true is returned.
    template <typename T>
    bool TryDeserialize(std::string_view json, const std::function<void(T)>& onResult, std::exception_ptr& error) const {
        T result{};
        if (!TryDeserialize(json, result, error)) return false;
        if (onResult) onResult(std::move(result));
        return true;
    }

private:
    static bool IsBlank(std::string_view json) {
        return json.find_first_not_of(" \t\n\r\f\v") == std::string_view::npos;
    }
};

}  // namespace korvan
