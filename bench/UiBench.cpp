// The UI toolkit at 1080 x 2340: a page of 200 images and 40 labels in nested layouts redrawn in
// full beside a bare loop blending the same quads; a frame where nothing changed; 40 labels shaped
// and laid out with a warm atlas beside bare HarfBuzz on the same strings; a ray through 1,000
// graphics. Goals: full redraw <= 16 ms and <= 1.5x the bare loop, unchanged frame <= 1 ms,
// labels <= 1.5x HarfBuzz, ray <= 50 us.

#include <hb-ot.h>
#include <hb.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/mat4x4.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"
#include "platform/render/UiDraw.h"
#include "platform/testing/TestRuntime.h"
#include "platform/text/GlyphAtlas.h"
#include "platform/text/TextLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using namespace korvan;

engine::RuntimeSettings Phone() {
    engine::RuntimeSettings settings;
    settings.screenWidth = 1080;
    settings.screenHeight = 2340;
    settings.screenDpi = 420;
    return settings;
}

std::string LabelText(int i) { return "Label " + std::to_string(i) + ": a caption of a card, wrapped"; }

// 20 rows, each a horizontal group of 10 images and 2 labels, in a vertical group.
struct Page {
    // Declared first so that the runtime exists before the constructor makes any object, and is
    // destroyed after the references in `graphics`.
    testing::TestRuntime runtime{Phone()};
    std::vector<engine::Ref<ui::Graphic>> graphics;
    Page() {
        Log::SetEnabled(false);
        auto canvas = ui::MakeUiObject("canvas");
        canvas->AddComponent<ui::Canvas>();
        auto column = ui::MakeUiObject("column", &ui::RectOf(*canvas));
        ui::RectOf(*column).Stretch();
        auto vertical = column->AddComponent<ui::VerticalLayoutGroup>();
        vertical->SetPadding({20, 20, 20, 20});
        vertical->SetSpacing(10);
        for (int r = 0; r < 20; ++r) {
            auto row = ui::MakeUiObject("row", &ui::RectOf(*column));
            auto horizontal = row->AddComponent<ui::HorizontalLayoutGroup>();
            horizontal->SetSpacing(6);
            for (int i = 0; i < 10; ++i) {
                auto image = ui::MakeUiObject("image", &ui::RectOf(*row))->AddComponent<ui::Image>();
                // Red steps with the column from 0 to 0.9 and blue falls with the row from 1 to
                // 0.05. The alpha of 0.8 makes every image pixel a real blend instead of a plain
                // copy.
                image->SetColor({0.1f * (i % 10), 0.5f, 1.0f - 0.05f * r, 0.8f});
                graphics.push_back(image);
            }
            for (int l = 0; l < 2; ++l) {
                auto label = ui::MakeUiObject("label", &ui::RectOf(*row))->AddComponent<ui::Text>();
                // Numbers the labels 0 to 39 across the rows, for example row 19, second label: 19
                // * 2 + 1 = 39. These are the same strings the two label benchmarks use.
                label->SetText(LabelText(r * 2 + l));
                label->SetFontSize(14);
                graphics.push_back(label);
            }
        }
        // One frame runs before anyone uses the page, since the quad benchmark reads the
        // rectangles and matrices straight after construction.
        runtime.Tick();
    }
};

// Records a graphic's quads on the screen as the canvas would draw them.
struct QuadRecorder final : ui::MeshSink {
    struct Quad {
        Vector2 min, max, uv0, uv1;
        Color32 color;
        // Borrowed from the last Begin, not owned: the atlas must outlive the recorded quads. Null
        // means a quad of plain colour.
        const uint8_t* coverage;
    };
    std::vector<Quad> quads;
    // Graphics give their quads in local coordinates, so the caller sets this to the graphic's
    // world matrix before each Populate.
    glm::mat4 m{1.0f};
    const uint8_t* coverage = nullptr;
    int coverageSize = 0;
    // Holds for all Quad calls up to the next Begin. The texture is ignored, so a textured quad
    // would be recorded as plain colour.
    void Begin(const render::Texture2D*, const uint8_t* c, int size) override {
        coverage = c;
        coverageSize = size;
    }
    // Only two opposite corners are transformed, which is enough for moved and scaled graphics; a
    // rotated one would not keep its shape.
    void Quad(Vector2 min, Vector2 max, Vector2 uv0, Vector2 uv1, Color32 color) override {
        const glm::vec4 a = m * glm::vec4(min, 0, 1), b = m * glm::vec4(max, 0, 1);
        quads.push_back({{a.x, a.y}, {b.x, b.y}, uv0, uv1, color, coverage});
    }
    // Triangles are dropped, so a graphic that draws with them adds nothing to the bare loop or to
    // its quad count.
    void Triangle(const render::UiVertex&, const render::UiVertex&, const render::UiVertex&) override {}
    float PixelScale() const override { return 1; }
};

