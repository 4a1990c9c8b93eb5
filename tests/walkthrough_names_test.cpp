// The walkthrough speaks the screen's language: every name it quotes is the
// label of a tap area the game shows, so a player can find each step by its
// label alone; and its steps are the committed playthrough's, in its order,
// so following the pages alone wins the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/MoveManager.h"
#include "test_support.h"

namespace {

std::string spaced(std::string s) {
  for (char& c : s)
    if (c == '\n') c = ' ';
  return s;
}

struct ScreenBox {
  float l, t, r, b;  // y grows downwards
  float area() const { return r > l && b > t ? (r - l) * (b - t) : 0; }
  ScreenBox meet(const ScreenBox& o) const {
    return {std::max(l, o.l), std::max(t, o.t), std::min(r, o.r), std::min(b, o.b)};
  }
};

// Where a shape of an object's picture lies, in the screen's units.
ScreenBox onScreen(const fe::GameObject& o, const fe::Shape& s) {
  const fe::Vec3 p = o.worldPosition();
  const fe::Vec2 size = o.size();
  const fe::Sprite& sp = *o.image()->sprite;
  const float kx = sp.w > 0 ? size.x / sp.w : 1, ky = sp.h > 0 ? size.y / sp.h : 1;
  const float left = p.x - size.x / 2, top = -(p.y + size.y / 2);
  return {left + s.x * kx, top + s.y * ky, left + (s.x + s.w) * kx, top + (s.y + s.h) * ky};
}

std::string textOf(const fe::GameObject& o) {
  std::string all;
  for (const fe::Shape& s : o.image()->sprite->shapes)
    if (!s.text.empty()) all += (all.empty() ? "" : " ") + spaced(s.text);
  return all;
}

// The labels a tap area can show, bottom first: the texts of its own picture
// (lines joined by spaces), then those of each plate drawn after it that covers
// most of its label (a lock drawn open, the door slid open: "Into the room"
// over "Hut door lock"); only the plates shown now when `shownOnly`. The last
// is the one on screen.
std::vector<std::string> labelsOn(fe::Engine& engine, const fe::GameObject& button, bool shownOnly) {
  if (!button.image() || !button.image()->sprite) return {};
  const fe::Shape* own = nullptr;
  for (const fe::Shape& s : button.image()->sprite->shapes)
    if (!s.text.empty()) own = &s;
  if (!own) return {};
  const ScreenBox label = onScreen(button, *own);
  std::vector<std::string> labels{textOf(button)};
  bool after = false;
  for (const auto& o : engine.objects()) {
    if (o.get() == &button) {
      after = true;
      continue;
    }
    if (!after || o->button() || (shownOnly && !o->activeInHierarchy()) || !o->image() || !o->image()->sprite)
      continue;
    for (const fe::Shape& s : o->image()->sprite->shapes)
      if (!s.text.empty() && onScreen(*o, s).meet(label).area() > 0.5f * label.area()) {
        labels.push_back(textOf(*o));
        break;
      }
  }
  return labels;
}

// Every label each tap area can show, by the tap area's name.
std::map<std::string, std::vector<std::string>> labelsByButton(fe::Engine& engine) {
  std::map<std::string, std::vector<std::string>> labels;
  for (const auto& o : engine.objects())
    if (o->button()) {
      std::vector<std::string> all = labelsOn(engine, *o, false);
      if (!all.empty()) labels[o->name()] = all;
    }
  return labels;
}

struct Quote {
  std::size_t page;  // from 1
  std::string name;
};

std::vector<Quote> quotedNames(fe::test::GameFixture& f) {
  const auto& pages = f.component<game::MoveManager>("MoveManager").Kouryaku_Sp;
  std::vector<Quote> quotes;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    std::string text;
    for (const fe::Shape& s : pages[p]->shapes)
      if (!s.text.empty()) text += spaced(s.text) + " ";
    for (std::size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open + 1)) {
      const std::size_t close = text.find('"', open + 1);
      if (close == std::string::npos) {
        ADD_FAILURE() << "page " << p + 1 << ": an open quote";
        break;
      }
      const std::string name = text.substr(open + 1, close - open - 1);
      open = close;
      if (name != "?") quotes.push_back({p + 1, name});  // "?" is the spent mark's badge
    }
  }
  return quotes;
}

