/*
 * Turns a shader bundle, a zip archive with a JSON manifest and JSON pass files, into shader
 * descriptions held in memory. Open() loads the file and hands its bytes to Read(), which checks
 * the entry names, parses the manifest and builds one asset per listed shader, with its pass
 * turned into a function that is called at draw time. Archive wraps the zip library, and Fields
 * reads typed members of a JSON object. Broken content is reported as ShaderBundleError, and a
 * bundle is returned only when all its shaders are valid, so callers never see a partly read one.
 */
#include "spots/assets/shaders/ShaderBundle.h"

#include <zip.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/render/MaterialProperties.h"

namespace korvan {

namespace {

using nlohmann::json;

// An entry path that stays inside the archive: relative, "/"-separated, without "." or ".."
// segments, empty segments, backslashes, drive letters or control characters.
bool IsContainedPath(std::string_view path) {
    if (path.empty() || path.size() > 512 || path.front() == '/') return false;
    // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 names, would
    // otherwise be negative and be refused as control characters.
    for (char c : path)
        if (c == '\\' || c == ':' || static_cast<unsigned char>(c) < 0x20) return false;
    std::size_t start = 0;
    // For "fx/fog.json" the segments are "fx" and "fog.json"; start then becomes 12, past the size
    // of 11. For "fx/" the last round has start 3, equal to the size, and sees an empty segment at
    // the end, which is allowed. In "a//b" the empty segment ends at 2, not at the size 4, and is
    // refused.
    while (start <= path.size()) {
        const auto end = std::min(path.find('/', start), path.size());
        const auto segment = path.substr(start, end - start);
        // A trailing "/" names a folder entry.
        if (segment.empty() && end != path.size()) return false;
        if (segment == "." || segment == "..") return false;
        start = end + 1;
    }
    return true;
}

// Owns an open zip archive for as long as it is read. The zip library reads straight from the
// caller's bytes, which must outlive this object.
class Archive {
public:
    Archive(std::span<const std::uint8_t> bytes, const std::string& label) : label_(label) {
        zip_error_t error;
        zip_error_init(&error);
        // The 0 tells the library not to free the buffer, which stays the caller's.
        zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
        if (source) archive_ = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
        if (!archive_) {
            // An opened archive owns its source, but after a failed open the source is still ours.
            // The destructor does not run when the constructor throws, so it is freed here.
            if (source) zip_source_free(source);
            // Tells the two errors apart: a file with the usual zip signature was probably cut off
            // or damaged, while another one never was an archive, such as an error page saved as a
            // bundle.
            const bool looksLikeZip = bytes.size() >= 4 && bytes[0] == 'P' && bytes[1] == 'K' && bytes[2] == 3 && bytes[3] == 4;
            // Copied into a string, because the error's text does not outlive zip_error_fini().
            const std::string reason = zip_error_strerror(&error);
            zip_error_fini(&error);
            if (looksLikeZip)
                throw ShaderBundleError(fmt::format("shader bundle '{}' is truncated or damaged: {}", label, reason));
            throw ShaderBundleError(fmt::format("shader bundle '{}' is not a zip archive: {}", label, reason));
        }
        zip_error_fini(&error);
    }
    ~Archive() {
        // Closes the archive without writing anything back.
        if (archive_) zip_discard(archive_);
    }
    // A copy would discard the same archive twice.
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // Every entry name, checked.
    std::set<std::string> Entries() const {
        // The count is checked before the names are walked, so an oversized archive is refused
        // early.
        const zip_int64_t count = zip_get_num_entries(archive_, 0);
        if (count < 0 || static_cast<std::uint64_t>(count) > ShaderBundle::kMaxEntries)
            throw ShaderBundleError(fmt::format("shader bundle '{}' has {} entries, more than {}", label_, count,
                                                ShaderBundle::kMaxEntries));
        std::set<std::string> names;
        for (zip_int64_t i = 0; i < count; ++i) {
            // Raw names are compared byte for byte; ReadText() looks entries up with the same
            // flag, so both see the same spelling.
            const char* name = zip_get_name(archive_, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
            if (!name) throw ShaderBundleError(fmt::format("shader bundle '{}': entry {} has no name", label_, i));
            // One bad name refuses the whole bundle, even when the manifest never mentions that
            // entry.
            if (!IsContainedPath(name))
                throw ShaderBundleError(
                    fmt::format("shader bundle '{}': the entry '{}' leaves the bundle's folder and is refused", label_, name));
            names.emplace(name);
        }
        return names;
    }

    std::string ReadText(const std::string& name) const {
        zip_stat_t stat;
        zip_stat_init(&stat);
        if (zip_stat(archive_, name.c_str(), ZIP_FL_ENC_RAW, &stat) != 0)
            throw ShaderBundleError(fmt::format("shader bundle '{}' holds no '{}'", label_, name));
        // The stated size is limited before a buffer of that size is allocated; an entry without a
        // stated size is refused as well.
        if (!(stat.valid & ZIP_STAT_SIZE) || stat.size > ShaderBundle::kMaxJsonBytes)
            throw ShaderBundleError(fmt::format("shader bundle '{}': '{}' is larger than {} bytes", label_, name,
                                                ShaderBundle::kMaxJsonBytes));
        zip_file_t* file = zip_fopen(archive_, name.c_str(), ZIP_FL_ENC_RAW);
        if (!file)
            throw ShaderBundleError(
                fmt::format("shader bundle '{}': '{}' cannot be read: {}", label_, name, zip_strerror(archive_)));
        std::string text(static_cast<std::size_t>(stat.size), '\0');
        const zip_int64_t read = zip_fread(file, text.data(), text.size());
        // One more read proves the end: the stored size may lie.
        char extra;
        // An entry stated as 100 bytes is refused when it holds 80, because the first read falls
        // short, and when it holds 120, because this read still gets a byte.
        const zip_int64_t more = read == static_cast<zip_int64_t>(text.size()) ? zip_fread(file, &extra, 1) : 0;
        // Taken before zip_fclose(), since the text belongs to the open entry.
        std::string reason = read < 0 || more < 0 ? zip_file_strerror(file) : "";
        zip_fclose(file);
        if (read < 0 || more < 0)
            throw ShaderBundleError(fmt::format("shader bundle '{}': '{}' cannot be read: {}", label_, name, reason));
        if (read != static_cast<zip_int64_t>(text.size()) || more != 0)
            throw ShaderBundleError(fmt::format("shader bundle '{}': '{}' does not have its stated size", label_, name));
        return text;
    }

private:
    std::string label_;
    zip_t* archive_ = nullptr;
};

// Reads members of one JSON object; `where` names it in errors.
class Fields {
public:
    // Keeps a reference to the object, so the JSON document has to live longer than this reader.
    Fields(const json& object, std::string where) : object_(object), where_(std::move(where)) {
        if (!object_.is_object()) Fail("is not an object");
    }

