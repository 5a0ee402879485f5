/*
 * Converts between the extension objects that tinygltf parsed on nodes, textures and materials and
 * the plain structs the importer works with, and keeps the process-wide list of registered
 * extension names. Reading goes through FindExtension to a MemberReader, which logs a member of
 * the wrong type and falls back to a default, so one bad member does not stop the import. Entries
 * without their key part, such as an id or a shader name, come back as absent. The ToGltfValue
 * overloads write the same keys the readers look up, so a key has to change on both sides.
 */
#include "spots/assets/gltf/KorvanGltfExtensions.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Log.h"

namespace korvan {

namespace {

// Reads members of one extension object; `where` names its owner for warnings ("node 3").
class MemberReader {
public:
    // Keeps a reference to `object` and a view of `extension`, so both must outlive the reader;
    // `where` is owned.
    MemberReader(std::string where, std::string_view extension, const tinygltf::Value& object)
        : where_(std::move(where)), extension_(extension), object_(object) {}

    bool IsObject() const { return object_.IsObject(); }

    // An explicit JSON null counts as missing, so callers fall back without a warning. The pointer
    // leads into the parsed value and is not owned.
    const tinygltf::Value* Find(const char* key) const {
        if (!object_.IsObject() || !object_.Has(key)) return nullptr;
        const auto& value = object_.Get(key);
        return value.Type() == tinygltf::NULL_TYPE ? nullptr : &value;
    }

    float Number(const char* key, float fallback) const {
        const auto* value = Find(key);
        if (!value) return fallback;
        // The comma runs Wrong for its log line and then yields the fallback; the other readers
        // use the same form.
        if (!value->IsNumber()) return Wrong(key, "a number"), fallback;
        return static_cast<float>(value->GetNumberAsDouble());
    }

    // Accepts a number written as a float if it is whole: 3.0 reads as 3, while 3.5 logs a warning
    // and gives the fallback.
    int Integer(const char* key, int fallback) const {
        const auto* value = Find(key);
        if (!value) return fallback;
        if (!value->IsNumber()) return Wrong(key, "an integer"), fallback;
        const double number = value->GetNumberAsDouble();
        // The bound of 1e9 lies inside a 32-bit int, so the cast below cannot overflow. NaN is
        // unequal to its own floor and infinity exceeds the bound, so both are rejected too.
        if (number != std::floor(number) || std::abs(number) > 1e9) return Wrong(key, "an integer"), fallback;
        return static_cast<int>(number);
    }

    // Empty stands for missing, for a wrong type and for a string that is empty in the file;
    // callers cannot tell them apart.
    std::string String(const char* key) const {
        const auto* value = Find(key);
        if (!value) return {};
        if (!value->IsString()) return Wrong(key, "a string"), std::string();
        return value->Get<std::string>();
    }

    // Missing: none. An array with an element that is not a number: none, with a warning.
    std::optional<std::vector<float>> Numbers(const char* key) const {
        const auto* value = Find(key);
        if (!value) return std::nullopt;
        if (!value->IsArray()) return Wrong(key, "an array of numbers"), std::nullopt;
        // An empty array yields a present but empty vector, unlike a missing member, so callers
        // still have to check the size.
        std::vector<float> numbers;
        for (std::size_t i = 0; i < value->ArrayLen(); ++i) {
            const auto& element = value->Get(static_cast<int>(i));
            if (!element.IsNumber()) return Wrong(key, "an array of numbers"), std::nullopt;
            numbers.push_back(static_cast<float>(element.GetNumberAsDouble()));
        }
        return numbers;
    }

    // None for a missing member and for one of the wrong type; only the second is logged.
    const tinygltf::Value* Array(const char* key) const {
        const auto* value = Find(key);
        if (value && !value->IsArray()) return Wrong(key, "an array"), nullptr;
        return value;
    }

    const tinygltf::Value* Object(const char* key) const {
        const auto* value = Find(key);
        if (value && !value->IsObject()) return Wrong(key, "an object"), nullptr;
        return value;
    }

    // Builds lines such as "material 2 KORVAN_custom_shader: 'name' is not a string; its default
    // is used".
    void Wrong(std::string_view key, std::string_view expected) const {
        Log::Warning("{} {}: '{}' is not {}; its default is used", where_, extension_, key, expected);
    }

