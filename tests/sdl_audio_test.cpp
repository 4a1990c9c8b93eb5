// Sound through SDL with its dummy driver, and with no audio at all: every
// call is accepted and nothing fails.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "loader/SceneLoader.h"
#include "sdl/SdlAudio.h"

namespace {

using namespace fe;

TEST(SdlAudio, PlaysOnTheDummyDeviceAndGoesSilentWithout) {
  ComponentRegistry registry;
  SceneLibrary scenes;
  scenes.add(parseScene("S", {{"s.json", R"({"clips": {
      "BGM": {"tones": [{"wave": "triangle", "freq": 220, "len": 0.5}]},
      "Ki_Oto": {"tones": [{"wave": "square", "freq": 880, "to": 440, "len": 0.08, "vol": 0.4}]}},
      "objects": []})"}},
                        registry));
  const SoundClip& bgm = *scenes.scene("S")->clips.at("BGM");
  const SoundClip& ki = *scenes.scene("S")->clips.at("Ki_Oto");

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  struct Row {
    bool audioSubsystem;
  } rows[] = {{true}, {false}};
  for (const Row& r : rows) {
    if (r.audioSubsystem) {
      ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    }
    {
      sdl::SdlAudio audio;
      EXPECT_EQ(audio.hasDevice(), r.audioSubsystem);
      audio.prepare(scenes, scenes.names());
      audio.playOneShot(ki);
      audio.setMusic(&bgm);
      audio.setMuted(true);
      EXPECT_TRUE(audio.muted());
      audio.playOneShot(ki);
      audio.setMuted(false);
      audio.setMusic(&bgm);
      audio.setMusic(nullptr);
    }
    if (r.audioSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

}  // namespace