TEST(WalkthroughNames, EveryQuotedNameIsALabelOnATapArea) {
  fe::test::GameFixture f("GameScene");
  std::set<std::string> labels;
  for (const auto& [button, all] : labelsByButton(f.engine())) labels.insert(all.begin(), all.end());
  ASSERT_EQ(f.component<game::MoveManager>("MoveManager").Kouryaku_Sp.size(), 26u);
  const std::vector<Quote> quotes = quotedNames(f);
  for (const Quote& q : quotes)
    EXPECT_TRUE(labels.count(q.name))
        << "page " << q.page << " names \"" << q.name << "\", which no tap area shows";
  EXPECT_GT(quotes.size(), 100u);
}

// The committed playthrough taps its way from a new game to the ending; the
// names the pages quote, page after page, are labels of its taps in the same
// order, so a player following the pages taps the winning route.
TEST(WalkthroughNames, ThePagesFollowTheWinningPlaythroughInItsOrder) {
  fe::test::GameFixture f("GameScene");
  const std::map<std::string, std::vector<std::string>> labels = labelsByButton(f.engine());
  std::ifstream in(std::filesystem::path(FE_TEST_DATA_DIR).parent_path() / "tests" / "scripts" /
                   "playthrough.console");
  ASSERT_TRUE(in);
  std::vector<std::vector<std::string>> tapped;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("tapon ", 0) != 0) continue;
    const auto it = labels.find(line.substr(6));
    tapped.push_back(it == labels.end() ? std::vector<std::string>{} : it->second);
  }
  auto names = [](const std::vector<std::string>& all, const std::string& name) {
    return std::find(all.begin(), all.end(), name) != all.end();
  };
  std::size_t at = 0;
  for (const Quote& q : quotedNames(f)) {
    std::size_t k = at;
    while (k < tapped.size() && !names(tapped[k], q.name)) ++k;
    ASSERT_LT(k, tapped.size()) << "page " << q.page << " asks for \"" << q.name
                                << "\", which the playthrough does not tap next";
    at = k + 1;
  }
}

// Played in the game: each quoted name is the label the screen shows at the
// moment the playthrough taps it, not a label the tap area had earlier.
TEST(WalkthroughNames, EachNameIsTheLabelTheScreenShowsWhenTheStepComes) {
  fe::test::GameFixture f;
  std::ifstream in(std::filesystem::path(FE_TEST_DATA_DIR).parent_path() / "tests" / "scripts" /
                   "playthrough.console");
  ASSERT_TRUE(in);
  std::ostringstream out;
  fe::Console console(f.game, out);
  std::vector<std::string> tapped;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("tapon ", 0) == 0 && f.engine().sceneName() == "GameScene") {
      const fe::GameObject* button = f.engine().find(line.substr(6)).get();
      ASSERT_NE(button, nullptr) << line;
      const std::vector<std::string> shown = labelsOn(f.engine(), *button, true);
      tapped.push_back(shown.empty() ? "" : shown.back());
    }
    console.execute(line);
  }
  fe::test::GameFixture pages("GameScene");
  std::size_t at = 0;
  for (const Quote& q : quotedNames(pages)) {
    std::size_t k = at;
    while (k < tapped.size() && tapped[k] != q.name) ++k;
    ASSERT_LT(k, tapped.size()) << "page " << q.page << " asks for \"" << q.name
                                << "\", which the screen does not show on the playthrough's next taps";
    at = k + 1;
  }
}

// What a page asks, in order: a name to tap, or a number of Backs (-1 when the
// page leaves it open, as in "with Back after each").
struct Step {
  std::size_t page;
  std::string name;  // empty for Backs
  int backs = 0;
};

// The Backs an unquoted stretch of a page asks for: "Back", "Back, Back",
// "Back three times", "Back twice more", ...
void addBacks(std::size_t page, const std::string& text, std::vector<Step>& steps) {
  static const std::pair<const char*, int> kCounts[] = {{" twice", 2},      {" three times", 3},
                                                        {" four times", 4}, {" five times", 5},
                                                        {" six times", 6},  {" after each", -1}};
  for (std::size_t at = text.find("Back"); at != std::string::npos; at = text.find("Back", at)) {
    int backs = 1;
    at += 4;
    bool counted = false;
    for (const auto& [words, n] : kCounts)
      if (text.compare(at, std::strlen(words), words) == 0) {
        backs = n;
        at += std::strlen(words);
        counted = true;
        break;
      }
    while (!counted && text.compare(at, 6, ", Back") == 0) {
      ++backs;
      at += 6;
    }
    steps.push_back({page, "", backs});
  }
}

std::vector<Step> pageSteps(fe::test::GameFixture& f) {
  const auto& pages = f.component<game::MoveManager>("MoveManager").Kouryaku_Sp;
  std::vector<Step> steps;
  for (std::size_t p = 1; p < pages.size(); ++p) {  // page 1 explains the game, it asks for nothing
    std::string text;
    for (const fe::Shape& s : pages[p]->shapes)
      if (!s.text.empty() && s.y >= 200) text += spaced(s.text) + " ";
    std::size_t from = 0;
    for (std::size_t open = text.find('"'); open != std::string::npos; open = text.find('"', from)) {
      const std::size_t close = text.find('"', open + 1);
      if (close == std::string::npos) break;
      addBacks(p + 1, text.substr(from, open - from), steps);
      const std::string name = text.substr(open + 1, close - open - 1);
      if (name != "?") steps.push_back({p + 1, name});
      from = close + 1;
    }
    addBacks(p + 1, text.substr(from), steps);
  }
  return steps;
}

// Played in the game: between two names the pages ask for, the pages ask for
// as many Backs as the playthrough taps, or fewer where the name is on screen
// already after them (the pages tap a changed thing that leads on, where the
// playthrough steps back to the wider view), so a player counting Backs ends
// where the next name is on screen.
TEST(WalkthroughNames, ThePagesCountTheBacksThePlaythroughTaps) {
  fe::test::GameFixture f;
  std::ifstream in(std::filesystem::path(FE_TEST_DATA_DIR).parent_path() / "tests" / "scripts" /
                   "playthrough.console");
  ASSERT_TRUE(in);
  std::ostringstream out;
  fe::Console console(f.game, out);
  std::vector<std::string> tapped;              // the label on screen; "Back" for the back button
  std::vector<std::set<std::string>> onScreen;  // every label a tap could reach, just before each tap
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("tapon ", 0) == 0 && f.engine().sceneName() == "GameScene") {
      const fe::GameObject* button = f.engine().find(line.substr(6)).get();
      ASSERT_NE(button, nullptr) << line;
      const std::vector<std::string> shown = labelsOn(f.engine(), *button, true);
      tapped.push_back(shown.empty() ? "" : shown.back());
      std::ostringstream listed;
      fe::Console query(f.game, listed);
      query.execute("buttons");
      std::istringstream rows(listed.str());
      std::set<std::string> labels;
      for (std::string row; std::getline(rows, row);) {
        const fe::GameObject* o = f.engine().find(row.substr(0, row.find(' '))).get();
        const std::vector<std::string> all = o ? labelsOn(f.engine(), *o, true) : std::vector<std::string>{};
        if (!all.empty()) labels.insert(all.back());
      }
      onScreen.push_back(labels);
    }
    console.execute(line);
  }
  fe::test::GameFixture pages("GameScene");
  std::size_t at = 0;
  int asked = 0;
  bool known = true;
  int checked = 0;
  for (const Step& s : pageSteps(pages)) {
    if (s.name.empty()) {
      known = known && s.backs >= 0;
      asked += s.backs;
      continue;
    }
    std::size_t k = at;
    std::vector<std::size_t> backAt;
    for (; k < tapped.size() && tapped[k] != s.name; ++k)
      if (tapped[k] == "Back") backAt.push_back(k);
    ASSERT_LT(k, tapped.size()) << "page " << s.page << " asks for \"" << s.name << "\"";
    if (known) {
      const int backs = static_cast<int>(backAt.size());
      const bool shorter = asked < backs && onScreen[backAt[static_cast<std::size_t>(asked)]].count(s.name);
      EXPECT_TRUE(asked == backs || shorter)
          << "page " << s.page << ": before \"" << s.name << "\" the pages ask for " << asked
          << " Backs, the playthrough taps " << backs
          << (asked < backs ? " and the name is not on screen after " : "")
          << (asked < backs ? std::to_string(asked) : "");
      ++checked;
    }
    at = k + 1;
    asked = 0;
    known = true;
  }
  EXPECT_GT(checked, 100);
}

}  // namespace