    // With Extension, lets ReadTextureInfo open a reader on a nested object whose warnings still
    // name the outer owner.
    const std::string& Where() const { return where_; }
    std::string_view Extension() const { return extension_; }

private:
    std::string where_;
    std::string_view extension_;
    const tinygltf::Value& object_;
};

// A missing extension is normal and stays silent; one that is not an object is logged and then
// treated as missing. The result points into `extensions` and is valid as long as that entry is.
const tinygltf::Value* FindExtension(const tinygltf::ExtensionMap& extensions, std::string_view name,
                                     const std::string& where) {
    const auto found = extensions.find(std::string(name));
    if (found == extensions.end()) return nullptr;
    if (!found->second.IsObject()) {
        Log::Warning("{} {}: the extension is not an object and is ignored", where, name);
        return nullptr;
    }
    return &found->second;
}

// All or nothing: {1, 2} gives (0, 0, 0) rather than a partly filled vector, and numbers after the
// third are dropped.
Vector3 ToVector3(const std::optional<std::vector<float>>& numbers) {
    if (!numbers || numbers->size() < 3) return Vector3(0.0f);
    return {(*numbers)[0], (*numbers)[1], (*numbers)[2]};
}

// Same rule as ToVector3 with four numbers; a short array is not logged.
Vector4 ToVector4(const std::optional<std::vector<float>>& numbers) {
    if (!numbers || numbers->size() < 4) return Vector4(0.0f);
    return {(*numbers)[0], (*numbers)[1], (*numbers)[2], (*numbers)[3]};
}

// `last` is the highest value of the enum, whose values must run from 0 without gaps. With `last`
// 2, a file value of 7 is logged and becomes 0; a missing member becomes 0 silently. A new
// enumerator at the end needs a higher `last` at the call.
template <typename Enum>
Enum ReadEnum(const MemberReader& reader, const char* key, int last) {
    const int value = reader.Integer(key, 0);
    if (value < 0 || value > last) {
        reader.Wrong(key, "a known value");
        return static_cast<Enum>(0);
    }
    return static_cast<Enum>(value);
}

// Each member has a default, so even an empty object yields a collider: empty type, zero sizes,
// direction 0 and meshId 0. A missing meshId therefore looks the same as mesh 0.
ColliderNode ReadCollider(const MemberReader& reader) {
    ColliderNode collider;
    collider.colliderType = reader.String("colliderType");
    collider.center = ToVector3(reader.Numbers("center"));
    collider.size = ToVector3(reader.Numbers("size"));
    collider.radius = reader.Number("radius", 0.0f);
    collider.height = reader.Number("height", 0.0f);
    collider.direction = reader.Integer("direction", 0);
    collider.meshId = reader.Integer("meshId", 0);
    return collider;
}

std::optional<CustomShaderTexture> ReadTextureInfo(const MemberReader& property) {
    const auto* info = property.Object("texture");
    if (!info) return std::nullopt;
    MemberReader reader(property.Where(), property.Extension(), *info);
    CustomShaderTexture texture;
    // -1 marks a missing index; CustomShaderMaterialGenerator rejects it by its range check.
    texture.index = reader.Integer("index", -1);
    texture.texCoord = reader.Integer("texCoord", 0);
    if (const auto* extensions = reader.Object("extensions")) {
        // Tested by hand rather than through Object, so a transform that is not an object is
        // passed over without a warning.
        if (extensions->Has("KHR_texture_transform") && extensions->Get("KHR_texture_transform").IsObject()) {
            MemberReader transform(property.Where(), "KHR_texture_transform", extensions->Get("KHR_texture_transform"));
            // Offset and scale stay absent when the file lacks them, which lets the material
            // generator keep its current value for that half.
            texture.offset = transform.Numbers("offset");
            texture.scale = transform.Numbers("scale");
        }
    }
    return texture;
}

// Taken by calls with a braced list; widening to double is exact, so reading the numbers back
// gives the same floats.
tinygltf::Value Numbers(std::initializer_list<float> numbers) {
    tinygltf::Value::Array array;
    for (float number : numbers) array.emplace_back(static_cast<double>(number));
    return tinygltf::Value(std::move(array));
}

// An empty vector becomes an empty array, not a missing member.
tinygltf::Value Numbers(const std::vector<float>& numbers) {
    tinygltf::Value::Array array;
    for (float number : numbers) array.emplace_back(static_cast<double>(number));
    return tinygltf::Value(std::move(array));
}

// A function-local static is built on first use, so registering from another static's constructor
// works too. The list has no lock, so callers must not use it from several threads at once.
std::vector<std::string>& Registry() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

// The switch has no default, which lets a compiler point out a new enumerator without a case; the
// return after it covers values outside the enum.
std::string_view ToString(CustomShaderPropertyType type) {
    switch (type) {
        case CustomShaderPropertyType::Color: return "Color";
        case CustomShaderPropertyType::Vector: return "Vector";
        case CustomShaderPropertyType::Float: return "Float";
        case CustomShaderPropertyType::Range: return "Range";
        case CustomShaderPropertyType::Texture: return "Texture";
        case CustomShaderPropertyType::Int: return "Int";
    }
    return "Unknown";
}

// The three extensions are read independently, and each result field is set only if something
// usable was found, so a present field needs no further check for emptiness. `nodeIndex` serves
// only the warnings.
NodeExtensions ReadNodeExtensions(const tinygltf::Node& node, int nodeIndex) {
    NodeExtensions result;
    const std::string where = "node " + std::to_string(nodeIndex);
    if (const auto* value = FindExtension(node.extensions, KorvanGltfExtensionNames::Collider, where)) {
        MemberReader reader(where, KorvanGltfExtensionNames::Collider, *value);
        ColliderNodes colliders;
        if (const auto* list = reader.Array("colliderNodes")) {
            for (std::size_t i = 0; i < list->ArrayLen(); ++i) {
                const auto& element = list->Get(static_cast<int>(i));
                if (!element.IsObject()) {
                    // Names the entry by its place in the file, such as "colliderNodes[2]". The
                    // entry is skipped, so later colliders move down one place in the result.
                    reader.Wrong("colliderNodes[" + std::to_string(i) + "]", "an object");
                    continue;
                }
                colliders.colliderNodes.push_back(ReadCollider(MemberReader(where, KorvanGltfExtensionNames::Collider, element)));
            }
        }
        // A list that is missing, empty or without a single object leaves the node with no
        // collider extension at all.
        if (!colliders.colliderNodes.empty()) result.collider = std::move(colliders);
    }
    if (const auto* value = FindExtension(node.extensions, KorvanGltfExtensionNames::Lightmap, where)) {
        MemberReader reader(where, KorvanGltfExtensionNames::Lightmap, *value);
        LightmapNode lightmap;
        lightmap.id = reader.Integer("id", -1);
        lightmap.scaleOffset = ToVector4(reader.Numbers("scaleOffset"));
        // The -1 default makes a missing id fail this test, as a negative one does; the scale and
        // offset are then dropped with it.
        if (lightmap.id >= 0) result.lightmap = lightmap;
    }
    if (const auto* value = FindExtension(node.extensions, KorvanGltfExtensionNames::Skinning, where)) {
        MemberReader reader(where, KorvanGltfExtensionNames::Skinning, *value);
        SkinningNode skinning;
        // A missing member and an array with a bad element both end up empty here, and the next
        // line then leaves skinning unset.
        skinning.maxWeights = reader.Numbers("maxWeights").value_or(std::vector<float>());
        if (!skinning.maxWeights.empty()) result.skinning = std::move(skinning);
    }
    return result;
}

std::optional<LightmapTexture> ReadLightmapTexture(const tinygltf::Texture& texture, int textureIndex) {
    const std::string where = "texture " + std::to_string(textureIndex);
    const auto* value = FindExtension(texture.extensions, KorvanGltfExtensionNames::Lightmap, where);
    if (!value) return std::nullopt;
    MemberReader reader(where, KorvanGltfExtensionNames::Lightmap, *value);
    LightmapTexture lightmap;
    lightmap.id = reader.Integer("id", -1);
    // Checked before the other members, so a texture without a usable id gives no warnings about
    // its type, colour space or encoding.
    if (lightmap.id < 0) return std::nullopt;
    // The last argument is the highest accepted value: types 0 to 2, and 0 or 1 for colour space
    // and encoding.
    lightmap.type = ReadEnum<LightmapTextureType>(reader, "type", 2);
    lightmap.colorSpace = ReadEnum<LightmapTextureColorSpace>(reader, "colorSpace", 1);
    lightmap.encoding = ReadEnum<LightmapTextureEncoding>(reader, "encoding", 1);
    return lightmap;
}

// `materialIndex` serves only the warnings and may be -1 for a material outside the model.
std::optional<CustomShader> ReadCustomShader(const tinygltf::Material& material, int materialIndex) {
    const std::string where = "material " + std::to_string(materialIndex);
    const auto* value = FindExtension(material.extensions, KorvanGltfExtensionNames::CustomShader, where);
    if (!value) return std::nullopt;
    MemberReader reader(where, KorvanGltfExtensionNames::CustomShader, *value);
    CustomShader shader;
    shader.name = reader.String("name");
    // Without a name there is no shader to look up, so the whole extension counts as absent and
    // the material goes to the standard generator.
    if (shader.name.empty()) return std::nullopt;
    // A missing list is fine: the shader then comes back with no properties.
    if (const auto* list = reader.Array("properties")) {
        for (std::size_t i = 0; i < list->ArrayLen(); ++i) {
            const auto& element = list->Get(static_cast<int>(i));
            const std::string key = "properties[" + std::to_string(i) + "]";
            if (!element.IsObject()) {
                reader.Wrong(key, "an object");
                continue;
            }
            MemberReader property(where, KorvanGltfExtensionNames::CustomShader, element);
            const int type = property.Integer("type", -1);
            // The -1 default sends a missing type down the same path as an unknown one. The upper
            // bound relies on Int being the last enumerator; one added after it would be left out
            // here.
            if (type < 0 || type > static_cast<int>(CustomShaderPropertyType::Int)) {
                Log::Warning("{} {}: {} has no known type and is left out", where, KorvanGltfExtensionNames::CustomShader,
                             key);
                continue;
            }
            CustomShaderProperty entry;
            entry.name = property.String("name");
            entry.type = static_cast<CustomShaderPropertyType>(type);
            // Reads only the member that belongs to the type; the other value fields keep their
            // defaults. A missing value does not drop the property: a Color without "color" stays
            // in the list with no numbers, which the material generator turns into black.
            switch (entry.type) {
                case CustomShaderPropertyType::Color: entry.color = property.Numbers("color").value_or(std::vector<float>()); break;
                case CustomShaderPropertyType::Vector: entry.vector = property.Numbers("vector").value_or(std::vector<float>()); break;
                case CustomShaderPropertyType::Float:
                case CustomShaderPropertyType::Range: entry.floatValue = property.Number("float", 0.0f); break;
                case CustomShaderPropertyType::Texture: entry.texture = ReadTextureInfo(property); break;
                case CustomShaderPropertyType::Int: break;
            }
            shader.properties.push_back(std::move(entry));
        }
    }
    return shader;
}

// Writes all members, defaults included, in the order of the list. An empty list is written as an
// empty array, which ReadNodeExtensions reads back as no collider.
tinygltf::Value ToGltfValue(const ColliderNodes& colliders) {
    tinygltf::Value::Array list;
    for (const auto& collider : colliders.colliderNodes) {
        tinygltf::Value::Object object;
        object["colliderType"] = tinygltf::Value(collider.colliderType);
        object["center"] = Numbers({collider.center.x, collider.center.y, collider.center.z});
        object["size"] = Numbers({collider.size.x, collider.size.y, collider.size.z});
        object["radius"] = tinygltf::Value(static_cast<double>(collider.radius));
        object["height"] = tinygltf::Value(static_cast<double>(collider.height));
        object["direction"] = tinygltf::Value(collider.direction);
        object["meshId"] = tinygltf::Value(collider.meshId);
        list.emplace_back(std::move(object));
    }
    tinygltf::Value::Object root;
    root["colliderNodes"] = tinygltf::Value(std::move(list));
    return tinygltf::Value(std::move(root));
}

// The id is written as it is; ReadNodeExtensions drops the lightmap again if it is negative.
tinygltf::Value ToGltfValue(const LightmapNode& lightmap) {
    tinygltf::Value::Object object;
    object["id"] = tinygltf::Value(lightmap.id);
    const auto& so = lightmap.scaleOffset;
    object["scaleOffset"] = Numbers({so.x, so.y, so.z, so.w});
    return tinygltf::Value(std::move(object));
}

tinygltf::Value ToGltfValue(const LightmapTexture& lightmap) {
    tinygltf::Value::Object object;
    object["id"] = tinygltf::Value(lightmap.id);
    // Enums are stored by number, so renumbering their values would change the meaning of files
    // already written.
    object["type"] = tinygltf::Value(static_cast<int>(lightmap.type));
    object["colorSpace"] = tinygltf::Value(static_cast<int>(lightmap.colorSpace));
    object["encoding"] = tinygltf::Value(static_cast<int>(lightmap.encoding));
    return tinygltf::Value(std::move(object));
}

tinygltf::Value ToGltfValue(const SkinningNode& skinning) {
    tinygltf::Value::Object object;
    object["maxWeights"] = Numbers(skinning.maxWeights);
    return tinygltf::Value(std::move(object));
}

// Keeps the order of the properties, in which the material generator later applies them. As in
// ReadCustomShader, only the value that matches the type is written, so anything held in the other
// fields is lost.
tinygltf::Value ToGltfValue(const CustomShader& shader) {
    tinygltf::Value::Array properties;
    for (const auto& property : shader.properties) {
        tinygltf::Value::Object object;
        object["name"] = tinygltf::Value(property.name);
        object["type"] = tinygltf::Value(static_cast<int>(property.type));
        switch (property.type) {
            case CustomShaderPropertyType::Color: object["color"] = Numbers(property.color); break;
            case CustomShaderPropertyType::Vector: object["vector"] = Numbers(property.vector); break;
            case CustomShaderPropertyType::Float:
            case CustomShaderPropertyType::Range: object["float"] = tinygltf::Value(static_cast<double>(property.floatValue)); break;
            case CustomShaderPropertyType::Texture:
                // A texture property without a texture is written with just its name and type, and
                // reads back the same way.
                if (property.texture) {
                    tinygltf::Value::Object info;
                    info["index"] = tinygltf::Value(property.texture->index);
                    info["texCoord"] = tinygltf::Value(property.texture->texCoord);
                    // The transform extension appears only when there is an offset or a scale, and
                    // holds only those present, so absent stays distinct from the usual 0 and 1.
                    if (property.texture->offset || property.texture->scale) {
                        tinygltf::Value::Object transform;
                        if (property.texture->offset) transform["offset"] = Numbers(*property.texture->offset);
                        if (property.texture->scale) transform["scale"] = Numbers(*property.texture->scale);
                        tinygltf::Value::Object extensions;
                        extensions["KHR_texture_transform"] = tinygltf::Value(std::move(transform));
                        info["extensions"] = tinygltf::Value(std::move(extensions));
                    }
                    object["texture"] = tinygltf::Value(std::move(info));
                }
                break;
            case CustomShaderPropertyType::Int: break;
        }
        properties.emplace_back(std::move(object));
    }
    tinygltf::Value::Object root;
    root["name"] = tinygltf::Value(shader.name);
    root["properties"] = tinygltf::Value(std::move(properties));
    return tinygltf::Value(std::move(root));
}

// Replaces a custom shader extension the material already has and leaves its other extensions
// alone. The model's extensionsUsed list is not touched.
void WriteCustomShader(tinygltf::Material& material, const CustomShader& shader) {
    material.extensions[std::string(KorvanGltfExtensionNames::CustomShader)] = ToGltfValue(shader);
}

// Keeps duplicates on purpose of counting: a name registered twice stays supported until it has
// been unregistered twice.
void CustomExtensionsRegistry::Register(std::string_view extensionName) { Registry().emplace_back(extensionName); }

void CustomExtensionsRegistry::Unregister(std::string_view extensionName) {
    auto& names = Registry();
    const auto found = std::find(names.begin(), names.end(), extensionName);
    // Erases one entry only, so another owner of the same name keeps its registration; a name that
    // is not in the list is ignored.
    if (found != names.end()) names.erase(found);
}

// Compares the whole name, case included.
bool CustomExtensionsRegistry::CheckSupportForUnknownExtension(std::string_view extensionName) {
    const auto& names = Registry();
    return std::find(names.begin(), names.end(), extensionName) != names.end();
}

// Drops the entries of owners that are still alive as well; their later Unregister then finds
// nothing and does no harm, unless the name was registered again in between, in which case it
// removes that new entry.
void CustomExtensionsRegistry::Reset() { Registry().clear(); }

}  // namespace korvan
