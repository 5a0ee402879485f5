#pragma once
// What a record's header needs to take part in the JSON mapping; light, without the JSON library.
//
// A record declares its member table in a static function, defined in its .cpp (which includes
// "platform/json/JsonFields.h"):
//
//     class ShaderItem {
//     public:
//         std::string Url;
//         static void Describe(JsonFields<ShaderItem>& fields);
//     };
//     void ShaderItem::Describe(JsonFields<ShaderItem>& fields) { fields("url", &ShaderItem::Url); }
//
// A record held as std::shared_ptr<Base> and written by its own type derives (through Base) from
// JsonPolymorphic, and every concrete class of the family overrides DynamicJsonContract:
//
//     const JsonContract& GltfSpotResponse::DynamicJsonContract() const { return ContractOf<GltfSpotResponse>(); }

namespace korvan {

class JsonContract;
template <typename T>
class JsonFields;

// The member table of T, built from T::Describe once, on first use (thread-safe), and kept for the
// life of the process. Defined in JsonFields.h.
template <typename T>
const JsonContract& ContractOf();

// Root of a family of records that are written by their most derived type.
class JsonPolymorphic {
public:
    virtual ~JsonPolymorphic() = default;

    // ContractOf<the object's own class>(). A class that does not override it is refused on writing
    // rather than written as its base.
    virtual const JsonContract& DynamicJsonContract() const = 0;
};

}  // namespace korvan
