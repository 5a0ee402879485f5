#pragma once
// Enumeration members read by name or by number, where anything that does not read gives a
// fallback value instead of failing the record. Members name it (it is not bound by type):
//
//     fields("type", &FeedBaseResponse::type_).Converter<StringEnumConverterWithFallback<FeedTypes>>();
//
// Reading accepts a whole number in the range of the enumeration's type (taken as it is, defined
// or not), a text holding one, or a member name, matched exactly first and then in any letter
// case; every other value gives the fallback. Writing gives the member's name, or the number for
// a value without one. E needs `EnumMembers(E)`, found by argument-dependent look-up, listing its
// members with their names.

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/json/JsonConverter.h"

namespace korvan {

namespace enum_json {

struct Member {
    std::string_view Name;
    std::int64_t Value;
};

// The standard reading described above; nothing when the value does not read.
std::optional<std::int64_t> Read(const nlohmann::json& json, std::span<const Member> members, std::int64_t min,
                                 std::int64_t max);
nlohmann::ordered_json Write(std::int64_t value, std::span<const Member> members);

}  // namespace enum_json

template <typename E>
class StringEnumConverterWithFallback final : public IJsonConverter {
    static_assert(std::is_enum_v<E>);
    using Underlying = std::underlying_type_t<E>;

public:
    StringEnumConverterWithFallback() : StringEnumConverterWithFallback(0) {}
    explicit StringEnumConverterWithFallback(std::int64_t fallback) : fallback_(fallback) {
        for (const auto& [value, name] : EnumMembers(E{})) {
            members_.push_back({name, static_cast<std::int64_t>(value)});
        }
    }

    // Only E itself (not an optional of it), and only while the fallback is one of its members.
    bool CanConvert(std::type_index type) const override {
        if (type != typeid(E)) return false;
        for (const auto& member : members_) {
            if (member.Value == fallback_) return true;
        }
        return false;
    }

    void Read(const nlohmann::json& json, std::type_index type, void* value, const JsonMapper&) const override {
        CheckType(type);
        const auto read = enum_json::Read(json, members_, std::numeric_limits<Underlying>::min(),
                                          static_cast<std::int64_t>(std::numeric_limits<Underlying>::max()));
        *static_cast<E*>(value) = static_cast<E>(read.value_or(fallback_));
    }

    nlohmann::ordered_json Write(const void* value, std::type_index type, const JsonMapper&) const override {
        CheckType(type);
        return enum_json::Write(static_cast<std::int64_t>(*static_cast<const E*>(value)), members_);
    }

private:
    void CheckType(std::type_index type) const {
        if (type != typeid(E)) {
            throw JsonSerializationException("StringEnumConverterWithFallback of " + TypeName(typeid(E)) +
                                             " cannot convert " + TypeName(type));
        }
    }

    std::int64_t fallback_;
    std::vector<enum_json::Member> members_;
};

}  // namespace korvan
