// Reading a space of 2,000 spots of mixed types into records through the serializer, beside the
// bare parse of the same text: the mapping should cost at most as much as the parse again.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/data/SpaceResponse.h"
#include "core/json/CoreJsonConverters.h"
#include "core/json/JsonDotNetSerializer.h"
#include "core/json/LessPrecisionVector3JsonConverter.h"

namespace {

using nlohmann::json;

// A braced list of pairs that each start with a string becomes a JSON object, not an array.
json Vector(double x, double y, double z) { return {{"x", x}, {"y", y}, {"z", z}}; }

// The number fills the last twelve hex digits, padded with zeros, so ids differ by spot and stay
// the length of a GUID: Id(255) ends in 0000000000ff.
std::string Id(int n) { return fmt::format("5f0c1e2a-7b3d-4c8e-9a10-{:012x}", n); }

// Builds the fields shared by the spot types first, then adds those of one type. Spot(10) has
// position (2.5, 0.5, -1.25), a y rotation of 10, autoShow true and Id(11) in buttonSpotsOff; 10 %
// 8 = 2 makes it type 2.
json Spot(int n) {
    const std::string cdn = fmt::format("https://cdn.korvan.test/spaces/bench/{}/", n);
    json spot = {{"enabled", true},
                 {"guid", Id(n)},
                 {"name", fmt::format("Spot {}", n)},
                 {"position", Vector(n * 0.25, 0.5, -n * 0.125)},
                 {"rotation", Vector(0, n % 360, 0)},
                 {"scale", Vector(1, 1, 1)},
                 {"autoShow", n % 2 == 0},
                 {"lastUpdated", "2024-04-30T08:15:00.1234567Z"},
                 {"buttonSpotsOn", json::array()},
                 {"buttonSpotsOff", json::array({Id(n + 1)})}};
    // The eight branches take turns, so 2,000 spots hold 250 of each type. A new branch needs a
    // larger divisor as well, or it is not reached.
    switch (n % 8) {
        case 0:
            // Key case differs between the branches, such as "Header" here and "header" for type
            // 1. The spelling is part of the input being measured, so keep it when editing.
            spot.update({{"type", 0}, {"ImageUrl", cdn + "image.png?v=2"}, {"ImageSizeInBytes", 20480},
                         {"Header", "Header"}, {"Caption", "Caption"}, {"imageWidth", 120}, {"imageHeight", 80},
                         {"buttonUrl", "korvan.test/more"}});
            break;
        case 1:
            spot.update({{"type", 16}, {"textBlob", ""}, {"gltfUrl", cdn + "model.glb"}, {"textBlobSizeInBytes", 2097152},
                         {"model3DHeight", 150}, {"size", Vector(1.5, 1.5, 1.5)}, {"calculatePivot", true}});
            break;
        case 2:
            spot.update({{"type", 2}, {"Header", "Video"}, {"Caption", ""}, {"VideoUrl", cdn + "video.mp4"},
                         {"VideoSizeInBytes", 5242880}, {"Volume", 0.5}, {"Loop", true}, {"videoWidth", 160},
                         {"videoHeight", 90}});
            break;
        case 3:
            spot.update({{"type", 1}, {"header", "Opening hours"}, {"textBlob", ""}, {"textBody", "Mon-Fri 9-17, Sat 10-14"}});
            break;
        case 4:
            spot.update({{"type", 8}, {"holoHeadPct", 95}, {"holoFeetPct", 5}, {"holoLength", 180}, {"textBlob", ""},
                         {"videoUrl", cdn + "host.mp4"}, {"videoSizeInBytes", 7340032}, {"holoBgColor", "#00FF00FF"},
                         {"holoBgCutOff", 0.25}, {"Volume", 1}, {"Loop", false}});
            break;
        case 5:
            // In objTextures and objMtls the extra pair of braces makes an array of one object.
            // Without it, the name, url and size pairs would become three separate two-element
            // arrays.
            spot.update({{"type", 7}, {"imageUrl", ""}, {"imageSizeInBytes", 0}, {"textBlob", ""}, {"objUrl", cdn + "m.obj"},
                         {"textBlobSizeInBytes", 0}, {"objSizeInBytes", 204800},
                         {"objTextures", json::array({{{"name", "t.png"}, {"url", cdn + "t.png"}, {"sizeInBytes", 4096}}})},
                         {"objMtls", json::array({{{"name", "m.mtl"}, {"url", cdn + "m.mtl"}, {"sizeInBytes", 512}}})},
                         {"size", Vector(0.5, 1, 0.5)}, {"calculatePivot", false}, {"model3DHeight", 100}});
            break;
        case 6:
            spot.update({{"type", 18}, {"textBlob", cdn + "font.ttf"}, {"textBlobSizeInBytes", 32768},
                         {"text3D", {{"text", "KORVAN"}, {"heightInCm", 12.5}, {"depthInCm", 2}, {"color", "#FF8000FF"},
                                     {"alignment", 1}}}});
            break;
        // Reached only for a remainder of 7, as n is not negative.
        default:
            spot.update({{"type", 15}, {"usePortal", true}, {"imageUrl", cdn + "portal.mp4"},
                         {"imageSizeInBytes", 10485760}, {"Volume", 0.25}, {"imageWidth", 90}, {"imageHeight", 180}});
            break;
    }
    return spot;
}

// Built once on the first call and then shared. The benchmarks call it before their timed loops,
// so generating the text is not measured.
const std::string& SpaceText() {
    static const std::string text = [] {
        json space = {{"id", "3a9c5e7f-1b2d-4f6a-8c0e-2d4f6a8c0e1b"},
                      {"name", "Bench"},
                      {"spotData", json::array()},
                      {"lastUpdated", "2024-05-01T10:00:00Z"},
                      {"disallowDownloads", false},
                      {"totalSizeInBytes", 45678901},
                      {"hasRestrictedContent", false},
                      {"version", "2.1"}};
        // BM_DeserializeSpace checks for this same count; change both together.
        for (int n = 0; n < 2000; ++n) space["spotData"].push_back(Spot(n));
        // Without an indent argument the text is compact, so the parse spends no time on layout
        // whitespace.
        return space.dump();
    }();
    return text;
}

const korvan::IJsonSerializer& Serializer() {
    // The lambda runs at once to complete the converter list before the serializer is constructed.
    // The vector converter is not taken for granted from the core list but appended to it here.
    static const korvan::JsonDotNetSerializer serializer([] {
        auto converters = korvan::CoreJsonConverters();
        converters.push_back(std::make_shared<korvan::LessPrecisionVector3JsonConverter>());
        return converters;
    }());
    return serializer;
}

void BM_ParseOnly(benchmark::State& state) {
    const std::string& text = SpaceText();
    // The baseline for the mapping: the parsed document is dropped in each pass, so freeing it is
    // timed too.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

void BM_DeserializeSpace(benchmark::State& state) {
    const std::string& text = SpaceText();
    for (auto _ : state) {
        // Covers the whole way from text to records, so its time is to be read against
        // BM_ParseOnly, which handles the same bytes.
        auto space = Serializer().Deserialize<korvan::SpaceResponse>(text);
        // Guards the figure: a run that lost spots would look faster than it is.
        if (space.Spots.size() != 2000) state.SkipWithError("not every spot was read");
        benchmark::DoNotOptimize(space);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_DeserializeSpace)->Unit(benchmark::kMillisecond);

// The mapping alone, from an already parsed document.
void BM_MapParsedSpace(benchmark::State& state) {
    // Parsed ahead of the loop, so the timing holds the mapping without the parse.
    const nlohmann::json document = nlohmann::json::parse(SpaceText());
    for (auto _ : state) {
        // A new record in each pass keeps the spots of the previous one out of the measurement.
        korvan::SpaceResponse space;
        Serializer().Mapper().Read(document, space);
        benchmark::DoNotOptimize(space);
    }
}
BENCHMARK(BM_MapParsedSpace)->Unit(benchmark::kMillisecond);

void BM_SerializeSpace(benchmark::State& state) {
    // The records are read once before timing, so the loop measures writing alone.
    const auto space = Serializer().Deserialize<korvan::SpaceResponse>(SpaceText());
    for (auto _ : state) benchmark::DoNotOptimize(Serializer().Serialize(space));
}
BENCHMARK(BM_SerializeSpace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
