#pragma once
// Converters: code that takes over reading and writing of single types from the member tables.
//
// A mapper asks its converters in the order they were given; the first whose CanConvert accepts the
// exact C++ type of a value serves it (a derived class is another type, so a converter of a base
// record is not asked for its subtypes). A record member may also name a converter of its own,
// which serves that member whatever its CanConvert says. Converters are shared and must be
// stateless (or keep state safe for concurrent use).

#include <typeindex>
#include <typeinfo>

#include <nlohmann/json.hpp>

#include "platform/engine/TypeName.h"
#include "platform/json/JsonException.h"
#include "platform/json/JsonTextWriter.h"

namespace korvan {

class JsonMapper;

class IJsonConverter {
public:
    virtual ~IJsonConverter() = default;

    virtual bool CanConvert(std::type_index type) const = 0;
    virtual bool CanRead() const { return true; }
    // A converter that cannot write is passed over when writing: the value's own form is written.
    virtual bool CanWrite() const { return true; }

    // Reads `json` into the value of `type` at `value`, which holds the existing value on entry.
    // A member's JSON null never gets here (it keeps the member's default); null array elements do.
    virtual void Read(const nlohmann::json& json, std::type_index type, void* value, const JsonMapper& mapper) const = 0;
    // The JSON of the value of `type` at `value`.
    virtual nlohmann::ordered_json Write(const void* value, std::type_index type, const JsonMapper& mapper) const = 0;
    // The same, appended as text. Converters on a hot path write their text directly.
    virtual void WriteText(const void* value, std::type_index type, JsonTextWriter& out,
                           const JsonMapper& mapper) const {
        out.Json(Write(value, type, mapper));
    }
};

// A converter of exactly one type T, read and written by value.
template <typename T>
class JsonConverter : public IJsonConverter {
public:
    bool CanConvert(std::type_index type) const override { return type == typeid(T); }

    virtual T ReadValue(const nlohmann::json& json, const T& existing, const JsonMapper& mapper) const = 0;
    // Only converters whose CanWrite is true are asked; the default fails for those that say false
    // but are called anyway.
    virtual nlohmann::ordered_json WriteValue(const T& value, const JsonMapper& mapper) const {
        throw JsonSerializationException(TypeName(typeid(*this)) + " does not implement writing");
    }

    virtual void WriteValueText(const T& value, JsonTextWriter& out, const JsonMapper& mapper) const {
        out.Json(WriteValue(value, mapper));
    }

    void Read(const nlohmann::json& json, std::type_index type, void* value, const JsonMapper& mapper) const final {
        CheckType(type);
        T& target = *static_cast<T*>(value);
        target = ReadValue(json, target, mapper);
    }
    nlohmann::ordered_json Write(const void* value, std::type_index type, const JsonMapper& mapper) const final {
        CheckType(type);
        return WriteValue(*static_cast<const T*>(value), mapper);
    }
    void WriteText(const void* value, std::type_index type, JsonTextWriter& out,
                   const JsonMapper& mapper) const final {
        CheckType(type);
        WriteValueText(*static_cast<const T*>(value), out, mapper);
    }

private:
    // A member may name this converter for a member of another type: refuse rather than misread memory.
    void CheckType(std::type_index type) const {
        if (type != typeid(T)) {
            throw JsonSerializationException(TypeName(typeid(*this)) + " converts " + TypeName(typeid(T)) +
                                             ", not " + TypeName(type));
        }
    }
};

}  // namespace korvan
