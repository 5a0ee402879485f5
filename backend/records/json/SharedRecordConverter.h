#pragma once
// The reading shared by the app's record converters: records of R held as std::shared_ptr<R>,
// alone or in a std::vector of them. Reads only (records are written with their own keys).
//
// A record is read without the handler first, then handed to the converter's conversion handler
// (when it has one), whose answer is kept. In a list, a record that the handler could not store
// (ListRefusal says why) is left out with a warning instead of failing the whole list; read
// alone, it still goes to the handler, which fails the read.

#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/engine/Log.h"
#include "platform/json/JsonMapper.h"

namespace korvan {

template <typename R>
class SharedRecordConverter : public IJsonConverter {
public:
    using Pointer = std::shared_ptr<R>;
    using List = std::vector<Pointer>;

    bool CanConvert(std::type_index type) const override { return type == typeid(Pointer) || type == typeid(List); }
    bool CanWrite() const override { return false; }

    void Read(const nlohmann::json& json, std::type_index type, void* value, const JsonMapper& mapper) const override {
        if (type == typeid(Pointer)) {
            *static_cast<Pointer*>(value) = Handle(ReadUnhandled(json, mapper));
        } else if (type == typeid(List)) {
            *static_cast<List*>(value) = ReadList(json, mapper);
        } else {
            throw JsonSerializationException(TypeName(typeid(*this)) + " cannot read " + TypeName(type));
        }
    }

    nlohmann::ordered_json Write(const void*, std::type_index, const JsonMapper&) const override {
        throw JsonSerializationException(TypeName(typeid(*this)) + " does not implement writing");
    }

protected:
    // The record of `json`, before the handler sees it.
    virtual Pointer ReadUnhandled(const nlohmann::json& json, const JsonMapper& mapper) const = 0;
    // The record to keep: the handler's answer, or `record` without a handler or answer.
    virtual Pointer Handle(Pointer record) const = 0;
    // Why the handler could not store `record`, which is then left out of its list; none to keep it.
    virtual std::optional<std::string> ListRefusal(const R& record) const = 0;

private:
    List ReadList(const nlohmann::json& json, const JsonMapper& mapper) const {
        if (!json.is_array()) json_detail::ThrowExpected("an array", json);
        List records;
        records.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            json_detail::AtIndex(i, [&] {
                Pointer record = ReadUnhandled(json[i], mapper);
                if (record) {
                    if (auto refusal = ListRefusal(*record)) {
                        Log::Warning("{}: element [{}] left out: {}", TypeName(typeid(*this)), i, *refusal);
                        return;
                    }
                }
                records.push_back(Handle(std::move(record)));
            });
        }
        return records;
    }
};

}  // namespace korvan
