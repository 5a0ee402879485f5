// Building a 3D text of 1,000 glyphs (outlines, filled and extruded letters, one mesh) beside bare
// FreeType loading and walking the same glyph outlines.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "platform/engine/GameObject.h"
#include "platform/l10n/Unicode.h"
#include "platform/testing/TestRuntime.h"
#include "platform/text/FontOutline.h"
#include "platform/text/Text3D.h"

namespace {

using namespace korvan;

const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Reads the whole file into memory. A file that cannot be opened gives an empty vector rather than
// an error, so the callers check that it exists first.
std::vector<std::uint8_t> FontBytes() {
    std::ifstream in(kFont, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// 1,000 characters of running text in lines of 50, spaces included.
std::string Text1000() {
    const std::string pangram = "The quick brown fox jumps over the lazy dog 0123456789. ";
    std::string text;
    while (text.size() < 1000) {
        // The index counts the line breaks too, so each break takes the place of one pangram
        // character. The pangram has 56 characters: index 49 would be '5', but the break sits
        // there, and the next line goes on with '6' at index 50.
        text += pangram[text.size() % pangram.size()];
        // Breaks after 49 characters, so a line with its break is 50 long. The last break brings
        // the size from 999 to exactly 1,000.
        if (text.size() % 50 == 49) text += '\n';
    }
    return text.substr(0, 1000);
}

// Our build: the font read once, the letters built again each time. With `coldFont`, a fresh font
// each time, so every glyph is loaded, filled and extruded anew.
void BuildText(benchmark::State& state, bool coldFont) {
    if (!std::filesystem::exists(kFont)) {
        state.SkipWithError("no DejaVu font");
        return;
    }
    testing::TestRuntime runtime;
    const auto bytes = FontBytes();
    // The component finds the font by this name, so the name has to match the one given to
    // SetFontName below.
    text::FontTable::Add("Sans", text::Font::FromBytes(bytes));
    auto object = engine::GameObject::Create("Text");
    auto component = object->AddComponent<text::Text3D>();
    component->SetSize(0.1f);
    component->SetDepth(0.02f);
    component->SetFontName("Sans");
    const std::string text = Text1000();
    size_t triangles = 0;
    for (auto _ : state) {
        // Replacing the table entry drops the font used in the round before. Parsing the bytes is
        // kept out of the measured time, so only the work on the glyphs is added.
        if (coldFont) {
            state.PauseTiming();
            text::FontTable::Add("Sans", text::Font::FromBytes(bytes));
            state.ResumeTiming();
        }
        component->SetText(text);
        // Called directly because the loop never ticks the runtime; the mesh is then ready to be
        // read on the next line.
        component->Rebuild();
        triangles = component->BuiltMesh()->Triangles().size() / 3;
        benchmark::DoNotOptimize(triangles);
    }
    state.counters["triangles"] = static_cast<double>(triangles);
    // The table is reached through static calls and outlives this function, so the font is taken
    // out before the next benchmark runs.
    text::FontTable::Clear();
}

void BM_Text3DBuild(benchmark::State& state) { BuildText(state, false); }
void BM_Text3DBuildFreshFont(benchmark::State& state) { BuildText(state, true); }

struct Points {
    size_t count = 0;
};
// The comma expression counts the point and then returns 0; FreeType stops walking an outline at
// the first callback that returns anything else.
int CountMove(const FT_Vector*, void* user) { return ++static_cast<Points*>(user)->count, 0; }
int CountLine(const FT_Vector*, void* user) { return ++static_cast<Points*>(user)->count, 0; }
// A conic segment brings one control point and one end point, a cubic one below two control points
// and one end point.
int CountConic(const FT_Vector*, const FT_Vector*, void* user) { return static_cast<Points*>(user)->count += 2, 0; }
int CountCubic(const FT_Vector*, const FT_Vector*, const FT_Vector*, void* user) {
    return static_cast<Points*>(user)->count += 3, 0;
}

// FreeType alone: each glyph of the same text loaded unscaled and its outline walked.
void BM_FreeTypeOutlines(benchmark::State& state) {
    if (!std::filesystem::exists(kFont)) {
        state.SkipWithError("no DejaVu font");
        return;
    }
    // FreeType does not copy the memory of a face, so these bytes must stay alive and unchanged
    // until FT_Done_Face.
    const auto bytes = FontBytes();
    FT_Library library;
    FT_Init_FreeType(&library);
    FT_Face face;
    FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face);
    const std::u32string text = l10n::Utf8ToUtf32(Text1000());
    const FT_Outline_Funcs funcs{CountMove, CountLine, CountConic, CountCubic, 0, 0};
    for (auto _ : state) {
        Points points;
        for (char32_t c : text) {
            // Of the 1,000 characters 20 are line breaks, which leaves 980 glyphs to load per
            // round.
            if (c == U'\n') continue;
            // Unscaled loading gives font units, so no pixel size has to be set on the face. Each
            // load overwrites the face's single glyph slot, so the outline is walked before the
            // next one.
            FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING);
            FT_Outline_Decompose(&face->glyph->outline, &funcs, &points);
        }
        benchmark::DoNotOptimize(points.count);
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

BENCHMARK(BM_Text3DBuild)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Text3DBuildFreshFont)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FreeTypeOutlines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
