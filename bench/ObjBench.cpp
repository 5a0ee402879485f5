// Building an OBJ model (parse, shared corners, meshes, materials, objects) beside
// tinyobjloader's own parse of the same file: a generated grid of 1,000,000 triangles with
// normals and uvs.

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <tiny_obj_loader.h>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/testing/TestRuntime.h"
#include "spots/obj/OBJLoading.h"

namespace {

using namespace korvan;
namespace fs = std::filesystem;

// A grid of quads, 1000 wide, written as triangles with v/vt/vn corners.
std::string GeneratedGrid(int triangles) {
    const int columns = 1000;
    // Each quad gives two triangles, so 1,000,000 triangles make 500 rows. The integer divisions
    // drop what does not fill a whole row of 2,000.
    const int rows = triangles / 2 / columns;
    const fs::path file = fs::temp_directory_path() / ("korvan-obj-bench-" + std::to_string(triangles) + ".obj");
    // The name carries just the triangle count, so an existing file is reused as it is. After
    // changing what is written below, delete the old file.
    if (fs::exists(file)) return file.string();
    std::ofstream out(file);
    out << "mtllib grid.mtl\no grid\nusemtl Grid\nvn 0 0 1\n";
    // Both bounds are inclusive because 1000 quads need 1001 corners: 501 x 1001 = 501,501
    // positions, each paired with a uv of the same index.
    for (int y = 0; y <= rows; ++y)
        for (int x = 0; x <= columns; ++x) {
            out << "v " << x * 0.01f << ' ' << y * 0.01f << " 0\n";
            out << "vt " << x / float(columns) << ' ' << y / float(rows) << '\n';
        }
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x) {
            // OBJ indices start at 1 and a row holds columns + 1 corners. For x = 0, y = 1 this
            // gives a = 1002, b = 1003, c = 2003 and d = 2004.
            const int a = y * (columns + 1) + x + 1, b = a + 1, c = a + columns + 1, d = c + 1;
            // Both triangles run counter-clockwise seen from +z, in agreement with the single
            // normal that every corner shares.
            out << "f " << a << '/' << a << "/1 " << b << '/' << b << "/1 " << d << '/' << d << "/1\n";
            out << "f " << a << '/' << a << "/1 " << d << '/' << d << "/1 " << c << '/' << c << "/1\n";
        }
    return file.string();
}

void BM_TinyObjParse(benchmark::State& state) {
    const std::string file = GeneratedGrid(1000000);
    for (auto _ : state) {
        tinyobj::attrib_t attrib;
        std::vector<tinyobj::shape_t> shapes;
        std::vector<tinyobj::material_t> materials;
        std::string warning, error;
        if (!tinyobj::LoadObj(&attrib, &shapes, &materials, &warning, &error, file.c_str(), nullptr, true))
            return state.SkipWithError(error.c_str());
        benchmark::DoNotOptimize(shapes.data());
    }
}

void BM_ObjBuild(benchmark::State& state) {
    const std::string file = GeneratedGrid(1000000);
    Log::SetMinimumLevel(LogLevel::Error);
    // Declared before the material, so it is destroyed after it.
    korvan::testing::TestRuntime runtime;
    auto fallback = std::make_shared<render::Material>(render::Shader::Find(render::BuiltinShaders::UnlitTexture));
    // Has to match the usemtl name that GeneratedGrid writes.
    const std::vector<std::string> names{"Grid"};
    const std::map<std::string, std::shared_ptr<render::Material>> materials{{"Grid", fallback}};
    for (auto _ : state) {
        // Reading the file is inside the timed loop, as it is in tinyobjloader's run.
        auto model = OBJLoaderWithMTLSupport::Build(ReadObjFile(file, names), "grid", names, materials, fallback);
        benchmark::DoNotOptimize(model.Get());
        // Removes the model before the next pass, so models do not pile up; this time is counted
        // too.
        engine::Object::DestroyImmediate(engine::Ref<engine::Object>(model.Get()));
    }
}

BENCHMARK(BM_TinyObjParse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ObjBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
