/*
 * Holds the member table of a record type and uses it to move values between JSON and an untyped
 * record pointer. Construction lets the describe function register members, bases and hooks, then
 * seals the table by hashing the keys into an exact and a case-blind index. Reading walks the keys
 * of the JSON object, looks up their members and runs the after-read hooks last. Writing runs the
 * before-write hooks first and then walks the members in declaration order. Failures inside a
 * member are passed on together with its key.
 */
#include "platform/json/JsonContract.h"

#include <algorithm>
#include <stdexcept>

#include "platform/json/JsonMapper.h"
#include "platform/json/JsonTextWriter.h"

namespace korvan {
namespace {

// Folds ASCII letters only, so the bytes of multi-byte UTF-8 characters stay as they are and
// accented letters still differ by case.
char FoldChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; }

// FNV-1a, of the key as it is or folded to lower case.
std::uint64_t HashOf(std::string_view key, bool folded) {
    std::uint64_t hash = 14695981039346656037ull;
    for (char c : key) {
        // Without the cast to unsigned char, a negative char would be sign-extended and flip the
        // upper bits of the hash as well.
        hash ^= static_cast<unsigned char>(folded ? FoldChar(c) : c);
        // The product wraps modulo 2^64, which is well defined for unsigned integers and part of
        // the algorithm.
        hash *= 1099511628211ull;
    }
    return hash;
}

// Folds the first argument only; the second must be folded already. "TextBlob" matches "textblob",
// but nothing matches a second argument that still holds a capital.
bool EqualsFolded(std::string_view key, std::string_view foldedKey) {
    if (key.size() != foldedKey.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (FoldChar(key[i]) != foldedKey[i]) return false;
    }
    return true;
}

// Must fold exactly as FoldChar does, or the stored keys would disagree with the hash and
// comparison used by FindFolded.
std::string Fold(std::string_view key) {
    std::string folded(key);
    std::transform(folded.begin(), folded.end(), folded.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c); });
    return folded;
}

// A member of a base record, reached through the base's own access after moving the pointer to the
// base part of the object.
class BaseMemberAccess final : public JsonMemberAccess {
public:
    // The casts are needed because a base part may not start at the record's own address. For a
    // base of a base these wrappers nest, each moving the pointer one level up.
    BaseMemberAccess(const JsonMemberAccess& inner, void* (*upcast)(void*), const void* (*upcastConst)(const void*))
        : inner_(inner), upcast_(upcast), upcastConst_(upcastConst) {}

    void Read(const nlohmann::json& value, void* record, const JsonMapper& mapper) const override {
        inner_.Read(value, upcast_(record), mapper);
    }
    bool Write(const void* record, nlohmann::ordered_json& out, const JsonMapper& mapper) const override {
        return inner_.Write(upcastConst_(record), out, mapper);
    }
    void WriteText(const void* record, std::string_view preparedKey, JsonTextWriter& out,
                   const JsonMapper& mapper) const override {
        inner_.WriteText(upcastConst_(record), preparedKey, out, mapper);
    }

private:
    const JsonMemberAccess& inner_;  // owned by the base's contract, which lives as long as the process
    void* (*upcast_)(void*);
    const void* (*upcastConst_)(const void*);
};

}  // namespace

JsonContract::JsonContract(std::type_index type, void (*describe)(JsonContract&)) : type_(type) {
    // Sealing has to come after this call, since the index is built from the finished member list
    // and AddMember throws from then on.
    describe(*this);
    Seal();
}

JsonContract::~JsonContract() = default;

// Only exact duplicates are refused; "id" and "ID" may stand side by side. The returned reference
// stays valid when members_ grows, because the access object lives on the heap and only its owning
// pointer moves.
JsonMemberAccess& JsonContract::AddMember(std::string_view key, std::unique_ptr<JsonMemberAccess> access) {
    if (sealed_) throw std::logic_error("the JSON members of " + TypeName(type_) + " are already fixed");
    for (const Member& member : members_) {
        if (member.key == key) {
            throw std::logic_error("the JSON key \"" + std::string(key) + "\" is used twice in " + TypeName(type_));
        }
    }
    members_.push_back({std::string(key), Fold(key), JsonTextWriter::PrepareKey(key), std::move(access)});
    return *members_.back().access;
}

// Base members go through AddMember, so a key used by both the base and the derived record throws.
// They take their place in the order at the point of this call. Hooks are copied and wrapped to
// receive the base part of the record.
void JsonContract::AddBase(const JsonContract& base, void* (*upcast)(void*), const void* (*upcastConst)(const void*)) {
    for (const Member& member : base.members_) {
        AddMember(member.key, std::make_unique<BaseMemberAccess>(*member.access, upcast, upcastConst));
    }
    for (const auto& hook : base.afterRead_) {
        afterRead_.push_back([hook, upcast](void* record) { hook(upcast(record)); });
    }
    for (const auto& hook : base.beforeWrite_) {
        beforeWrite_.push_back([hook, upcastConst](const void* record) { hook(upcastConst(record)); });
    }
}

void JsonContract::AddAfterRead(std::function<void(void*)> hook) { afterRead_.push_back(std::move(hook)); }

void JsonContract::AddBeforeWrite(std::function<void(const void*)> hook) { beforeWrite_.push_back(std::move(hook)); }

