// Sound through SDL with its dummy driver, and with no audio at all: every
// call is accepted and nothing fails.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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
      EXPECT_EQ(audio.whyNoDevice().empty(), r.audioSubsystem);
      // A little at a time: at least one clip per call, whatever the budget.
      audio.queue(scenes, scenes.names());
      if (r.audioSubsystem) {
        EXPECT_TRUE(audio.prepareSome(0)) << "two clips, one rendered";
      }
      EXPECT_FALSE(audio.prepareSome(0));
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

// Without a driver that works, the audio subsystem does not start, and says why.
TEST(SdlAudio, AStartWithoutSoundSaysWhy) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  const std::string why = sdl::SdlAudio::start();
  EXPECT_NE(why.find("no sound device"), std::string::npos) << why;
  if (why.empty()) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(sdl::SdlAudio::start(), "");
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace
