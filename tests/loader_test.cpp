// The scene loader: a good scene builds, and every kind of mistake a person
// makes when editing scene data is rejected whole with a message naming the
// file, the object and the field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "console_process.h"
#include "headless/HeadlessGame.h"
#include "loader/SceneLoader.h"
#include "platform/MemoryStore.h"

namespace {

using namespace fe;

// A made-up component whose fields cover the kinds the loader reads: numbers, text, an object,
// sprites, a clip, an optional text and a list with limited values. The good scene below sets
// neither speed nor lit and still loads, while leaving out Ki_Oto is an error.
struct Lamp : Component {
  static const ComponentType& type() {
    // The tests lean on these table entries: frames needs at least 3 sprites, lit takes only 0 and
    // 1, and Push is the one name a button may bind to. Changing an entry changes which scenes are
    // accepted and the wording the cases below expect.
    static const ComponentType t{
        "Lamp",
        [] { return std::unique_ptr<Component>(new Lamp); },
        {FE_FIELD(Lamp, count), FE_FIELD(Lamp, speed), FE_FIELD(Lamp, label), FE_FIELD(Lamp, target),
         FE_FIELD_MIN(Lamp, frames, 3), FE_FIELD(Lamp, Ki_Oto), FE_FIELD(Lamp, wallNo),
         FE_FIELD_IMPL_RANGE(Lamp, lit, false, 0, 0, 1)},
        {FE_HANDLER(Lamp, Push)}};
    return t;
  }
  const ComponentType& componentType() const override { return type(); }
  void Push() {}
  // Public in C++ but absent from the handler table, so a button that names lamp.Hidden must be
  // refused just like a misspelt name.
  void Hidden() {}
  int32_t count = 0;
  float speed = 0;
  std::string label;
  ObjectRef target;
  std::vector<const Sprite*> frames;
  const SoundClip* Ki_Oto = nullptr;
  // The patch in kObjects sets this to null, and that still counts as a set field: it is one of
  // the six that GoodSceneMergesFilesAndPatches counts.
  std::optional<std::string> wallNo;
  std::vector<int32_t> lit;  // each lamp out or lit
};

// A switch finds the object "lamp", a Lamp, by name when it starts.
struct Switch : Component {
  static const ComponentType& type() {
    // FE_LINK gives the object name and the component it must carry. The loader refuses a scene
    // that lacks either, and also one that sets partner itself. The empty last list means that no
    // button can bind to a Switch.
    static const ComponentType t{"Switch",
                                 [] { return std::unique_ptr<Component>(new Switch); },
                                 {FE_FIELD(Switch, count), FE_LINK(Switch, partner, "lamp", "Lamp")},
                                 {}};
    return t;
  }
  const ComponentType& componentType() const override { return type(); }
  int32_t count = 0;
  ObjectRef partner;
};

const char* kAssets = R"({
  "sprites": {"a": {"size": [10, 10], "shapes": [{"rect": [0, 0, 10, 10], "color": "#ff0000"}]},
              "b": {"size": [10, 10]}, "c": {"size": [10, 10]}},
  "clips": {"Ki_Oto": {"tones": [{"wave": "square", "freq": 880, "len": 0.1}]}}
})";

const char* kObjects = R"({
  "objects": [
    {"name": "root", "size": [100, 100]},
    {"name": "lamp", "parent": "root", "image": {"sprite": "a", "color": "#00ff0080"},
     "button": ["lamp.Push"],
     "components": {"Lamp": {"count": 2, "target": "root", "frames": ["a", "b", "c"], "Ki_Oto": "Ki_Oto"}}}
  ],
  "patch": {"lamp": {"Lamp": {"label": "hello", "wallNo": null}}}
})";

struct BadCase {
  const char* what;
  // The whole text of the file under test, already holding its mistake. The asset cases put the
  // text of the assets file here instead.
  std::string objects;
  // Only a part of the error text is needed, so a case may leave out the file name or the line
  // number when it is not about them.
  const char* message;
};

