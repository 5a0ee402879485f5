// Importing glTF files into scene objects (parse, textures, meshes, materials, objects) beside
// tinygltf's own load of the same file: the largest sample (when the samples are present) and a
// generated grid of 100,000 triangles with normals and uvs.
//
// For the grid, a third row is the least an import can do on top of tinygltf's load: the change
// into the engine's frame (x mirrored, v flipped, winding reversed, largest index found) done in
// place in tinygltf's buffer, four lanes at a time, with nothing allocated and no scene made. The
// import's distance from that row is the cost of building the scene.
//
// Both sides run on a heap that keeps what earlier iterations freed (see main): glibc otherwise
// gives the top of its heap back to the system once the free space there passes a threshold it
// derives from earlier large blocks. The bare load stays below it; an import, which holds the
// file's buffers and the meshes made from them at once, passes it, and every iteration would then
// time the kernel faulting in fresh zeroed pages for all it allocates rather than the import.

#include <algorithm>
#include <cstdint>
#include <cstring>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>
#include <tiny_gltf.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/testing/TestRuntime.h"
#include "spots/gltf/GltfImporter.h"

namespace {

using namespace korvan;
namespace fs = std::filesystem;

const fs::path kSamples = "/work/shared/testdata/models/gltf";

// A grid of `quads` x 500 quads (two triangles each) as .gltf + .bin in a temporary folder.
std::string GeneratedGrid(int triangles) {
    const int columns = 500;
    const int rows = triangles / 2 / columns;
    const fs::path folder = fs::temp_directory_path() / "korvan-gltf-bench";
    fs::create_directories(folder);
    const fs::path gltf = folder / ("grid-" + std::to_string(triangles) + ".gltf");
    if (fs::exists(gltf)) return gltf.string();
    std::vector<float> positions, normals, uvs;
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x) {
            positions.insert(positions.end(), {x * 0.01f, y * 0.01f, 0.0f});
            normals.insert(normals.end(), {0.0f, 0.0f, 1.0f});
            uvs.insert(uvs.end(), {x / float(columns), y / float(rows)});
        }
    std::vector<std::uint32_t> indices;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            const std::uint32_t a = y * (columns + 1) + x, b = a + 1, c = a + columns + 1, d = c + 1;
            indices.insert(indices.end(), {a, b, d, a, d, c});
        }
    std::string bin;
    auto append = [&](const auto& values) {
        const std::size_t offset = bin.size();
        bin.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(values[0]));
        return offset;
    };
    const std::size_t p = append(positions), n = append(normals), t = append(uvs), i = append(indices);
    const int vertices = static_cast<int>(positions.size() / 3);
    nlohmann::json doc = {
        {"asset", {{"version", "2.0"}}},
        {"scene", 0},
        {"scenes", {{{"nodes", {0}}}}},
        {"nodes", {{{"name", "grid"}, {"mesh", 0}}}},
        {"meshes", {{{"primitives", {{{"attributes", {{"POSITION", 0}, {"NORMAL", 1}, {"TEXCOORD_0", 2}}}, {"indices", 3}}}}}}},
        {"buffers", {{{"uri", gltf.stem().string() + ".bin"}, {"byteLength", bin.size()}}}},
        {"bufferViews",
         {{{"buffer", 0}, {"byteOffset", p}, {"byteLength", n - p}},
          {{"buffer", 0}, {"byteOffset", n}, {"byteLength", t - n}},
          {{"buffer", 0}, {"byteOffset", t}, {"byteLength", i - t}},
          {{"buffer", 0}, {"byteOffset", i}, {"byteLength", bin.size() - i}}}},
        {"accessors",
         {{{"bufferView", 0}, {"componentType", 5126}, {"count", vertices}, {"type", "VEC3"},
           {"min", {0, 0, 0}}, {"max", {columns * 0.01, rows * 0.01, 0}}},
          {{"bufferView", 1}, {"componentType", 5126}, {"count", vertices}, {"type", "VEC3"}},
          {{"bufferView", 2}, {"componentType", 5126}, {"count", vertices}, {"type", "VEC2"}},
          {{"bufferView", 3}, {"componentType", 5125}, {"count", indices.size()}, {"type", "SCALAR"}}}},
    };
    std::ofstream(folder / (gltf.stem().string() + ".bin"), std::ios::binary) << bin;
    std::ofstream(gltf) << doc.dump();
    return gltf.string();
}

std::string LargestSample() {
    if (!fs::exists(kSamples)) return {};
    std::string best;
    std::uintmax_t bestSize = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSamples)) {
        if (entry.path().extension() != ".gltf") continue;
        // A file counts with everything in its folder (buffers and images).
        std::uintmax_t size = 0;
        for (const auto& file : fs::directory_iterator(entry.path().parent_path())) size += file.file_size();
        if (size > bestSize) {
            bestSize = size;
            best = entry.path().string();
        }
    }
    return best;
}

std::string FileOf(int which) { return which == 0 ? LargestSample() : GeneratedGrid(100000); }

void BM_TinyGltfLoad(benchmark::State& state) {
    const std::string file = FileOf(static_cast<int>(state.range(0)));
    if (file.empty()) return state.SkipWithError("no glTF samples");
    for (auto _ : state) {
        tinygltf::TinyGLTF loader;
        tinygltf::Model model;
        std::string error, warning;
        if (!loader.LoadASCIIFromFile(&model, &error, &warning, file)) return state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(model.meshes.data());
    }
    state.SetLabel(fs::path(file).filename().string());
}

