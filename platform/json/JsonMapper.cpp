/*
 * Resolves which converter handles a C++ type, checks polymorphic records against their member
 * tables, and turns JSON text into documents and back. The constructor fixes the converter list,
 * fills the scalar tables and takes a unique serial. Later look-ups for other types go through
 * Find, which consults a per-thread table keyed by that serial before walking the list. Parsing
 * checks nesting before the library builds a document, and library exceptions leave as the
 * mapper's own types.
 */
#include "platform/json/JsonMapper.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace korvan {
namespace {

// The text after nlohmann's "[json.exception.parse_error.101] " prefix.
std::string WithoutLibraryPrefix(const char* what) {
    std::string_view text(what);
    if (!text.empty() && text.front() == '[') {
        // The search needs the bracket and the space together, so "[json.exception.type_error.316]
        // invalid" becomes "invalid"; text without that pair is kept whole.
        auto end = text.find("] ");
        if (end != std::string_view::npos) text.remove_prefix(end + 2);
    }
    return std::string(text);
}

// Counts nesting outside strings before the parser builds anything, so that a hostile document
// cannot make later recursive work (copies, writing) run out of stack.
void CheckDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // An escaped character is skipped whatever it is, so in "a\"[" the inner quote does
            // not end the string and the bracket is not counted.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            // Depth equal to maxDepth is still accepted: with a limit of 2, "[[[" fails at i = 2,
            // reported as character 3. Positions count bytes from 1.
            if (++depth > maxDepth) {
                throw JsonReaderException("the document nests deeper than " + std::to_string(maxDepth) +
                                          " levels (at character " + std::to_string(i + 1) + ")");
            }
        } else if (c == '}' || c == ']') {
            // Bracket kinds are not matched and a surplus closer takes depth below zero; rejecting
            // such malformed text is left to the parser.
            --depth;
        }
    }
}

}  // namespace

namespace {

// Atomic, so mappers constructed on different threads at once still get distinct serials.
std::atomic<std::uint64_t> nextSerial{1};

// A small direct-mapped memory of converter look-ups, one per thread so that it needs no lock. An
// entry is keyed by the mapper's serial and the type_info's address; a type with two type_info
// objects merely gets two entries.
// Plain data, so the per-thread arrays start zeroed without an initialiser to run (serials start at 1).
struct RememberedConverter {
    std::uint64_t mapper;
    const std::type_info* type;
    // Null is a valid answer, meaning the list was searched and nothing fitted. The pointer is not
    // owned and may outlast its mapper, but is only returned after the serial matches.
    const IJsonConverter* converter;
};
constexpr std::size_t RememberedCount = 256;
thread_local std::array<RememberedConverter, RememberedCount> rememberedReaders;
thread_local std::array<RememberedConverter, RememberedCount> rememberedWriters;

// Mixes address and serial so that neighbouring addresses and small serials spread over the table.
// The final mask keeps the low 8 bits (0 to 255), which works only while RememberedCount is a
// power of two.
std::size_t SlotOf(const std::type_info& type, std::uint64_t mapper) {
    auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(&type)) ^ (mapper * 0x9E3779B97F4A7C15ull);
    bits ^= bits >> 29;
    bits *= 0xBF58476D1CE4E5B9ull;
    bits ^= bits >> 32;
    return static_cast<std::size_t>(bits) & (RememberedCount - 1);
}

}  // namespace

