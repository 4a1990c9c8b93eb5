/*
 * Puts a game together without a window: reads the scenes, takes over the store and builds the
 * engine over services that write down each sound, browser and advert call. One constructor also
 * puts forwarders between the engine and the recorders, which record a call and then hand it to a
 * front end's own service. The engine is given pointers to members of this object, so the object
 * must stay where it is; the class can be neither copied nor moved.
 */
#include "headless/HeadlessGame.h"

#include "registry/Registry.h"

namespace fe {

std::string defaultDataDir() { return FE_DEFAULT_DATA_DIR; }

// Built on the first call and kept until the program ends. Parsed scenes hold pointers to its
// component types, so it has to outlive them.
const ComponentRegistry& gameComponents() {
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    registry::registerComponents(r);
    return r;
  }();
  return registry;
}

std::shared_ptr<const SceneLibrary> HeadlessGame::readScenes(const std::string& dataDir) {
  auto library = std::make_shared<SceneLibrary>();
  library->loadDirectory(dataDir, gameComponents());
  return library;
}

// Services that record first and then pass the call on.
struct HeadlessGame::Forwarders {
  // first is set in the constructor and used unchecked; next may be null.
  struct Audio : AudioOut {
    RecordingAudio* first;
    AudioOut* next;
    void playOneShot(const SoundClip& clip) override {
      first->playOneShot(clip);
      if (next) next->playOneShot(clip);
    }
  } audio;
  struct Web : Browser {
    RecordingBrowser* first;
    Browser* next;
    void openUrl(std::string_view url) override {
      first->openUrl(url);
      if (next) next->openUrl(url);
    }
  } browser;
  struct Ads : AdService {
    RecordingAds* first;
    AdService* next;
    void create(AdKind kind, std::string_view unitId) override {
      first->create(kind, unitId);
      if (next) next->create(kind, unitId);
    }
    void load(AdKind kind) override {
      first->load(kind);
      if (next) next->load(kind);
    }
    void show(AdKind kind) override {
      first->show(kind);
      if (next) next->show(kind);
    }
    void destroy(AdKind kind) override {
      first->destroy(kind);
      if (next) next->destroy(kind);
    }
  } ads;
};

HeadlessGame::HeadlessGame(std::unique_ptr<KeyValueStore> store, const std::string& dataDir, double step)
    : HeadlessGame(std::move(store), readScenes(dataDir), step) {}

HeadlessGame::HeadlessGame(std::unique_ptr<KeyValueStore> store, std::shared_ptr<const SceneLibrary> scenes,
                           double step)
    : scenes_(std::move(scenes)), store_(std::move(store)) {
  engine_ = std::make_unique<Engine>(*scenes_, EngineServices{store_.get(), &audio, &browser, &ads}, step);
}

HeadlessGame::HeadlessGame(std::unique_ptr<KeyValueStore> store, const std::string& dataDir, double step,
                           const EngineServices& alsoTo)
    : scenes_(readScenes(dataDir)), store_(std::move(store)), forwarders_(std::make_unique<Forwarders>()) {
  // The links are set before the engine exists, so a call during its construction already finds
  // them.
  forwarders_->audio.first = &audio;
  forwarders_->audio.next = alsoTo.audio;
  forwarders_->browser.first = &browser;
  forwarders_->browser.next = alsoTo.browser;
  forwarders_->ads.first = &ads;
  forwarders_->ads.next = alsoTo.ads;
  engine_ = std::make_unique<Engine>(
      *scenes_, EngineServices{store_.get(), &forwarders_->audio, &forwarders_->browser, &forwarders_->ads},
      step);
}

// Defined here because unique_ptr needs the complete Forwarders type to delete it, and the header
// only declares it.
HeadlessGame::~HeadlessGame() = default;

}  // namespace fe
