// One frame of the app shell at 1080 x 2340 (Home with its bar, after start-up) drawn in full and
// shown in a window on SDL's dummy video driver, beside the bare work of the same size: a plain
// fill of the framebuffer and one SDL scaled blit of it to a window surface of the same size.
// The argument is window pixels per 100 screen pixels: 42 is the window `korvan app` opens on a
// 1080-pixel-high desktop (90 % of its height), 100 the picture unscaled. Goal: the shell frame
// <= 16 ms.

#include <cmath>
#include <cstdlib>
#include <memory>

#include <SDL.h>
#include <benchmark/benchmark.h>

#include "app/startup/AppShell.h"
#include "app/startup/Bootstrap.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneManager.h"
#include "platform/render/UiDraw.h"
#include "platform/testing/TestRuntime.h"
#include "platform/ui/Canvas.h"
#include "platform/window/Window.h"

namespace {

using namespace korvan;

constexpr int kWidth = 1080, kHeight = 2340;

float ScaleOf(const benchmark::State& state) { return static_cast<float>(state.range(0)) / 100.0f; }
int Scaled(int pixels, float scale) { return static_cast<int>(std::lround(pixels * scale)); }

engine::RuntimeSettings Phone() {
    engine::RuntimeSettings settings;
    settings.screenWidth = kWidth;
    settings.screenHeight = kHeight;
    settings.screenDpi = 420;
    settings.isHandheld = true;
    return settings;
}

void BM_ShellFrameDrawnAndShown(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    Log::SetEnabled(false);
    testing::TestRuntime runtime(Phone());
    {
        app::AppShell shell;
        shell.Start();
        if (!runtime.RunUntil([] { return engine::SceneManager::GetActiveScene().BuildIndex() == app::Bootstrap::kMainSceneIndex; })) {
            state.SkipWithError("the main scene did not load");
            return;
        }
        runtime.TickSeconds(0.5);
        window::WindowSettings settings;
        settings.screenWidth = kWidth;
        settings.screenHeight = kHeight;
        settings.scale = ScaleOf(state);
        window::Window shown(settings);
        auto& screen = ui::UiSystem::Current().Framebuffer();
        for (auto _ : state) {
            ui::UiSystem::Current().Render(true);
            shown.Present(screen);
        }
    }
    Log::SetEnabled(true);
}
BENCHMARK(BM_ShellFrameDrawnAndShown)->Arg(42)->Arg(100)->Unit(benchmark::kMillisecond);

void BM_BareFillAndBlit(benchmark::State& state) {
    ::setenv("SDL_VIDEODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    const float scale = ScaleOf(state);
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, Scaled(kWidth, scale),
                                          Scaled(kHeight, scale), 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    render::ScreenFramebuffer screen(kWidth, kHeight);
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Color32*>(screen.Pixels().data()), kWidth, kHeight,
                                                             32, kWidth * 4, SDL_PIXELFORMAT_ABGR8888);
    if (!surface || !source) {
        state.SkipWithError(SDL_GetError());
    } else {
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        for (auto _ : state) {
            screen.Clear(Color32{246, 247, 249, 255});
            SDL_BlitScaled(source, nullptr, surface, nullptr);
            SDL_UpdateWindowSurface(window);
        }
    }
    if (source) SDL_FreeSurface(source);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_BareFillAndBlit)->Arg(42)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
