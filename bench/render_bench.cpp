// Drawing speed: one frame of a view drawn by SDL's software renderer into
// memory, as the window and the screenshots draw it.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

#include "headless/Console.h"
#include "headless/HeadlessGame.h"
#include "platform/MemoryStore.h"
#include "sdl/Offscreen.h"

namespace {

// Views with large round panels, discs and many thin lines.
const char* const kViews[] = {"KEIDAI", "PANELPASS", "EURAUP", "YO1", "DESKUP", "KAWA", "HEYA"};

// Draws one view at the output size given by the second and third arguments.
void BM_DrawView(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return state.SkipWithError(SDL_GetError());
  {
    const std::string view = kViews[state.range(0)];
    fe::HeadlessGame game(std::make_unique<fe::MemoryStore>());
    game.engine().loadSceneNow("GameScene");
    std::ostringstream out;
    fe::Console console(game, out);
    console.execute("frames 2");
    console.execute("set MoveManager.wallNo " + view);
    console.execute("call MoveManager.Display");
    console.execute("frames 2");
    fe::sdl::OffscreenRenderer shot(static_cast<int>(state.range(1)), static_cast<int>(state.range(2)));
    for (auto _ : state) benchmark::DoNotOptimize(shot.render(game.engine()).data());
    state.SetLabel(view);
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_DrawView)
    ->ArgsProduct({benchmark::CreateDenseRange(0, std::size(kViews) - 1, 1), {720}, {1280}})
    ->Args({1, 1440, 2560})
    ->Args({3, 1440, 2560})
    ->Unit(benchmark::kMillisecond);

}  // namespace