void BM_GltfImport(benchmark::State& state) {
    const std::string file = FileOf(static_cast<int>(state.range(0)));
    if (file.empty()) return state.SkipWithError("no glTF samples");
    Log::SetMinimumLevel(LogLevel::Error);
    korvan::testing::TestRuntime runtime;
    GltfImporter importer(nullptr);
    for (auto _ : state) {
        auto import = importer.LoadFile(file);
        auto parent = engine::GameObject::Create("bench");
        importer.Instantiate(*import, GltfImporter::SceneToInstantiate(import->model),
                             engine::Ref<engine::Transform>(&parent->GetTransform()));
        benchmark::DoNotOptimize(import->meshes.data());
        engine::Object::DestroyImmediate(engine::Ref<engine::Object>(parent.Get()));
    }
    state.SetLabel(fs::path(file).filename().string());
}


typedef std::uint32_t Lanes __attribute__((vector_size(16)));
Lanes Load(const unsigned char* p) {
    Lanes v;
    std::memcpy(&v, p, sizeof(v));
    return v;
}
void Store(unsigned char* p, Lanes v) { std::memcpy(p, &v, sizeof(v)); }

// The packed elements of accessor `index` in tinygltf's buffer, or none when they are not packed
// `componentType` values of `elementSize` bytes.
unsigned char* PackedElements(tinygltf::Model& model, int index, int componentType, std::size_t elementSize) {
    if (index < 0) return nullptr;
    const auto& accessor = model.accessors[index];
    const auto& view = model.bufferViews[accessor.bufferView];
    if (accessor.componentType != componentType || (view.byteStride != 0 && view.byteStride != elementSize)) return nullptr;
    return model.buffers[view.buffer].data.data() + view.byteOffset + accessor.byteOffset;
}

void BM_TinyGltfLoadAndMirror(benchmark::State& state) {
    const std::string file = FileOf(1);
    constexpr std::uint32_t kSign = 0x80000000u;
    const Lanes sign0 = {kSign, 0, 0, kSign}, sign1 = {0, 0, kSign, 0}, sign2 = {0, kSign, 0, 0};
    std::uint32_t largest = 0;
    for (auto _ : state) {
        tinygltf::TinyGLTF loader;
        tinygltf::Model model;
        std::string error, warning;
        if (!loader.LoadASCIIFromFile(&model, &error, &warning, file)) return state.SkipWithError(error.c_str());
        const auto& primitive = model.meshes.at(0).primitives.at(0);
        const int positionsIndex = primitive.attributes.at("POSITION");
        const std::size_t vertices = model.accessors[positionsIndex].count;
        unsigned char* positions = PackedElements(model, positionsIndex, TINYGLTF_COMPONENT_TYPE_FLOAT, 12);
        unsigned char* normals = PackedElements(model, primitive.attributes.at("NORMAL"), TINYGLTF_COMPONENT_TYPE_FLOAT, 12);
        unsigned char* uvs = PackedElements(model, primitive.attributes.at("TEXCOORD_0"), TINYGLTF_COMPONENT_TYPE_FLOAT, 8);
        unsigned char* indices = PackedElements(model, primitive.indices, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT, 4);
        if (!positions || !normals || !uvs || !indices) return state.SkipWithError("the grid is not packed");
        // x mirrored, four vertices in three lanes.
        for (unsigned char* floats : {positions, normals})
            for (std::size_t i = 0; i + 4 <= vertices; i += 4) {
                unsigned char* p = floats + i * 12;
                Store(p, Load(p) ^ sign0);
                Store(p + 16, Load(p + 16) ^ sign1);
                Store(p + 32, Load(p + 32) ^ sign2);
            }
        // v' = 1 - v.
        auto* uv = reinterpret_cast<float*>(uvs);
        for (std::size_t i = 0; i < vertices; ++i) uv[2 * i + 1] = 1.0f - uv[2 * i + 1];
        // a b c becomes a c b, four triangles in three lanes, and the largest index is kept.
        const std::size_t count = model.accessors[primitive.indices].count;
        Lanes top = {0, 0, 0, 0};
        for (std::size_t i = 0; i + 12 <= count; i += 12) {
            unsigned char* p = indices + i * 4;
            const Lanes a = Load(p), b = Load(p + 16), c = Load(p + 32);
            top = a > top ? a : top;
            top = b > top ? b : top;
            top = c > top ? c : top;
            const Lanes b2c0 = __builtin_shufflevector(b, c, 2, 2, 4, 4), b3c1 = __builtin_shufflevector(b, c, 3, 3, 5, 5);
            Store(p, __builtin_shufflevector(a, a, 0, 2, 5, 7));
            Store(p + 16, __builtin_shufflevector(b, b2c0, 1, 0, 4, 6));
            Store(p + 32, __builtin_shufflevector(b3c1, c, 0, 2, 7, 6));
        }
        largest = std::max({top[0], top[1], top[2], top[3]});
        benchmark::DoNotOptimize(largest);
    }
    state.SetLabel(fs::path(file).filename().string() + ", converted in place");
}

// 0: the largest sample, 1: the generated 100,000-triangle grid.
BENCHMARK(BM_TinyGltfLoad)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GltfImport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TinyGltfLoadAndMirror)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Freed blocks up to 32 MB stay in the heap, and the heap is never trimmed between iterations.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
