#pragma once
// The JSON mapping: reads parsed JSON into C++ values and writes C++ values as JSON, through the
// records' member tables (JsonFields.h), a list of converters, and the standard forms below.
//
// Standard forms:
// - bool; integers exact to 64 bits (whole numbers only, range-checked); enumerations as numbers;
//   float written as the shortest decimal that reads back as the same float, double likewise;
//   non-finite numbers as the strings "NaN", "Infinity", "-Infinity".
// - std::string; Guid as its 36-character lower-case text; Version as
//   {"Major", "Minor", "Build", "Revision"} (absent components -1).
// - Vector2/3/4 as {"x", "y"[, "z"[, "w"]]}.
// - std::chrono::time_point of the system clock as UTC ISO 8601 text with "Z"; offsets are read
//   and converted to UTC. Only the years 1 to 9999 are read or written (UtcDateTime, of
//   JsonDateTime.h, holds them all); an instant a type cannot hold is an error, except the two
//   ends of that range, which a narrower type keeps as its own minimum and maximum.
// - std::optional and std::shared_ptr: empty is null. Empty members are not written; a JSON null
//   leaves a member at its default. A std::shared_ptr to a JsonPolymorphic record is written as
//   the object's own type.
// - std::vector as arrays, std::map / std::unordered_map with string keys as objects, records
//   (types with a static Describe) as objects, nlohmann::json as it is.
//
// A mapper's converter list is fixed at construction; the mapper is safe to use from any thread.

#include <chrono>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Guid.h"
#include "platform/engine/Math.h"
#include "platform/engine/Version.h"
#include "platform/json/JsonContract.h"
#include "platform/json/JsonConverter.h"
#include "platform/json/JsonException.h"
#include "platform/json/JsonRecord.h"
#include "platform/json/JsonTextWriter.h"
#include "platform/json/detail/JsonPrimitives.h"

namespace korvan {

class JsonMapper {
public:
    using Converters = std::vector<std::shared_ptr<const IJsonConverter>>;
    // Deeper nesting than this is refused when parsing.
    static constexpr int DefaultMaxDepth = 64;

    explicit JsonMapper(Converters converters = {});
    ~JsonMapper();
    JsonMapper(const JsonMapper&) = delete;
    JsonMapper& operator=(const JsonMapper&) = delete;

    const Converters& GetConverters() const { return converters_; }

    // Reads `json` into `target`, which keeps its value where the JSON says nothing: through the
    // first converter that reads T, else T's standard form. Fails with JsonException.
    template <typename T>
    void Read(const nlohmann::json& json, T& target) const;
    template <typename T>
    T ReadAs(const nlohmann::json& json) const {
        T value{};
        Read(json, value);
        return value;
    }
    // Reads a record through its member table alone, never through a converter of T itself: what a
    // converter that has chosen a record type calls.
    template <typename T>
    void Populate(const nlohmann::json& json, T& record) const;

    // The JSON of `value`: through the first converter that writes T, else T's standard form.
    template <typename T>
    nlohmann::ordered_json Write(const T& value) const;
    // A record through its member table alone.
    template <typename T>
    nlohmann::ordered_json WriteRecord(const T& record) const;
    // The same two, appended as text: exactly Dump(Write(value)), without building the document.
    template <typename T>
    void WriteText(const T& value, JsonTextWriter& out) const;
    template <typename T>
    void WriteRecordText(const T& record, JsonTextWriter& out) const;

    // The first converter that can convert `type` and read (or write); none when there is none.
    // Answers are remembered per thread, so asking for every member costs little.
    const IJsonConverter* ReaderFor(const std::type_info& type) const;
    const IJsonConverter* WriterFor(const std::type_info& type) const;

    // Fails with JsonReaderException, whose message says where the text went wrong.
    static nlohmann::json Parse(std::string_view text, int maxDepth = DefaultMaxDepth);
    // Compact text. Fails with JsonSerializationException on a string that is not UTF-8.
    static std::string Dump(const nlohmann::ordered_json& json);

private:
    void PopulateDynamic(const JsonContract& contract, std::type_index type, void* record,
                         const nlohmann::json& json) const;
    nlohmann::ordered_json WriteDynamic(const JsonContract& contract, std::type_index type, const void* record) const;
    void WriteDynamicText(const JsonContract& contract, std::type_index type, const void* record,
                          JsonTextWriter& out) const;

    const IJsonConverter* Find(const std::type_info& type, bool writing) const;
    // The same for T, answered without a look-up for the scalar types below.
    template <typename T>
    const IJsonConverter* ConverterOf(bool writing) const;

