// Headless services that record every call, for tests and the console.
#pragma once

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/Types.h"

namespace fe {

class RecordingAudio : public AudioOut {
 public:
  void playOneShot(const SoundClip& clip) override { played.push_back(clip.name); }
  std::vector<std::string> played;
};

class RecordingBrowser : public Browser {
 public:
  void openUrl(std::string_view url) override { opened.emplace_back(url); }
  std::vector<std::string> opened;
};

class RecordingAds : public AdService {
 public:
  void create(AdKind kind, std::string_view) override { record(kind, "create"); }
  void load(AdKind kind) override { record(kind, "load"); }
  void show(AdKind kind) override { record(kind, "show"); }
  void destroy(AdKind kind) override { record(kind, "destroy"); }
  std::vector<std::string> calls;

 private:
  void record(AdKind kind, const char* what) {
    calls.push_back(std::string(kind == AdKind::Banner ? "banner." : "interstitial.") + what);
  }
};

// The three recorders together, for an engine made by hand over a store.
struct RecordingServices {
  RecordingAudio audio;
  RecordingBrowser browser;
  RecordingAds ads;
  EngineServices over(KeyValueStore& store) { return {&store, &audio, &browser, &ads}; }
};

}  // namespace fe
