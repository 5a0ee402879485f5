#pragma once
// Declaring a record's member table. Include this in the .cpp that defines T::Describe:
//
//     void GltfSpotResponse::Describe(JsonFields<GltfSpotResponse>& fields) {
//         fields.Base<SpotResponse>();                                  // the base's members first
//         fields("textBlob", &GltfSpotResponse::textBlob_).Converter<AssetUrlJsonConverter>();
//         fields("textBlobSizeInBytes", &GltfSpotResponse::GltfSizeInBytes);
//         fields.AfterRead(&GltfSpotResponse::OnDeserialized);
//     }
//
// Every member is written under its key in declaration order and read from the same key, matched
// exactly first and then in any letter case. Members left out of the table (derived values) are
// neither read nor written. Private members may be listed: Describe is a member of the record.

#include <memory>
#include <string_view>
#include <type_traits>

#include "platform/json/JsonContract.h"
#include "platform/json/JsonMapper.h"
#include "platform/json/JsonRecord.h"

namespace korvan {

namespace json_detail {

template <typename T, typename C, typename M>
class FieldAccess final : public JsonMemberAccess {
public:
    explicit FieldAccess(M C::*field) : field_(field) {}

    void Read(const nlohmann::json& value, void* record, const JsonMapper& mapper) const override {
        M& target = static_cast<T*>(record)->*field_;
        if (converter_ && converter_->CanRead()) {
            converter_->Read(value, typeid(M), &target, mapper);
        } else {
            mapper.Read(value, target);
        }
    }

    bool Write(const void* record, nlohmann::ordered_json& out, const JsonMapper& mapper) const override {
        const M& value = static_cast<const T*>(record)->*field_;
        if constexpr (IsNullable<M>) {
            if (!value) return false;
        }
        if (converter_ && converter_->CanWrite()) {
            out = converter_->Write(&value, typeid(M), mapper);
        } else {
            out = mapper.Write(value);
        }
        return true;
    }

    void WriteText(const void* record, std::string_view preparedKey, JsonTextWriter& out,
                   const JsonMapper& mapper) const override {
        const M& value = static_cast<const T*>(record)->*field_;
        if constexpr (IsNullable<M>) {
            if (!value) return;
        }
        out.PreparedKey(preparedKey);
        if (converter_ && converter_->CanWrite()) {
            converter_->WriteText(&value, typeid(M), out, mapper);
        } else {
            mapper.WriteText(value, out);
        }
    }

private:
    M C::*field_;
};

template <typename T, typename B>
void* Upcast(void* record) {
    return static_cast<B*>(static_cast<T*>(record));
}

template <typename T, typename B>
const void* UpcastConst(const void* record) {
    return static_cast<const B*>(static_cast<const T*>(record));
}

template <typename T>
void DescribeInto(JsonContract& contract);

}  // namespace json_detail

template <typename T>
class JsonFields {
public:
    explicit JsonFields(JsonContract& contract) : contract_(contract) {}

    // Options of one member.
    class Field {
    public:
        explicit Field(JsonMemberAccess& access) : access_(access) {}
        // Reads and writes the member through converter C (one shared, default-constructed instance).
        template <typename C>
        Field& Converter() {
            static const auto instance = std::make_shared<const C>();
            access_.SetConverter(instance);
            return *this;
        }
        Field& Converter(std::shared_ptr<const IJsonConverter> converter) {
            access_.SetConverter(std::move(converter));
            return *this;
        }

    private:
        JsonMemberAccess& access_;
    };

    // The data member `member` (of T or of a base of T) under `key`.
    template <typename C, typename M>
    Field operator()(std::string_view key, M C::*member) {
        static_assert(!std::is_function_v<M>, "only data members can be JSON members");
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the record or a base of it");
        return Field(contract_.AddMember(key, std::make_unique<json_detail::FieldAccess<T, C, M>>(member)));
    }

    // All members and hooks of the base record B, placed here (normally first).
    template <typename B>
    JsonFields& Base() {
        static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>);
        contract_.AddBase(ContractOf<B>(), &json_detail::Upcast<T, B>, &json_detail::UpcastConst<T, B>);
        return *this;
    }

    // Runs after all members of an object were read (and after the base's hooks).
    template <typename C>
    JsonFields& AfterRead(void (C::*hook)()) {
        static_assert(std::is_base_of_v<C, T>);
        contract_.AddAfterRead([hook](void* record) { (static_cast<T*>(record)->*hook)(); });
        return *this;
    }

    // Runs before the members are written. The record is const while written: state a hook prepares
    // for writing lives in mutable members.
    template <typename C>
    JsonFields& BeforeWrite(void (C::*hook)() const) {
        static_assert(std::is_base_of_v<C, T>);
        contract_.AddBeforeWrite([hook](const void* record) { (static_cast<const T*>(record)->*hook)(); });
        return *this;
    }

private:
    JsonContract& contract_;
};

namespace json_detail {

template <typename T>
void DescribeInto(JsonContract& contract) {
    JsonFields<T> fields(contract);
    T::Describe(fields);
}

}  // namespace json_detail

template <typename T>
const JsonContract& ContractOf() {
    static const JsonContract contract(typeid(T), &json_detail::DescribeInto<T>);
    return contract;
}

}  // namespace korvan