JsonMapper::JsonMapper(Converters converters) : converters_(std::move(converters)), serial_(nextSerial++) {
    // Null entries go first, because the loops here and in Find dereference every converter.
    std::erase(converters_, nullptr);
    // The order must match the numbering of ScalarSlot in the header, since ConverterOf indexes
    // the tables by it.
    const std::type_info* scalars[ScalarSlots] = {&typeid(bool),          &typeid(int),   &typeid(unsigned),
                                                  &typeid(std::int64_t),  &typeid(std::uint64_t), &typeid(float),
                                                  &typeid(double),        &typeid(std::string)};
    for (int slot = 0; slot < ScalarSlots; ++slot) {
        for (const auto& converter : converters_) {
            if (!converter->CanConvert(*scalars[slot])) continue;
            // The first match in list order wins, as in Find. Reader and writer are chosen
            // separately, so a read-only converter can fill one slot and a later one the other.
            if (!scalarReaders_[slot] && converter->CanRead()) scalarReaders_[slot] = converter.get();
            if (!scalarWriters_[slot] && converter->CanWrite()) scalarWriters_[slot] = converter.get();
        }
    }
}

JsonMapper::~JsonMapper() = default;

const IJsonConverter* JsonMapper::Find(const std::type_info& type, bool writing) const {
    if (converters_.empty()) return nullptr;
    RememberedConverter& entry = (writing ? rememberedWriters : rememberedReaders)[SlotOf(type, serial_)];
    // Both key parts must match, since different types or mappers can share a slot.
    if (entry.mapper == serial_ && entry.type == &type) return entry.converter;
    const IJsonConverter* found = nullptr;
    for (const auto& converter : converters_) {
        if ((writing ? converter->CanWrite() : converter->CanRead()) && converter->CanConvert(type)) {
            found = converter.get();
            break;
        }
    }
    // Replaces whatever held the slot, so a collision costs a repeated search, not a wrong answer.
    // Misses are stored too, sparing types without a converter the walk next time.
    entry = {serial_, &type, found};
    return found;
}

const IJsonConverter* JsonMapper::ReaderFor(const std::type_info& type) const { return Find(type, false); }

const IJsonConverter* JsonMapper::WriterFor(const std::type_info& type) const { return Find(type, true); }

void JsonMapper::PopulateDynamic(const JsonContract& contract, std::type_index type, void* record,
                                 const nlohmann::json& json) const {
    // A class that inherits its base's DynamicJsonContract hands over the base's table. Reading
    // with it would skip the derived members, and `record` points to the whole object, not to its
    // base part.
    if (contract.Type() != type) {
        throw JsonSerializationException(TypeName(type) + " has no JSON members of its own (it does not override "
                                         "DynamicJsonContract) and would be read as " + TypeName(contract.Type()));
    }
    contract.Read(json, record, *this);
}

nlohmann::ordered_json JsonMapper::WriteDynamic(const JsonContract& contract, std::type_index type,
                                                const void* record) const {
    if (contract.Type() != type) {
        throw JsonSerializationException(TypeName(type) + " has no JSON members of its own (it does not override "
                                         "DynamicJsonContract) and would be written as " +
                                         TypeName(contract.Type()));
    }
    return contract.Write(record, *this);
}

void JsonMapper::WriteDynamicText(const JsonContract& contract, std::type_index type, const void* record,
                                  JsonTextWriter& out) const {
    // Checked before the contract writes, so a mismatch adds nothing of this record to `out`.
    if (contract.Type() != type) {
        throw JsonSerializationException(TypeName(type) + " has no JSON members of its own (it does not override "
                                         "DynamicJsonContract) and would be written as " +
                                         TypeName(contract.Type()));
    }
    contract.WriteText(record, out, *this);
}

nlohmann::json JsonMapper::Parse(std::string_view text, int maxDepth) {
    // Runs outside the try block, as its exception already has the final type and wording.
    CheckDepth(text, maxDepth);
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        throw JsonReaderException(WithoutLibraryPrefix(error.what()));
    }
}

std::string JsonMapper::Dump(const nlohmann::ordered_json& json) {
    try {
        // Indent -1 gives compact text, false leaves non-ASCII characters unescaped, and strict
        // makes invalid UTF-8 throw instead of being replaced or dropped.
        return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::strict);
    } catch (const nlohmann::json::exception& error) {
        throw JsonSerializationException(WithoutLibraryPrefix(error.what()));
    }
}

}  // namespace korvan