class LoaderTest : public ::testing::Test {
 protected:
  // The test framework builds a new fixture for each test, so the registry starts empty and both
  // types have to be added again.
  void SetUp() override {
    registry.add(Lamp::type());
    registry.add(Switch::type());
  }
  // Nothing is read from disk: the loader gets pairs of path and text, and these made-up paths are
  // the ones that come back at the head of the error messages.
  std::unique_ptr<SceneData> parse(const std::string& objects) {
    return parseScene("S", {{"s/00_assets.json", kAssets}, {"s/10_objects.json", objects}}, registry);
  }
  // Each case is refused with an error that contains its message; `load`
  // reads the case's text (the objects file unless told otherwise).
  template <class Load>
  void expectRefused(const std::vector<BadCase>& cases, Load load) {
    for (const BadCase& c : cases) {
      SCOPED_TRACE(c.what);
      try {
        load(c.objects);
        // Reached only when the load did not throw. The failure is not fatal, so the remaining
        // cases still run. An exception of another type is not caught here and ends the whole
        // test.
        ADD_FAILURE() << "accepted";
      } catch (const SceneError& e) {
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
      }
    }
  }
  // Shorthand for cases that change the objects file. The parsed scene is dropped at once, since
  // only the exception matters.
  void expectRefused(const std::vector<BadCase>& cases) {
    expectRefused(cases, [&](const std::string& objects) { parse(objects); });
  }
  ComponentRegistry registry;
};

TEST_F(LoaderTest, GoodSceneMergesFilesAndPatches) {
  auto scene = parse(kObjects);
  // Fatal on purpose, because the next line indexes the second object. Objects keep the order of
  // the file, so lamp is at index 1.
  ASSERT_EQ(scene->objects.size(), 2u);
  const ObjectData& lamp = scene->objects[1];
  EXPECT_EQ(lamp.parent, "root");
  ASSERT_TRUE(lamp.image);
  // Compares addresses: the image must point at the very sprite the scene holds under that name,
  // not at an equal copy.
  EXPECT_EQ(lamp.image->sprite, scene->sprites.at("a").get());
  // The last two digits of #00ff0080 are the alpha: hex 80 is 128, so 128 / 255, about 0.502.
  EXPECT_NEAR(lamp.image->color.a, 128 / 255.0, 1e-6);
  // The patch has to add its fields to the Lamp already on the object. A second Lamp entry would
  // make this 2.
  ASSERT_EQ(lamp.components.size(), 1u);
  EXPECT_EQ(lamp.components[0].fields.size(), 6u);  // 4 in components, 2 in the patch
}

// Changes the first occurrence only, in a copy, so the fixture text stays as it was. It throws
// when the text is absent. Otherwise an edit of the fixture could leave a case with no mistake in
// it, or with a different one than its name says.
std::string replaced(std::string s, const std::string& from, const std::string& to) {
  auto at = s.find(from);
  if (at == std::string::npos) throw std::logic_error("fixture lacks " + from);
  return s.replace(at, from.size(), to);
}

