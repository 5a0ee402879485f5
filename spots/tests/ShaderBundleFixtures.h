/*
 * Builds shader bundles in memory for tests and moves whole files to and from disk. The manifest
 * and pass texts are paired with entry names in a list, and ZipBytes turns such a list into zip
 * bytes by way of a temporary file. The pass refers to properties by the names the manifest
 * declares, so the two texts have to change together.
 */
#pragma once
// Shader bundles written for tests: a zip of named entries, and a valid bundle of one shader.

#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace korvan::testing {

using BundleEntries = std::vector<std::pair<std::string, std::string>>;

// The bytes of a zip holding `entries` in order.
inline std::vector<std::uint8_t> ZipBytes(const BundleEntries& entries) {
    // The address of the argument is part of the name, so two lists alive at once in one process
    // get different files.
    const auto path = std::filesystem::temp_directory_path() /
                      ("korvan-bundle-" + std::to_string(reinterpret_cast<std::uintptr_t>(&entries)) + ".zip");
    // ZIP_EXCL makes zip_open fail on an existing file, so a leftover from a call that threw
    // midway has to go first.
    std::filesystem::remove(path);
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_EXCL, &error);
    if (!archive) throw std::runtime_error("cannot create a test zip");
    for (const auto& [name, content] : entries) {
        // The final 0 leaves the buffer with the caller. libzip reads it during zip_close, so the
        // entries must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        if (!source || zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8) < 0)
            throw std::runtime_error("cannot add '" + name + "' to a test zip");
    }
    if (zip_close(archive) != 0) throw std::runtime_error("cannot write a test zip");
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    return bytes;
}

// A manifest of one shader "Korvan/<asset>" drawn by `pass`, with a colour and a texture.
inline std::string Manifest(const std::string& asset, const std::string& pass) {
    // Both arguments are pasted in without JSON escaping, so they must hold no quotes or
    // backslashes. The asset "Glow" gets the name "Korvan/Glow".
    return R"({"format": 1, "shaders": [{"asset": ")" + asset + R"(", "name": "Korvan/)" + asset +
           R"(", "pass": ")" + pass + R"(", "queue": 2450, "tags": {"RenderType": "TransparentCutout"},
      "properties": [{"name": "_Color", "type": "Color", "default": [0, 1, 0, 1]},
                     {"name": "_MainTex", "type": "Texture"},
                     {"name": "_Cutoff", "type": "Range", "default": 0.5}]}]})";
}

inline const char* kPass = R"({"color": "_Color", "texture": "_MainTex", "alphaClip": "_Cutoff", "cull": "off"})";

// The path in the manifest and the entry name must be the same string; for "Glow" both are
// "passes/Glow.json".
inline BundleEntries ValidBundle(const std::string& asset = "Glow") {
    return {{"manifest.json", Manifest(asset, "passes/" + asset + ".json")}, {"passes/" + asset + ".json", kPass}};
}

inline void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A file that cannot be opened gives an empty string, not an error.
inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

}  // namespace korvan::testing
