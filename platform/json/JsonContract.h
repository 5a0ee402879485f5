#pragma once
// The member table of one record type, in a form independent of the type: built once by
// ContractOf<T>() from T::Describe, then shared read-only by every mapper on any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

namespace korvan {

class IJsonConverter;
class JsonMapper;
class JsonTextWriter;

// Reads and writes one member of a record given as an untyped pointer to the whole record.
class JsonMemberAccess {
public:
    virtual ~JsonMemberAccess() = default;
    // `value` is never null: a member's JSON null keeps its default and is not passed on.
    virtual void Read(const nlohmann::json& value, void* record, const JsonMapper& mapper) const = 0;
    // False when the member holds no value (an empty optional or pointer): nothing is written.
    virtual bool Write(const void* record, nlohmann::ordered_json& out, const JsonMapper& mapper) const = 0;
    // The same as text: the key (made ready by JsonTextWriter::PrepareKey) and the value, or
    // nothing when the member holds no value.
    virtual void WriteText(const void* record, std::string_view preparedKey, JsonTextWriter& out,
                           const JsonMapper& mapper) const = 0;

    // A converter of the member's own, used before any converter of the mapper.
    void SetConverter(std::shared_ptr<const IJsonConverter> converter) { converter_ = std::move(converter); }

protected:
    std::shared_ptr<const IJsonConverter> converter_;
};

class JsonContract {
public:
    // Runs `describe` on the new, empty contract, then seals it (no members are added afterwards).
    JsonContract(std::type_index type, void (*describe)(JsonContract&));
    JsonContract(const JsonContract&) = delete;
    JsonContract& operator=(const JsonContract&) = delete;
    ~JsonContract();

    std::type_index Type() const { return type_; }

    // Reads the members of the JSON object into the record at `record`, then runs the after-read
    // hooks. Keys are matched exactly first and then without regard to ASCII letter case; keys
    // without a member are ignored, and so are null values.
    void Read(const nlohmann::json& object, void* record, const JsonMapper& mapper) const;
    // Runs the before-write hooks, then writes every member that holds a value, in declaration
    // order (base members first).
    nlohmann::ordered_json Write(const void* record, const JsonMapper& mapper) const;
    // The same, appended as text.
    void WriteText(const void* record, JsonTextWriter& out, const JsonMapper& mapper) const;

    // Building, while `describe` runs (see JsonFields).
    JsonMemberAccess& AddMember(std::string_view key, std::unique_ptr<JsonMemberAccess> access);
    void AddBase(const JsonContract& base, void* (*upcast)(void*), const void* (*upcastConst)(const void*));
    void AddAfterRead(std::function<void(void*)> hook);
    void AddBeforeWrite(std::function<void(const void*)> hook);

private:
    struct Member {
        std::string key;
        std::string foldedKey;  // lower case, for the second, case-blind look-up
        std::string preparedKey;  // as the text writer writes it
        std::unique_ptr<JsonMemberAccess> access;
    };

    const Member* Find(std::string_view key) const;
    const Member* FindFolded(std::string_view key) const;
    void ReadMember(const Member& member, const std::string& key, const nlohmann::json& value, void* record,
                    const JsonMapper& mapper) const;
    void Seal();
    void RunBeforeWrite(const void* record) const;

    // Open-addressing tables over members_ (an index of 0 is a free slot, else index + 1): a key is
    // looked up for every member of every object read, so this avoids the general hash map's cost.
    struct Slot {
        std::uint64_t hash = 0;
        std::uint32_t member = 0;
    };

    std::type_index type_;
    std::vector<Member> members_;
    std::vector<std::function<void(void*)>> afterRead_;
    std::vector<std::function<void(const void*)>> beforeWrite_;
    std::vector<Slot> exact_;
    std::vector<Slot> folded_;
    std::uint64_t mask_ = 0;
    bool sealed_ = false;
};

}  // namespace korvan