// Each case is the good scene with one replacement, so the expected error can only come from that
// change. Where two rules could apply to similar input, there is a case for each, such as a
// negative button size and a size of zero.
TEST_F(LoaderTest, MistakesAreRejectedWithFileObjectAndField) {
  const std::string ok = kObjects;
  // Several values sit just past a limit: 4294967296 is 2 to the 32nd, and 5121 is one above 5120.
  // 1e440 does not fit a double, so reading the JSON fails, while 1e30 is read and then fails the
  // range check. The self-parented lamp shows that a parent must come earlier in the file. The
  // look-alike case puts real Cyrillic letters in the file, and the message must print them as
  // code points, or the two names would look the same.
  const std::vector<BadCase> cases = {
      {"malformed JSON", "{\"objects\": [", "s/10_objects.json: malformed JSON"},
      {"unknown component", replaced(ok, "{\"Lamp\": {\"count\"", "{\"Lamb\": {\"count\""),
       "s/10_objects.json: object 'lamp': unknown component 'Lamb'"},
      {"unknown field", replaced(ok, "\"count\": 2", "\"cuont\": 2"),
       "s/10_objects.json: object 'lamp': field 'cuont': unknown field of component 'Lamp'"},
      {"wrong type", replaced(ok, "\"count\": 2", "\"count\": \"two\""),
       "object 'lamp': field 'count': wrong type: expected int"},
      {"int out of range", replaced(ok, "\"count\": 2", "\"count\": 4294967296"),
       "field 'count': value out of the 32-bit range"},
      {"array one short", replaced(ok, "[\"a\", \"b\", \"c\"]", "[\"a\", \"b\"]"),
       "object 'lamp': field 'frames': array has 2 entries, needs at least 3"},
      {"unknown sprite", replaced(ok, "[\"a\", \"b\", \"c\"]", "[\"a\", \"b\", \"d\"]"),
       "field 'frames': unknown sprite 'd'"},
      {"unknown sprite in an image", replaced(ok, "{\"sprite\": \"a\"", "{\"sprite\": \"A\""),
       "s/10_objects.json: object 'lamp': unknown sprite 'A'"},
      {"unknown clip", replaced(ok, "\"Ki_Oto\": \"Ki_Oto\"", "\"Ki_Oto\": \"Ki_Otto\""),
       "field 'Ki_Oto': unknown clip 'Ki_Otto'"},
      {"unknown object in a field", replaced(ok, "\"target\": \"root\"", "\"target\": \"rooot\""),
       "field 'target': unknown object 'rooot'"},
      {"misspelt handler", replaced(ok, "lamp.Push", "lamp.Psuh"),
       "s/10_objects.json: object 'lamp': button binding names 'lamp.Psuh', which is not a public handler"},
      {"button bound to a private step", replaced(ok, "lamp.Push", "lamp.Hidden"),
       "button binding names 'lamp.Hidden', which is not a public handler"},
      {"button to unknown object", replaced(ok, "lamp.Push", "lump.Push"),
       "button binding names unknown object 'lump'"},
      {"duplicate object", replaced(ok, "\"name\": \"lamp\"", "\"name\": \"root\""),
       "object 'root': duplicate object name"},
      {"parent defined later", replaced(ok, "\"parent\": \"root\"", "\"parent\": \"lamp\""),
       "object 'lamp': parent 'lamp' is not an object defined before it"},
      {"required field missing", replaced(ok, ", \"Ki_Oto\": \"Ki_Oto\"", ""),
       "s/10_objects.json: object 'lamp': field 'Ki_Oto': required field of component 'Lamp' is not set"},
      {"field set twice", replaced(ok, "\"label\": \"hello\"", "\"count\": 3"),
       "object 'lamp': field 'count': field set twice"},
      {"patch of unknown object", replaced(ok, "\"patch\": {\"lamp\"", "\"patch\": {\"lamb\""),
       "object 'lamb': patch names an unknown object"},
      {"unknown object key", replaced(ok, "\"size\": [100, 100]", "\"sise\": [100, 100]"),
       "object 'root': unknown object key 'sise'"},
      {"bad colour", replaced(ok, "#00ff0080", "#00ff0"), "object 'lamp': colour '#00ff0' must be"},
      {"number too large to read", replaced(ok, "\"size\": [100, 100]", "\"size\": [1e440, 100]"),
       "s/10_objects.json: malformed JSON"},
      {"number out of range", replaced(ok, "\"size\": [100, 100]", "\"size\": [1e30, 100]"),
       "object 'root': size is out of range"},
      {"size beyond a few screens", replaced(ok, "\"size\": [100, 100]", "\"size\": [5121, 100]"),
       "s/10_objects.json: object 'root': size is out of range (0 to 5120) (line 3)"},
      {"negative button size",
       replaced(ok, "\"parent\": \"root\",", "\"parent\": \"root\", \"size\": [-40, 40],"),
       "object 'lamp': size is out of range (0 to 5120) (line 4)"},
      {"zero button size", replaced(ok, "\"parent\": \"root\",", "\"parent\": \"root\", \"size\": [40, 0],"),
       "object 'lamp': a button needs a size above 0 in both directions (line 4)"},
      {"key given twice", replaced(ok, "\"count\": 2", "\"count\": 2, \"count\": 3"),
       "s/10_objects.json: key 'count' is given twice in one JSON object (line 6)"},
      {"NUL in an object name", replaced(ok, "\"name\": \"root\"", "\"name\": \"ro\\u0000ot\""),
       "s/10_objects.json: object name 'ro\\x00ot' holds a control character (line 3)"},
      {"tab in an object name", replaced(ok, "\"name\": \"root\"", "\"name\": \"root\\t\""),
       "object name 'root\\x09' holds a control character"},
      {"look-alike letters", replaced(ok, "\"target\": \"root\"", "\"target\": \"r\u043e\u043et\""),
       "field 'target': unknown object 'r\\u{043E}\\u{043E}t' (line 4)"},
      {"lamp state no rule reaches", replaced(ok, "\"count\": 2", "\"count\": 2, \"lit\": [0, 1, 2]"),
       "object 'lamp': field 'lit': value 2 is not a state this field can take (0 to 1) (line 4)"},
      {"negative lamp state", replaced(ok, "\"count\": 2", "\"count\": 2, \"lit\": [-1]"),
       "field 'lit': value -1 is not a state this field can take (0 to 1)"},
  };
  expectRefused(cases);
}

// A link the scene cannot give is named with the object that needs it; the
// scene sets no link itself.
TEST_F(LoaderTest, LinksNameTheMissingObjectAndWhoNeedsIt) {
  // The Switch sits on root, which comes before lamp. A link may therefore point to an object
  // defined later, which a parent may not.
  const std::string ok =
      replaced(kObjects, "{\"name\": \"root\", \"size\": [100, 100]}",
               "{\"name\": \"root\", \"size\": [100, 100], \"components\": {\"Switch\": {}}}");
  // Proves that the base text loads. Without this, the cases below could be refused for a reason
  // that has nothing to do with the link.
  EXPECT_NO_THROW(parse(ok));
  // The first case renames lamp in its entry, its button binding and the patch, so that the link
  // is the only name left dangling. With a single rename the loader would have a broken binding or
  // patch to report as well. The second has an object of the right name that carries only a
  // Switch.
  const std::vector<BadCase> cases = {
      {"linked object renamed",
       replaced(
           replaced(replaced(ok, "\"name\": \"lamp\"", "\"name\": \"lampe\""), "lamp.Push", "lampe.Push"),
           "\"patch\": {\"lamp\"", "\"patch\": {\"lampe\""),
       "s/10_objects.json: object 'root': field 'partner': Switch needs the object 'lamp', which it finds by "
       "name at start: the scene has no object of that name (line 3)"},
      {"linked object without the component",
       R"({"objects": [{"name": "lamp", "size": [100, 100], "components": {"Switch": {}}}]})",
       "s/10_objects.json: object 'lamp': field 'partner': Switch needs the object 'lamp', which it finds by "
       "name at start: that object has no Lamp component"},
      {"link set by the scene", replaced(ok, "{\"Switch\": {}}", "{\"Switch\": {\"partner\": \"lamp\"}}"),
       "object 'root': field 'partner': is not set by the scene: Switch finds the object 'lamp' by name at "
       "start"},
  };
  expectRefused(cases);
}

// Mistakes in sprites and clips name the sprite or clip and its line.
TEST_F(LoaderTest, AssetMistakesNameTheSpriteOrClipAndTheLine) {
  const std::string assets = kAssets;
  // Shape bounds may be negative, down to -5120, but a sprite's size may not, hence the two ranges
  // in the messages. The control character is written as a JSON escape, so it exists only after
  // the name has been decoded.
  const std::vector<BadCase> cases = {
      {"shape beyond a few screens",
       replaced(assets, "\"rect\": [0, 0, 10, 10]", "\"rect\": [0, 0, 9000, 10]"),
       "s/00_assets.json: sprite 'a': shape bounds is out of range (-5120 to 5120) (line 2)"},
      {"bad shape colour", replaced(assets, "\"#ff0000\"", "\"#ff00\""),
       "s/00_assets.json: sprite 'a': colour '#ff00' must be #rrggbb or #rrggbbaa (line 2)"},
      {"sprite size", replaced(assets, "\"b\": {\"size\": [10, 10]}", "\"b\": {\"size\": [10, -1]}"),
       "sprite 'b': sprite size is out of range (0 to 5120) (line 3)"},
      {"loud tone", replaced(assets, "\"len\": 0.1", "\"len\": 0.1, \"vol\": 4"),
       "s/00_assets.json: clip 'Ki_Oto': vol is out of range (0 to 1) (line 4)"},
      {"key twice in a shape",
       replaced(assets, "\"color\": \"#ff0000\"", "\"color\": \"#ff0000\", \"color\": \"#00ff00\""),
       "s/00_assets.json: key 'color' is given twice in one JSON object (line 2)"},
      {"control character in a sprite name", replaced(assets, "\"c\": {", "\"c\\u001b\": {"),
       "sprite 'c\\x1B' holds a control character (line 3)"},
  };
  // Here the case text stands in for the assets file and is paired with the good objects file, so
  // a refusal can only come from the assets.
  expectRefused(cases, [&](const std::string& assets) {
    parseScene("S", {{"s/00_assets.json", assets}, {"s/10_objects.json", kObjects}}, registry);
  });
}

// The same text under two paths defines each sprite and the clip twice. Only the type of the error
// is checked, not which name is reported first.
TEST_F(LoaderTest, DuplicateAssetsAcrossFilesAreRejected) {
  EXPECT_THROW(parseScene("S", {{"a.json", kAssets}, {"b.json", kAssets}}, registry), SceneError);
}

TEST_F(LoaderTest, SceneFolderWithABrokenFileLoadsNothing) {
  SceneLibrary library;
  // The process id keeps test runs at the same time out of each other's folder. Removing the
  // folder first clears what an earlier process with the same id may have left.
  const std::string dir = ::testing::TempDir() + "/fe_loader_test" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir + "/scenes/Good");
  std::filesystem::create_directories(dir + "/scenes/Bad");
  // The stream is a temporary, so it is closed at the end of the statement and the text is on disk
  // before the loader reads it.
  auto write = [](const std::string& p, const std::string& text) { std::ofstream(p) << text; };
  write(dir + "/scenes/Good/a.json", kAssets);
  write(dir + "/scenes/Good/b.json", kObjects);
  write(dir + "/scenes/Bad/a.json", kAssets);
  // The mistake is in the second file of Bad, after good assets, so the refusal comes when part of
  // that scene has already been given correctly.
  write(dir + "/scenes/Bad/b.json", replaced(kObjects, "lamp.Push", "lamp.Nope"));
  try {
    library.loadDirectory(dir, registry);
    ADD_FAILURE() << "accepted";
  } catch (const SceneError& e) {
    EXPECT_NE(std::string(e.what()).find("scenes/Bad/b.json: object 'lamp'"), std::string::npos) << e.what();
  }
  // After the exception the library must not hand out a half-built Bad scene.
  EXPECT_EQ(library.scene("Bad"), nullptr);
}

// ---- the game's own scene data ----

namespace fs = std::filesystem;

TEST(RealSceneData, LoadsAndEveryButtonReachesAHandler) {
  // The scene data is read once and given to both games. Each game gets its own empty store, so
  // nothing saved by one can affect the other.
  const auto scenes = HeadlessGame::readScenes(FE_TEST_DATA_DIR);
  for (const char* name : {"TitleScene", "GameScene"}) {
    SCOPED_TRACE(name);
    HeadlessGame game(std::make_unique<MemoryStore>(), scenes);
    ASSERT_TRUE(game.engine().loadSceneNow(name));
    for (const auto& o : game.engine().objects()) {
      if (!o->button()) continue;  // a button without bindings only catches touches
      for (const Binding& b : o->button()->bindings)
        EXPECT_TRUE(b.target && b.handler) << o->name() << " -> " << b.objectName << "." << b.handlerName;
    }
  }
  const fs::path work = fs::path(::testing::TempDir()) / ("fe_real_data_" + std::to_string(::getpid()));
  fs::create_directories(work);
  // Runs the same data through the console program as well. The script's scene command prints the
  // current scene, so the output must be that one name, with nothing on the error stream.
  const test::ConsoleRun run =
      test::runConsole(work, "--data " FE_TEST_DATA_DIR, "load GameScene\nframes 1\nscene\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "GameScene\n");
  EXPECT_EQ(run.err, "");
  fs::remove_all(work);
}

// What the start routines find is what the field tables say they need: each
// link of each controller holds the object of its name, with its component.
TEST(RealSceneData, StartFillsEveryLinkWithTheObjectItsTableNames) {
  HeadlessGame game(std::make_unique<MemoryStore>(), HeadlessGame::readScenes(FE_TEST_DATA_DIR));
  ASSERT_TRUE(game.engine().loadSceneNow("GameScene"));
  // Counts the links that were checked. Without the count, tables that declare no links at all
  // would pass this test.
  int links = 0;
  for (const auto& o : game.engine().objects())
    for (const auto& c : o->components())
      for (const FieldInfo& f : c->componentType().fields) {
        // Ordinary fields have no linked object. They must be skipped before the cast below, which
        // would misread an int or a sprite list as an ObjectRef.
        if (!f.linkObject) continue;
        SCOPED_TRACE(o->name() + "." + f.name);
        ++links;
        const GameObject* linked = static_cast<const ObjectRef*>(f.address(*c))->get();
        // Fatal, because the lines below use the pointer.
        ASSERT_NE(linked, nullptr);
        EXPECT_EQ(linked->name(), f.linkObject);
        bool carries = false;
        // Wrapping the type name in std::string compares the text of the two names and not their
        // addresses.
        for (const auto& lc : linked->components())
          carries = carries || lc->componentType().name == std::string(f.linkType);
        EXPECT_TRUE(carries);
      }
  EXPECT_EQ(links, 6);  // each of the three controllers links the other two
}

// One slip of the kind made when editing the game's scene files by hand, in a
// copy of the real data folder: the console refuses to start and says where.
struct DataSlip {
  const char* what;
  const char* file;  // under scenes/GameScene
  const char* from;
  const char* to;
  // The start of the console's error output. What follows it, such as the line number, is not
  // compared.
  const char* message;
};

TEST(RealSceneData, ACopyWithOneSlipIsRejectedNamingFileObjectAndField) {
  // The from texts must match the data files to the letter, spaces included. If a data file is
  // reformatted, replaced throws and the entry here has to follow.
  const std::vector<DataSlip> slips = {
      {"misspelt handler", "15_hotspots.json", "\"MoveManager.AYatai1\"", "\"MoveManager.AYatia1\"",
       "error: scenes/GameScene/15_hotspots.json: object 'Hot_AYatai1': button binding names "
       "'MoveManager.AYatia1', which is not a public handler"},
      {"misspelt object in a field", "10_views.json", "\"move\": \"ViewCanvas\"", "\"move\": \"ViewCanvs\"",
       "error: scenes/GameScene/10_views.json: object 'MoveManager': field 'move': unknown object "
       "'ViewCanvs'"},
      {"array one short", "40_use.json", "[\"Yumi_Go_1\", \"Yumi_Go_2\", \"Yumi_Go_3\"]",
       "[\"Yumi_Go_1\", \"Yumi_Go_2\"]",
       "error: scenes/GameScene/40_use.json: object 'ItemManager': field 'Yumi_Go': array has 2 entries, "
       "needs at "
       "least 3"},
      {"misspelt field", "40_use.json", "\"Yumi_Go\": [", "\"Yumi_go\": [",
       "error: scenes/GameScene/40_use.json: object 'ItemManager': field 'Yumi_go': unknown field of "
       "component "
       "'ItemManager'"},
      {"object name used twice", "15_hotspots.json", "\"name\": \"Hot_AYatai2\"", "\"name\": \"Hot_AYatai1\"",
       "error: scenes/GameScene/15_hotspots.json: object 'Hot_AYatai1': duplicate object name"},
      {"comma twice", "40_use.json", "\"Tama2Sabu_Go\": \"Tama2Sabu_Go\",",
       "\"Tama2Sabu_Go\": \"Tama2Sabu_Go\",,", "error: scenes/GameScene/40_use.json: malformed JSON"},
  };
  const fs::path work = fs::path(::testing::TempDir()) / ("fe_data_slip_" + std::to_string(::getpid()));
  for (const DataSlip& slip : slips) {
    SCOPED_TRACE(slip.what);
    // Each slip starts from a new copy. Otherwise the slips would add up, and a later case could
    // be refused for an earlier mistake. The real data folder is never written to.
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy(FE_TEST_DATA_DIR, work / "data", fs::copy_options::recursive);
    const fs::path file = work / "data" / "scenes" / "GameScene" / slip.file;
    std::ostringstream text;
    // The whole file is read before the next line opens it again, because opening it for writing
    // empties it.
    text << std::ifstream(file).rdbuf();
    std::ofstream(file) << replaced(text.str(), slip.from, slip.to);

    const test::ConsoleRun run =
        test::runConsole(work, "--data " + (work / "data").string(), "load GameScene\nframes 1\nscene\n");
    // Status 2 and empty output together show that the script never ran, since its scene command
    // would have printed a name.
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    // rfind with position 0 looks only at the start of the text, so a result of 0 means that the
    // output begins with the message.
    EXPECT_EQ(run.err.rfind(slip.message, 0), 0u) << run.err;
  }
  fs::remove_all(work);
}

// The search goes on behind the inserted text, so it ends even when `to` contains `from`: with a
// replaced by ba, aa becomes baa, then baba. Unlike replaced, it accepts a text without a match,
// which is needed because it runs over each file of the scene. `from` must not be empty, as an
// empty text is found at every position.
std::string replacedAll(std::string s, const std::string& from, const std::string& to) {
  for (auto at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

// A controller's object renamed everywhere the scene names it (its own entry,
// the patches of its fields, the buttons bound to it): the controllers that
// find it by name at start would hold nothing, so the scene is refused,
// naming the one that needs it.
TEST(RealSceneData, AControllerRenamedEverywhereIsRefusedNamingWhoNeedsIt) {
  struct Rename {
    const char* object;
    const char* message;
  };
  // The object named in the message is the one left without its partner, not the renamed one.
  // MoveManager is reported for the first two renames, and ItemManager when MoveManager itself is
  // gone.
  const std::vector<Rename> renames = {
      {"ItemManager",
       "error: scenes/GameScene/00_managers.json: object 'MoveManager': field 'conect2': MoveManager needs "
       "the "
       "object 'ItemManager', which it finds by name at start: the scene has no object of that name (line "
       "4)"},
      {"ButtonPassManager",
       "error: scenes/GameScene/00_managers.json: object 'MoveManager': field 'conect3': MoveManager needs "
       "the "
       "object 'ButtonPassManager', which it finds by name at start: the scene has no object of that name"},
      {"MoveManager",
       "error: scenes/GameScene/00_managers.json: object 'ItemManager': field 'conect': ItemManager needs "
       "the "
       "object 'MoveManager', which it finds by name at start: the scene has no object of that name (line "
       "5)"},
  };
  const fs::path work = fs::path(::testing::TempDir()) / ("fe_renamed_" + std::to_string(::getpid()));
  for (const Rename& r : renames) {
    SCOPED_TRACE(r.object);
    const std::string from = r.object, to = std::string("Renamed") + r.object;
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy(FE_TEST_DATA_DIR, work / "data", fs::copy_options::recursive);
    for (const auto& entry : fs::directory_iterator(work / "data" / "scenes" / "GameScene")) {
      std::ostringstream text;
      text << std::ifstream(entry.path()).rdbuf();
      // Three spellings are replaced, each with its opening quote: the object's own entry, the
      // start of a button binding, and the patch key. In the patch only the outer name changes, so
      // "ItemManager": {"ItemManager" becomes "RenamedItemManager": {"ItemManager". The inner name
      // is the component type, which stays registered under its old name.
      std::string s = replacedAll(text.str(), "\"name\": \"" + from + "\"", "\"name\": \"" + to + "\"");
      s = replacedAll(s, "\"" + from + ".", "\"" + to + ".");
      s = replacedAll(s, "\"" + from + "\": {\"" + from + "\"", "\"" + to + "\": {\"" + from + "\"");
      std::ofstream(entry.path()) << s;
    }
    const test::ConsoleRun run =
        test::runConsole(work, "--data " + (work / "data").string(), "load GameScene\nframes 1\nscene\n");
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind(r.message, 0), 0u) << run.err;
  }
  fs::remove_all(work);
}

}  // namespace