void BM_PageFullRedraw(benchmark::State& state) {
    Page page;
    for (auto _ : state) ui::UiSystem::Current().Render(true);
}
BENCHMARK(BM_PageFullRedraw)->Unit(benchmark::kMillisecond);

void BM_BareQuadBlend(benchmark::State& state) {
    Page page;
    QuadRecorder recorder;
    // The quads are recorded once, before timing, so the loop below measures clearing and blending
    // alone, without layout or mesh building.
    for (auto& g : page.graphics) {
        recorder.m = g->GetTransform().LocalToWorldMatrix();
        Color c = g->GetColor();
        g->Populate(recorder, ui::RectOf(g->GetGameObject()).GetRect(), ToColor32(c));
    }
    const int size = ui::UiSystem::Current().Atlas().PageSize();
    render::ScreenFramebuffer target(1080, 2340);
    for (auto _ : state) {
        // Blending reads what is already in the target, so each round starts again from opaque
        // black.
        target.Clear({0, 0, 0, 255});
        for (const auto& q : recorder.quads) {
            // Edges are rounded to the nearest pixel and the end is exclusive: 10.6 to 20.4 covers
            // pixels 11 to 19, and quads that share an edge never share a pixel. Clamping keeps
            // the writes inside the target; a quad wholly outside gets an empty range.
            const int x0 = std::max(0, static_cast<int>(q.min.x + 0.5f)), x1 = std::min(1080, static_cast<int>(q.max.x + 0.5f));
            const int y0 = std::max(0, static_cast<int>(q.min.y + 0.5f)), y1 = std::min(2340, static_cast<int>(q.max.y + 0.5f));
            if (!q.coverage) {
                for (int y = y0; y < y1; ++y) {
                    Color32* row = target.Row(y);
                    for (int x = x0; x < x1; ++x) render::BlendOver(row[x], q.color, q.color.a);
                }
                continue;
            }
            // Atlas distance per screen pixel. The lower bound of 1 avoids dividing by zero for an
            // empty quad.
            const float du = (q.uv1.x - q.uv0.x) / std::max(1.0f, q.max.x - q.min.x);
            const float dv = (q.uv1.y - q.uv0.y) / std::max(1.0f, q.max.y - q.min.y);
            for (int y = y0; y < y1; ++y) {
                Color32* row = target.Row(y);
                // Samples at the pixel centre and flips v, because v grows upwards while the
                // coverage rows are stored from the top. With a page of 1,024, v = 0.75 gives row
                // 256.
                const int ty = static_cast<int>((1.0f - (q.uv0.y + (y + 0.5f - q.min.y) * dv)) * size);
                for (int x = x0; x < x1; ++x) {
                    const int tx = static_cast<int>((q.uv0.x + (x + 0.5f - q.min.x) * du) * size);
                    const uint8_t c = q.coverage[static_cast<size_t>(ty) * size + tx];
                    // Scales the alpha by the coverage, rounding to the nearest value: alpha 204
                    // at coverage 128 gives (26112 + 127) / 255 = 102, while coverage 255 keeps
                    // 204 and coverage 0 gives 0.
                    render::BlendOver(row[x], q.color, (q.color.a * c + 127) / 255);
                }
            }
        }
        benchmark::DoNotOptimize(target.Pixels().data());
    }
    state.counters["quads"] = static_cast<double>(recorder.quads.size());
}
BENCHMARK(BM_BareQuadBlend)->Unit(benchmark::kMillisecond);

