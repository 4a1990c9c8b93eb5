// The banner that shows the player notices about saving: drawn over the game
// for a few seconds of real time, and fed by the window's store.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "mount_support.h"
#include "platform/MemoryStore.h"
#include "registry/Registry.h"
#include "sdl/NoticeBanner.h"
#include "sdl/SceneQueries.h"
#include "sdl/WindowLoop.h"
#include "sdl_video_test.h"
#include "store/SqliteStore.h"

namespace {

using namespace fe;

using NoticeBannerTest = fe::test::SdlVideoTest;

struct Rgb {
  int r, g, b;
};

Rgb at(SDL_Surface* s, int x, int y) {
  const auto* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
  return {p[0], p[1], p[2]};
}

TEST_F(NoticeBannerTest, ShowsTheLatestNoticeOverTheGameForAFewSeconds) {
  SceneLibrary library;
  ComponentRegistry registry;
  library.add(parseScene("S", {{"s.json", R"({"objects": [{"name": "Sky", "size": [720, 1280],
                                   "image": {"color": "#ffffff"}}]})"}},
                         registry));
  Engine engine(library, EngineServices{});
  engine.loadSceneNow("S");
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_TRUE(renderer) << SDL_GetError();
  {
    sdl::SceneRenderer view(renderer, sdl::kDefaultFontPath);
    sdl::NoticeBanner banner;
    struct Frame {
      double now;
      bool dark;  // the banner covers its spot
    };
    auto drawAt = [&](double now) {
      view.draw(engine, false);
      banner.draw(view, now);
      const Rgb spot = at(surface, 30, 160), below = at(surface, 30, 600);
      EXPECT_EQ(below.r, 255);  // the game stays visible around the banner
      return spot.r < 80;
    };
    EXPECT_FALSE(drawAt(0));
    banner.notice("cannot save progress: the disk is full (/x/progress.db); the game keeps trying");
    // Its time starts with the first frame that shows it.
    EXPECT_TRUE(drawAt(100));
    EXPECT_TRUE(drawAt(100 + sdl::NoticeBanner::kShownSeconds - 0.1));
    EXPECT_FALSE(drawAt(100 + sdl::NoticeBanner::kShownSeconds + 0.1));
    banner.notice("progress is being saved again");
    EXPECT_TRUE(drawAt(200));
    EXPECT_EQ(banner.text(), "progress is being saved again");
  }
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);
}

// A save that cannot be written says so while the store opens, before any
// window exists: the window's banner shows it once the window is up.
TEST_F(NoticeBannerTest, TheWindowShowsWhatTheStoreSaidWhileOpening) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(::testing::TempDir()) / ("fe_banner_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "progress.db").string();
  std::ostringstream warnings;
  { SqliteStore(path, warnings).setInt("KEY_T1OPEN", 1); }
  {
    test::Mount readOnly;
    ASSERT_TRUE(readOnly.bind(path, true));
    SqliteStore store(path, warnings);
    ComponentRegistry registry;
    registry::registerComponents(registry);
    SceneLibrary scenes;
    scenes.loadDirectory(FE_TEST_DATA_DIR, registry);
    sdl::WindowSetup setup;
    setup.scenes = &scenes;
    setup.startScene = std::string(sdl::startScene(scenes));
    setup.store = &store;
    sdl::WindowLoop loop(setup);
    EXPECT_NE(loop.banner().text().find("the save file is read-only"), std::string::npos)
        << loop.banner().text();
    EXPECT_TRUE(loop.banner().showing(loop.now()));
  }
  fs::remove_all(dir);
}

}  // namespace