    [[noreturn]] void Fail(std::string_view what) const { throw ShaderBundleError(fmt::format("{} {}", where_, what)); }

    // An explicit null counts as a missing member, so it selects the default where there is one.
    const json* Find(const char* key) const {
        const auto found = object_.find(key);
        return found == object_.end() || found->is_null() ? nullptr : &*found;
    }
    std::string RequiredString(const char* key) const {
        const auto* value = Find(key);
        if (!value) Fail(fmt::format("has no '{}'", key));
        if (!value->is_string() || value->get_ref<const std::string&>().empty())
            Fail(fmt::format("'{}' is not a non-empty string", key));
        return value->get<std::string>();
    }
    std::optional<std::string> OptionalString(const char* key) const {
        const auto* value = Find(key);
        if (!value) return std::nullopt;
        // Optional means that the member may be missing; an empty string or another type is still
        // an error.
        if (!value->is_string() || value->get_ref<const std::string&>().empty())
            Fail(fmt::format("'{}' is not a non-empty string", key));
        return value->get<std::string>();
    }
    bool Bool(const char* key, bool fallback) const {
        const auto* value = Find(key);
        if (!value) return fallback;
        if (!value->is_boolean()) Fail(fmt::format("'{}' is not true or false", key));
        return value->get<bool>();
    }
    // The fallback is returned without a range check, so a caller can pass a value outside min to
    // max to recognise a missing member.
    int Integer(const char* key, int fallback, int min, int max) const {
        const auto* value = Find(key);
        if (!value) return fallback;
        // Compared as 64-bit numbers before the conversion: 4294967296 is refused here instead of
        // being cut down to an int.
        if (!value->is_number_integer() || value->get<std::int64_t>() < min || value->get<std::int64_t>() > max)
            Fail(fmt::format("'{}' is not an integer from {} to {}", key, min, max));
        return value->get<int>();
    }
    const std::string& Where() const { return where_; }

private:
    const json& object_;
    std::string where_;
};

json ParseJson(const std::string& text, const std::string& where) {
    // With exceptions turned off, the parser returns a discarded value for bad text, which lets
    // the error name the bundle and the entry.
    json document = json::parse(text, nullptr, false);
    if (document.is_discarded()) throw ShaderBundleError(fmt::format("{} is not valid JSON", where));
    return document;
}

std::optional<render::PropertyType> PropertyTypeNamed(std::string_view name) {
    using render::PropertyType;
    if (name == "Color") return PropertyType::Color;
    if (name == "Vector") return PropertyType::Vector;
    // A "Range" is stored as a plain Float; its limits are not kept.
    if (name == "Float" || name == "Range") return PropertyType::Float;
    if (name == "Int") return PropertyType::Int;
    if (name == "Texture") return PropertyType::Texture;
    return std::nullopt;
}

render::ShaderProperty ReadProperty(const json& value, const std::string& where) {
    Fields fields(value, where);
    render::ShaderProperty property;
    property.name = fields.RequiredString("name");
    const auto typeName = fields.RequiredString("type");
    const auto type = PropertyTypeNamed(typeName);
    if (!type) fields.Fail(fmt::format("has the unknown type '{}'", typeName));
    property.type = *type;
    const auto* fallback = fields.Find("default");
    // Without a default the property keeps the one ShaderProperty starts with.
    if (!fallback) return property;
    if (property.type == render::PropertyType::Texture) fields.Fail("'default' is not allowed for a texture");
    if (fallback->is_number()) {
        if (property.type == render::PropertyType::Color || property.type == render::PropertyType::Vector)
            fields.Fail("'default' is not an array of 4 numbers");
        // A single number goes into the first component: 0.5 becomes (0.5, 0, 0, 0).
        property.defaultValue = Vector4(fallback->get<float>(), 0.0f, 0.0f, 0.0f);
        return property;
    }
    // Numbers have been dealt with above, so what is left must be an array of four for a Color or
    // a Vector.
    if (!fallback->is_array() || fallback->size() != 4 || property.type == render::PropertyType::Float ||
        property.type == render::PropertyType::Int)
        fields.Fail("'default' does not fit the type");
    for (std::size_t i = 0; i < 4; ++i) {
        if (!(*fallback)[i].is_number()) fields.Fail("'default' is not an array of 4 numbers");
        property.defaultValue[static_cast<int>(i)] = (*fallback)[i].get<float>();
    }
    return property;
}

// The pass description: which properties feed the fixed pass state.
render::PassProgram ReadPass(const json& value, const std::string& where,
                             const std::vector<render::ShaderProperty>& properties) {
    Fields fields(value, where);
    // Resolves a pass member to the id of a declared property. A missing member means that the
    // feature is not used; an undeclared name or one of another type is an error now rather than a
    // wrong picture later.
    auto property = [&](const char* key, render::PropertyType type) -> std::optional<int> {
        const auto name = fields.OptionalString(key);
        if (!name) return std::nullopt;
        for (const auto& declared : properties)
            if (declared.name == *name) {
                if (declared.type != type) fields.Fail(fmt::format("'{}' names '{}', which has another type", key, *name));
                return render::PropertyToID(*name);
            }
        fields.Fail(fmt::format("'{}' names '{}', which the shader does not declare", key, *name));
    };
    const auto color = property("color", render::PropertyType::Color);
    const auto texture = property("texture", render::PropertyType::Texture);
    const auto alphaClip = property("alphaClip", render::PropertyType::Float);
    // The tiling and offset go by the texture's name plus "_ST", so "_MainTex" is paired with
    // "_MainTex_ST". That name does not have to be declared.
    const std::optional<int> textureST = texture ? std::optional<int>(render::PropertyToID(
                                                       render::PropertyName(*texture) + "_ST"))
                                                 : std::nullopt;
    const auto blendName = fields.OptionalString("blend").value_or("opaque");
    if (blendName != "opaque" && blendName != "alpha") fields.Fail("'blend' is neither \"opaque\" nor \"alpha\"");
    const auto cullName = fields.OptionalString("cull").value_or("back");
    const std::map<std::string, render::CullMode> culls = {
        {"back", render::CullMode::Back}, {"front", render::CullMode::Front}, {"off", render::CullMode::Off}};
    if (!culls.contains(cullName)) fields.Fail("'cull' is not \"back\", \"front\" or \"off\"");

    render::PassState base;
    base.blend = blendName == "alpha" ? render::BlendMode::Alpha : render::BlendMode::Opaque;
    base.cull = culls.at(cullName);
    // The default follows the blend mode: opaque passes write depth and alpha-blended ones do not,
    // so that surfaces behind them can still show. An explicit "depthWrite" wins.
    base.depthWrite = fields.Bool("depthWrite", base.blend == render::BlendMode::Opaque);
    base.useVertexColor = fields.Bool("vertexColor", false);
    base.textureTintsColor = fields.Bool("textureTintsColor", true);
    // Everything is captured by value, because the function runs long after the JSON and the
    // archive are gone. Each call starts from a copy of the fixed state and fills in what the
    // current draw supplies.
    return [base, color, texture, textureST, alphaClip](const render::DrawProperties& draw) {
        render::PassState state = base;
        if (color) state.color = draw.GetColor(*color, Color::White());
        if (texture) {
            state.texture = draw.GetTexture(*texture);
            // The fallback means a scale of 1 and an offset of 0, which leaves the texture
            // coordinates unchanged. textureST is set whenever texture is, so it can be read here.
            state.textureScaleOffset = draw.GetVector(*textureST, Vector4(1.0f, 1.0f, 0.0f, 0.0f));
        }
        if (alphaClip) state.alphaClip = draw.GetFloat(*alphaClip, 0.0f);
        return std::optional<render::PassState>(state);
    };
}

}  // namespace

std::shared_ptr<const ShaderBundle> ShaderBundle::Open(const std::string& path) {
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) throw ShaderBundleError(fmt::format("shader bundle '{}' cannot be opened", path));
    // The file was opened at its end, so the position is its size. A failed tellg() gives -1,
    // which becomes a huge unsigned number and is caught by the size check.
    const auto size = static_cast<std::uint64_t>(file.tellg());
    if (size > kMaxBundleBytes)
        throw ShaderBundleError(fmt::format("shader bundle '{}' is larger than {} bytes", path, kMaxBundleBytes));
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        throw ShaderBundleError(fmt::format("shader bundle '{}' cannot be read", path));
    // The bytes may go away after this call: the bundle holds descriptions, not views into the
    // file.
    return Read(bytes, path);
}

std::shared_ptr<const ShaderBundle> ShaderBundle::Read(std::span<const std::uint8_t> bytes, const std::string& label) {
    // Checked here too, because Read() can be given bytes that did not come through Open().
    if (bytes.size() > kMaxBundleBytes)
        throw ShaderBundleError(fmt::format("shader bundle '{}' is larger than {} bytes", label, kMaxBundleBytes));
    Archive archive(bytes, label);
    // All names are checked before the first entry is read.
    const auto entries = archive.Entries();
    const std::string manifestName(kManifestName);
    if (!entries.contains(manifestName))
        throw ShaderBundleError(fmt::format("shader bundle '{}' holds no '{}'", label, manifestName));
    const std::string manifestWhere = fmt::format("shader bundle '{}': the manifest", label);
    const json manifest = ParseJson(archive.ReadText(manifestName), manifestWhere);
    Fields root(manifest, manifestWhere);
    // A written format must lie between 0 and 1048576; the fallback -1 lies outside that range and
    // stands for a missing one.
    const int format = root.Integer("format", -1, 0, 1 << 20);
    if (format != kFormat) root.Fail(fmt::format("has format {}, not {}", format, kFormat));
    const auto* shaders = root.Find("shaders");
    if (!shaders || !shaders->is_array()) root.Fail("has no 'shaders' array");

    std::shared_ptr<ShaderBundle> bundle(new ShaderBundle());
    std::set<std::string> seen;
    for (std::size_t i = 0; i < shaders->size(); ++i) {
        Fields shader((*shaders)[i], fmt::format("{}: shaders[{}]", manifestWhere, i));
        Asset asset;
        asset.assetName = shader.RequiredString("asset");
        // LoadShader() looks assets up by this name, so a second one could never be reached.
        // Shader names are not compared: two assets may carry the same one.
        if (!seen.insert(asset.assetName).second) shader.Fail(fmt::format("repeats the asset '{}'", asset.assetName));
        auto& description = asset.description;
        description.name = shader.RequiredString("name");
        description.renderQueue = shader.Integer("queue", render::RenderQueue::Geometry, 0, 5000);
        // Read before the pass, because ReadPass() resolves its names against this list.
        if (const auto* properties = shader.Find("properties")) {
            if (!properties->is_array()) shader.Fail("'properties' is not an array");
            for (std::size_t p = 0; p < properties->size(); ++p)
                description.properties.push_back(
                    ReadProperty((*properties)[p], fmt::format("{} properties[{}]", shader.Where(), p)));
        }
        render::SubShader sub;
        if (const auto* tags = shader.Find("tags")) {
            if (!tags->is_object()) shader.Fail("'tags' is not an object");
            for (const auto& [key, value] : tags->items()) {
                if (!value.is_string()) shader.Fail(fmt::format("tag '{}' is not a string", key));
                sub.tags.emplace(key, value.get<std::string>());
            }
        }
        const auto passPath = shader.RequiredString("pass");
        // The entry names passed the same check, so such a path could not be found below either;
        // testing it here gives the clearer error.
        if (!IsContainedPath(passPath))
            shader.Fail(fmt::format("names the pass '{}', which leaves the bundle's folder", passPath));
        if (!entries.contains(passPath))
            shader.Fail(fmt::format("names the pass '{}' for shader '{}', which the bundle does not hold", passPath,
                                    description.name));
        const std::string passWhere = fmt::format("shader bundle '{}': the pass '{}'", label, passPath);
        // Each shader gets exactly one sub-shader with one program. Shaders may name the same pass
        // file, which is then read again and resolved against their own properties.
        sub.program = ReadPass(ParseJson(archive.ReadText(passPath), passWhere), passWhere, description.properties);
        description.subShaders.push_back(std::move(sub));
        // The name is copied before the next line moves the asset away.
        bundle->assetNames_.push_back(asset.assetName);
        bundle->assets_.push_back(std::move(asset));
    }
    return bundle;
}

// Builds a new Shader from the stored description at each call, so a caller that wants one shared
// object has to keep it. An unknown asset name gives null, not an error.
std::shared_ptr<const render::Shader> ShaderBundle::LoadShader(std::string_view assetName) const {
    for (const auto& asset : assets_)
        if (asset.assetName == assetName) return std::make_shared<render::Shader>(asset.description);
    return nullptr;
}

}  // namespace korvan