void BM_UnchangedFrame(benchmark::State& state) {
    Page page;
    // One more frame before timing, so that work left over from building the page is not measured
    // as an unchanged frame.
    page.runtime.Tick();
    for (auto _ : state) page.runtime.Tick();
    // Looks at the last frame only, after the loop, so the check costs no measured time.
    if (ui::UiSystem::Current().LastRenderDrew()) state.SkipWithError("an unchanged frame drew");
}
BENCHMARK(BM_UnchangedFrame)->Unit(benchmark::kMicrosecond);

void BM_LabelsLayout(benchmark::State& state) {
    testing::TestRuntime runtime(Phone());
    text::GlyphAtlas atlas;
    text::TextLayoutSettings settings;
    settings.fontSize = 40;
    settings.width = 500;
    std::vector<std::string> labels;
    for (int i = 0; i < 40; ++i) labels.push_back(LabelText(i));
    // Shapes and lays out each label, then fetches each glyph from the atlas. The size passed to
    // Get must equal settings.fontSize, both 40 here.
    auto warm = [&] {
        for (auto& label : labels) {
            auto layout = text::LayoutText(label, settings);
            for (auto& g : layout.glyphs) benchmark::DoNotOptimize(atlas.Get(*g.face, g.glyph, 40));
            benchmark::DoNotOptimize(layout.glyphs.data());
        }
    };
    // The untimed first pass fills the atlas, so the timed passes find their glyphs already there.
    warm();
    for (auto _ : state) warm();
}
BENCHMARK(BM_LabelsLayout)->Unit(benchmark::kMicrosecond);

void BM_BareHarfBuzz(benchmark::State& state) {
    hb_blob_t* blob = hb_blob_create_from_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    // Glyph metrics come from the font's own OpenType tables. No scale is set, so positions stay
    // in font units.
    hb_ot_font_set_funcs(font);
    hb_buffer_t* buffer = hb_buffer_create();
    std::vector<std::string> labels;
    for (int i = 0; i < 40; ++i) labels.push_back(LabelText(i));
    for (auto _ : state) {
        for (auto& label : labels) {
            // One buffer serves all strings. Clearing it also forgets script, language and
            // direction, so they are guessed again for each label before shaping.
            hb_buffer_clear_contents(buffer);
            hb_buffer_add_utf8(buffer, label.data(), static_cast<int>(label.size()), 0, -1);
            hb_buffer_guess_segment_properties(buffer);
            hb_shape(font, buffer, nullptr, 0);
            unsigned count = 0;
            benchmark::DoNotOptimize(hb_buffer_get_glyph_positions(buffer, &count));
        }
    }
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
}
BENCHMARK(BM_BareHarfBuzz)->Unit(benchmark::kMicrosecond);

void BM_RayThrough1000Graphics(benchmark::State& state) {
    testing::TestRuntime runtime(Phone());
    Log::SetEnabled(false);
    auto canvas = ui::MakeUiObject("canvas");
    canvas->AddComponent<ui::Canvas>();
    for (int i = 0; i < 1000; ++i) {
        auto image = ui::MakeUiObject("cell", &ui::RectOf(*canvas));
        auto& rect = ui::RectOf(*image);
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetPivot({0, 0});
        // A grid of 25 columns and 40 rows with gaps of 3 units. It ends at 24 * 43 + 40 = 1072
        // and 39 * 58 + 55 = 2317, inside 1080 x 2340.
        rect.SetAnchoredPosition({static_cast<float>(i % 25) * 43, static_cast<float>(i / 25) * 58});
        rect.SetSizeDelta({40, 55});
        image->AddComponent<ui::Image>();
    }
    runtime.Tick();
    // In grid units the point (500, 1200) lies within column 11 (473 to 513) and row 20 (1160 to
    // 1215), not in a gap.
    for (auto _ : state) benchmark::DoNotOptimize(ui::UiSystem::Current().RaycastAll({500, 1200}));
    state.counters["hits"] = static_cast<double>(ui::UiSystem::Current().RaycastAll({500, 1200}).size());
}
BENCHMARK(BM_RayThrough1000Graphics)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
