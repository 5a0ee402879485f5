#pragma once
// Named material properties: ids, values, and the map that materials and property blocks share.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Math.h"

namespace korvan::render {

class Texture;

enum class PropertyType { Color, Float, Int, Vector, Texture };

// A property's value. Numbers and 4-vectors share `value` (a number in x), so that a float read of
// an int property, or a vector read of a colour, gives the stored value.
struct PropertyValue {
    PropertyType type = PropertyType::Float;
    Vector4 value{0.0f};
    std::shared_ptr<Texture> texture;
};

// The process-wide id of a property name; the same name always gives the same id. Main thread.
int PropertyToID(std::string_view name);
const std::string& PropertyName(int id);

// A map from property ids to values; setters by name or id. Main-thread only.
class PropertyMap {
public:
    virtual ~PropertyMap() = default;

    void SetColor(int id, const Color& color) { Set(id, {PropertyType::Color, {color.r, color.g, color.b, color.a}, {}}); }
    void SetFloat(int id, float value) { Set(id, {PropertyType::Float, {value, 0, 0, 0}, {}}); }
    void SetInt(int id, int value) { Set(id, {PropertyType::Int, {static_cast<float>(value), 0, 0, 0}, {}}); }
    void SetVector(int id, const Vector4& value) { Set(id, {PropertyType::Vector, value, {}}); }
    void SetTexture(int id, std::shared_ptr<Texture> texture) { Set(id, {PropertyType::Texture, {}, std::move(texture)}); }
    void SetColor(std::string_view name, const Color& color) { SetColor(PropertyToID(name), color); }
    void SetFloat(std::string_view name, float value) { SetFloat(PropertyToID(name), value); }
    void SetInt(std::string_view name, int value) { SetInt(PropertyToID(name), value); }
    void SetVector(std::string_view name, const Vector4& value) { SetVector(PropertyToID(name), value); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> texture) {
        SetTexture(PropertyToID(name), std::move(texture));
    }

    // Missing values read as zero (black, none), or as the owner's default (Material: its shader's).
    Color GetColor(int id) const;
    float GetFloat(int id) const;
    int GetInt(int id) const;
    Vector4 GetVector(int id) const;
    std::shared_ptr<Texture> GetTexture(int id) const;
    Color GetColor(std::string_view name) const { return GetColor(PropertyToID(name)); }
    float GetFloat(std::string_view name) const { return GetFloat(PropertyToID(name)); }
    int GetInt(std::string_view name) const { return GetInt(PropertyToID(name)); }
    Vector4 GetVector(std::string_view name) const { return GetVector(PropertyToID(name)); }
    std::shared_ptr<Texture> GetTexture(std::string_view name) const { return GetTexture(PropertyToID(name)); }

    // The value set here, without defaults.
    const PropertyValue* FindSet(int id) const;
    // The value set here, else the owner's default.
    const PropertyValue* Find(int id) const;
    bool IsEmpty() const { return entries_.empty(); }
    void Clear() { entries_.clear(); }

protected:
    PropertyMap() = default;
    PropertyMap(const PropertyMap&) = default;
    PropertyMap& operator=(const PropertyMap&) = default;
    virtual const PropertyValue* Default(int id) const { return nullptr; }

private:
    void Set(int id, PropertyValue value);

    std::vector<std::pair<int, PropertyValue>> entries_;  // few entries: a list beats a map here
};

// Values that override a renderer's materials without copying them. A value type.
class MaterialPropertyBlock final : public PropertyMap {
public:
    MaterialPropertyBlock() = default;
    MaterialPropertyBlock(const MaterialPropertyBlock&) = default;
    MaterialPropertyBlock& operator=(const MaterialPropertyBlock&) = default;

    bool HasProperty(int id) const { return FindSet(id) != nullptr; }
    bool HasProperty(std::string_view name) const { return HasProperty(PropertyToID(name)); }
};

}  // namespace korvan::render