    // The scalar types most values are: their converters are found once, at construction.
    template <typename T>
    static constexpr int ScalarSlot = std::is_same_v<T, bool>            ? 0
                                      : std::is_same_v<T, int>           ? 1
                                      : std::is_same_v<T, unsigned>      ? 2
                                      : std::is_same_v<T, std::int64_t>  ? 3
                                      : std::is_same_v<T, std::uint64_t> ? 4
                                      : std::is_same_v<T, float>         ? 5
                                      : std::is_same_v<T, double>        ? 6
                                      : std::is_same_v<T, std::string>   ? 7
                                                                         : -1;
    static constexpr int ScalarSlots = 8;

    Converters converters_;
    const IJsonConverter* scalarReaders_[ScalarSlots] = {};
    const IJsonConverter* scalarWriters_[ScalarSlots] = {};
    // Tells this mapper's remembered answers from those of mappers that lived at the same address.
    std::uint64_t serial_;
};

namespace json_detail {

template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <typename T>
struct IsStringMap : std::false_type {};
template <typename V, typename C, typename A>
struct IsStringMap<std::map<std::string, V, C, A>> : std::true_type {};
template <typename V, typename H, typename E, typename A>
struct IsStringMap<std::unordered_map<std::string, V, H, E, A>> : std::true_type {};

template <typename T>
struct IsSystemTime : std::false_type {};
template <typename D>
struct IsSystemTime<std::chrono::time_point<std::chrono::system_clock, D>> : std::true_type {};

template <typename T>
inline constexpr bool IsNullable = IsOptional<T>::value || IsSharedPtr<T>::value;

template <typename T>
concept Record = requires(JsonFields<T>& fields) { T::Describe(fields); };

template <typename F>
decltype(auto) AtKey(std::string_view key, F&& action) {
    try {
        return action();
    } catch (...) {
        RethrowAtKey(key);
    }
}

template <typename F>
decltype(auto) AtIndex(std::size_t index, F&& action) {
    try {
        return action();
    } catch (...) {
        RethrowAtIndex(index);
    }
}

template <typename T>
T ReadIntegral(const nlohmann::json& json) {
    if constexpr (std::is_signed_v<T>) {
        return static_cast<T>(ReadSigned(json, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
    } else {
        return static_cast<T>(ReadUnsigned(json, std::numeric_limits<T>::max()));
    }
}

// Where a value may be absent, an empty string stands for null too, unless the value is a string.
template <typename Element>
bool IsEmptyStringFor(const nlohmann::json& json) {
    return !std::is_same_v<Element, std::string> && json.is_string() &&
           json.get_ref<const std::string&>().empty();
}

template <typename T>
void ReadForm(const nlohmann::json& json, T& value, const JsonMapper& mapper) {
    if constexpr (std::is_same_v<T, bool>) {
        value = ReadBool(json);
    } else if constexpr (std::is_enum_v<T>) {
        value = static_cast<T>(ReadIntegral<std::underlying_type_t<T>>(json));
    } else if constexpr (std::is_integral_v<T>) {
        value = ReadIntegral<T>(json);
    } else if constexpr (std::is_floating_point_v<T>) {
        value = static_cast<T>(ReadDouble(json));
    } else if constexpr (std::is_same_v<T, std::string>) {
        value = ReadString(json);
    } else if constexpr (std::is_same_v<T, Guid>) {
        value = ReadGuid(json);
    } else if constexpr (std::is_same_v<T, Version>) {
        value = ReadVersion(json);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        ReadComponents(json, &value.x, "xy");
    } else if constexpr (std::is_same_v<T, Vector3>) {
        ReadComponents(json, &value.x, "xyz");
    } else if constexpr (std::is_same_v<T, Vector4>) {
        ReadComponents(json, &value.x, "xyzw");
    } else if constexpr (IsSystemTime<T>::value) {
        value = ToTimePoint<typename T::duration>(ReadUtcTime(json));
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        value = json;
    } else if constexpr (IsOptional<T>::value) {
        if (json.is_null() || IsEmptyStringFor<typename T::value_type>(json)) {
            value.reset();
        } else {
            typename T::value_type element = value ? *value : typename T::value_type{};
            mapper.Read(json, element);
            value = std::move(element);
        }
    } else if constexpr (IsSharedPtr<T>::value) {
        using Element = typename T::element_type;
        if (json.is_null() || IsEmptyStringFor<Element>(json)) {
            value.reset();
        } else if constexpr (std::is_abstract_v<Element> || !std::is_default_constructible_v<Element>) {
            throw JsonSerializationException("cannot create a " + TypeName(typeid(Element)) +
                                             " (abstract or without a default constructor); a converter must "
                                             "choose the type to create");
        } else {
            auto created = std::make_shared<Element>();
            mapper.Read(json, *created);
            value = std::move(created);
        }
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) ThrowExpected("an array", json);
        T elements;
        elements.resize(json.size());
        for (std::size_t i = 0; i < elements.size(); ++i) {
            AtIndex(i, [&] { mapper.Read(json[i], elements[i]); });
        }
        value = std::move(elements);
    } else if constexpr (IsStringMap<T>::value) {
        if (!json.is_object()) ThrowExpected("an object", json);
        T entries;
        // Members, not structured bindings: clang 14 cannot capture those in a lambda.
        for (const auto& member : json.get_ref<const nlohmann::json::object_t&>()) {
            typename T::mapped_type entry{};
            AtKey(member.first, [&] { mapper.Read(member.second, entry); });
            entries.emplace(member.first, std::move(entry));
        }
        value = std::move(entries);
    } else if constexpr (Record<T>) {
        mapper.Populate(json, value);
    } else {
        ThrowNoForm(typeid(T));
    }
}

template <typename T>
nlohmann::ordered_json WriteForm(const T& value, const JsonMapper& mapper) {
    if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return WriteForm(static_cast<std::underlying_type_t<T>>(value), mapper);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::is_integral_v<T>) {
        return static_cast<std::uint64_t>(value);
    } else if constexpr (std::is_same_v<T, float>) {
        return WriteFloat(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        return WriteDouble(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, Guid>) {
        return value.ToString();
    } else if constexpr (std::is_same_v<T, Version>) {
        return WriteVersion(value);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return WriteComponents(&value.x, "xy");
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return WriteComponents(&value.x, "xyz");
    } else if constexpr (std::is_same_v<T, Vector4>) {
        return WriteComponents(&value.x, "xyzw");
    } else if constexpr (IsSystemTime<T>::value) {
        return WriteTimePoint(value);
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        return nlohmann::ordered_json(value);
    } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
        if (!value) return nullptr;
        return mapper.Write(*value);
    } else if constexpr (IsVector<T>::value) {
        nlohmann::ordered_json array = nlohmann::ordered_json::array();
        auto& elements = array.get_ref<nlohmann::ordered_json::array_t&>();
        elements.reserve(value.size());
        std::size_t index = 0;
        for (const auto& element : value) {
            elements.push_back(AtIndex(index++, [&] { return mapper.Write(element); }));
        }
        return array;
    } else if constexpr (IsStringMap<T>::value) {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        // Map keys are unique, so entries go straight to the end without a look-up each.
        auto& entries = static_cast<nlohmann::ordered_json::object_t::Container&>(
            object.get_ref<nlohmann::ordered_json::object_t&>());
        entries.reserve(value.size());
        for (const auto& entry : value) {
            entries.emplace_back(entry.first, AtKey(entry.first, [&] { return mapper.Write(entry.second); }));
        }
        return object;
    } else if constexpr (Record<T>) {
        return mapper.WriteRecord(value);
    } else {
        ThrowNoForm(typeid(T));
    }
}

// WriteForm's twin, as text; the two write the same.
template <typename T>
void WriteFormText(const T& value, JsonTextWriter& out, const JsonMapper& mapper) {
    if constexpr (std::is_same_v<T, bool>) {
        out.Bool(value);
    } else if constexpr (std::is_enum_v<T>) {
        WriteFormText(static_cast<std::underlying_type_t<T>>(value), out, mapper);
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        out.Int(static_cast<std::int64_t>(value));
    } else if constexpr (std::is_integral_v<T>) {
        out.UInt(static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        out.Float(value);
    } else if constexpr (std::is_floating_point_v<T>) {
        out.Double(static_cast<double>(value));
    } else if constexpr (std::is_same_v<T, std::string>) {
        out.String(value);
    } else if constexpr (std::is_same_v<T, Guid>) {
        out.String(value.ToString());
    } else if constexpr (std::is_same_v<T, Version>) {
        out.Json(WriteVersion(value));
    } else if constexpr (std::is_same_v<T, Vector2>) {
        WriteComponentsText(&value.x, "xy", out);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        WriteComponentsText(&value.x, "xyz", out);
    } else if constexpr (std::is_same_v<T, Vector4>) {
        WriteComponentsText(&value.x, "xyzw", out);
    } else if constexpr (IsSystemTime<T>::value) {
        out.Json(WriteTimePoint(value));
    } else if constexpr (std::is_same_v<T, nlohmann::json>) {
        out.Json(nlohmann::ordered_json(value));
    } else if constexpr (IsOptional<T>::value || IsSharedPtr<T>::value) {
        if (!value) {
            out.Null();
        } else {
            mapper.WriteText(*value, out);
        }
    } else if constexpr (IsVector<T>::value) {
        out.BeginArray();
        std::size_t index = 0;
        for (const auto& element : value) {
            AtIndex(index++, [&] { mapper.WriteText(element, out); });
        }
        out.EndArray();
    } else if constexpr (IsStringMap<T>::value) {
        out.BeginObject();
        for (const auto& entry : value) {
            out.Key(entry.first);
            AtKey(entry.first, [&] { mapper.WriteText(entry.second, out); });
        }
        out.EndObject();
    } else if constexpr (Record<T>) {
        mapper.WriteRecordText(value, out);
    } else {
        ThrowNoForm(typeid(T));
    }
}

}  // namespace json_detail

template <typename T>
const IJsonConverter* JsonMapper::ConverterOf(bool writing) const {
    if (converters_.empty()) return nullptr;
    if constexpr (ScalarSlot<T> >= 0) {
        return (writing ? scalarWriters_ : scalarReaders_)[ScalarSlot<T>];
    } else {
        return Find(typeid(T), writing);
    }
}

template <typename T>
void JsonMapper::Read(const nlohmann::json& json, T& target) const {
    if (!converters_.empty()) {
        if (const IJsonConverter* converter = ConverterOf<T>(false)) {
            converter->Read(json, typeid(T), &target, *this);
            return;
        }
    }
    json_detail::ReadForm(json, target, *this);
}

template <typename T>
void JsonMapper::Populate(const nlohmann::json& json, T& record) const {
    if constexpr (std::is_base_of_v<JsonPolymorphic, T>) {
        PopulateDynamic(record.DynamicJsonContract(), typeid(record), dynamic_cast<void*>(&record), json);
    } else {
        ContractOf<T>().Read(json, &record, *this);
    }
}

template <typename T>
nlohmann::ordered_json JsonMapper::Write(const T& value) const {
    if (!converters_.empty()) {
        if (const IJsonConverter* converter = ConverterOf<T>(true)) return converter->Write(&value, typeid(T), *this);
    }
    return json_detail::WriteForm(value, *this);
}

template <typename T>
nlohmann::ordered_json JsonMapper::WriteRecord(const T& record) const {
    if constexpr (std::is_base_of_v<JsonPolymorphic, T>) {
        const std::type_info& type = typeid(record);
        const void* whole = dynamic_cast<const void*>(&record);
        // Seen through a base, the object may have a converter of its own type.
        if (type != typeid(T) && !converters_.empty()) {
            if (const IJsonConverter* converter = WriterFor(type)) return converter->Write(whole, type, *this);
        }
        return WriteDynamic(record.DynamicJsonContract(), type, whole);
    } else {
        return ContractOf<T>().Write(&record, *this);
    }
}

template <typename T>
void JsonMapper::WriteText(const T& value, JsonTextWriter& out) const {
    if (!converters_.empty()) {
        if (const IJsonConverter* converter = ConverterOf<T>(true)) {
            converter->WriteText(&value, typeid(T), out, *this);
            return;
        }
    }
    json_detail::WriteFormText(value, out, *this);
}

template <typename T>
void JsonMapper::WriteRecordText(const T& record, JsonTextWriter& out) const {
    if constexpr (std::is_base_of_v<JsonPolymorphic, T>) {
        const std::type_info& type = typeid(record);
        const void* whole = dynamic_cast<const void*>(&record);
        if (type != typeid(T) && !converters_.empty()) {
            if (const IJsonConverter* converter = WriterFor(type)) {
                converter->WriteText(whole, type, out, *this);
                return;
            }
        }
        WriteDynamicText(record.DynamicJsonContract(), type, whole, out);
    } else {
        ContractOf<T>().WriteText(&record, out, *this);
    }
}

}  // namespace korvan

// The member tables' templates use the mapper above, and the mapper reaches records through
// ContractOf, defined there: every user of the mapper gets both.
#include "platform/json/JsonFields.h"