void JsonContract::Seal() {
    // The size is a power of two, so a mask can replace the modulo, and at least twice the member
    // count, so a probe always meets a free slot and ends. Five members need 10 slots and get 16,
    // with mask 15.
    std::size_t size = 4;
    while (size < members_.size() * 2) size *= 2;
    exact_.assign(size, {});
    folded_.assign(size, {});
    // Set before any key is placed, as both place and FindFolded depend on it while the tables are
    // being filled.
    mask_ = size - 1;
    const auto place = [this](std::vector<Slot>& table, std::uint64_t hash, std::uint32_t member) {
        // Linear probing: start at the low bits of the hash and step to the next slot, wrapping at
        // the end, until one is free.
        std::uint64_t at = hash & mask_;
        while (table[at].member != 0) at = (at + 1) & mask_;
        table[at] = {hash, member + 1};
    };
    for (std::uint32_t i = 0; i < members_.size(); ++i) {
        place(exact_, HashOf(members_[i].key, false), i);
        // Of two keys that differ in letter case only, the first declared answers the folded look-up.
        if (FindFolded(members_[i].key) == nullptr) place(folded_, HashOf(members_[i].key, true), i);
    }
    sealed_ = true;
}

const JsonContract::Member* JsonContract::Find(std::string_view key) const {
    const std::uint64_t hash = HashOf(key, false);
    // Reaching a free slot proves the key absent, as nothing is removed from the table. The hashes
    // are compared first, so the strings are compared only when those agree.
    for (std::uint64_t at = hash & mask_; exact_[at].member != 0; at = (at + 1) & mask_) {
        const Member& member = members_[exact_[at].member - 1];
        if (exact_[at].hash == hash && member.key == key) return &member;
    }
    return nullptr;
}

const JsonContract::Member* JsonContract::FindFolded(std::string_view key) const {
    const std::uint64_t hash = HashOf(key, true);
    for (std::uint64_t at = hash & mask_; folded_[at].member != 0; at = (at + 1) & mask_) {
        const Member& member = members_[folded_[at].member - 1];
        if (folded_[at].hash == hash && EqualsFolded(key, member.foldedKey)) return &member;
    }
    return nullptr;
}

// Takes the key as spelled in the document, which may differ in case from the member's own, so
// that a failure names what the reader of the JSON sees.
void JsonContract::ReadMember(const Member& member, const std::string& key, const nlohmann::json& value,
                              void* record, const JsonMapper& mapper) const {
    try {
        member.access->Read(value, record, mapper);
    } catch (...) {
        json_detail::RethrowAtKey(key);
    }
}

void JsonContract::Read(const nlohmann::json& object, void* record, const JsonMapper& mapper) const {
    if (!object.is_object()) json_detail::ThrowExpected("an object", object);
    const auto& items = object.get_ref<const nlohmann::json::object_t&>();
    std::size_t unmatched = 0;
    for (const auto& [key, value] : items) {
        const Member* member = Find(key);
        if (member == nullptr) {
            // Counting the misses lets a document whose keys all match exactly skip the second
            // pass.
            ++unmatched;
        } else if (!value.is_null()) {
            ReadMember(*member, key, value, record, mapper);
        }
    }
    // Keys in another letter case, only for members whose exact key is absent.
    if (unmatched > 0) {
        for (const auto& [key, value] : items) {
            if (value.is_null() || Find(key) != nullptr) continue;
            const Member* member = FindFolded(key);
            // An exact key wins even when its value is null: for a member "id", the object {"id":
            // null, "ID": 5} leaves the default in place.
            if (member == nullptr || items.count(member->key) > 0) continue;
            // If several spellings match one member, each is read in turn and the last one stays.
            // The object iterates in sorted order, so "Id" comes after "ID".
            ReadMember(*member, key, value, record, mapper);
        }
    }
    for (const auto& hook : afterRead_) {
        try {
            hook(record);
        } catch (const JsonException&) {
            // JSON failures and memory exhaustion pass unchanged. They need handlers of their own
            // ahead of the general one, which would otherwise wrap them too; it keeps the original
            // error as the nested cause.
            throw;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& error) {
            std::throw_with_nested(JsonSerializationException(error.what()));
        }
    }
}

// Shared by both ways of writing and run before a member is looked at, so that state prepared by
// the hooks is what gets written. Errors are translated as for the after-read hooks.
void JsonContract::RunBeforeWrite(const void* record) const {
    for (const auto& hook : beforeWrite_) {
        try {
            hook(record);
        } catch (const JsonException&) {
            throw;
        } catch (const std::bad_alloc&) {
            throw;
        } catch (const std::exception& error) {
            std::throw_with_nested(JsonSerializationException(error.what()));
        }
    }
}

nlohmann::ordered_json JsonContract::Write(const void* record, const JsonMapper& mapper) const {
    RunBeforeWrite(record);
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    // Keys of a contract are unique, so members go straight to the end without a look-up each.
    auto& items =
        static_cast<nlohmann::ordered_json::object_t::Container&>(out.get_ref<nlohmann::ordered_json::object_t&>());
    items.reserve(members_.size());
    for (const Member& member : members_) {
        nlohmann::ordered_json value;
        bool present = false;
        try {
            present = member.access->Write(record, value, mapper);
        } catch (...) {
            json_detail::RethrowAtKey(member.key);
        }
        // A member without a value leaves out its key altogether instead of writing null.
        if (present) items.emplace_back(member.key, std::move(value));
    }
    return out;
}

void JsonContract::WriteText(const void* record, JsonTextWriter& out, const JsonMapper& mapper) const {
    // Runs before the object is opened, so a throwing hook leaves no half-written object in the
    // text.
    RunBeforeWrite(record);
    out.BeginObject();
    for (const Member& member : members_) {
        try {
            // The member writes its own key, because only it knows whether there is a value to
            // follow.
            member.access->WriteText(record, member.preparedKey, out, mapper);
        } catch (...) {
            json_detail::RethrowAtKey(member.key);
        }
    }
    out.EndObject();
}

}  // namespace korvan
