// The walkthrough speaks the screen's language: every name it quotes is the
// label of a tap area the game shows, so a player can find each step by its
// label alone; and its steps are the committed playthrough's, in its order,
// so following the pages alone wins the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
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

// The label a tap area shows: the texts of its picture, lines joined by spaces.
std::map<std::string, std::string> labelsByButton(fe::Engine& engine) {
  std::map<std::string, std::string> labels;
  for (const auto& o : engine.objects()) {
    if (!o->button() || !o->image() || !o->image()->sprite) continue;
    std::string all;
    for (const fe::Shape& s : o->image()->sprite->shapes)
      if (!s.text.empty()) all += (all.empty() ? "" : " ") + spaced(s.text);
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
  for (const auto& [button, label] : labelsByButton(f.engine())) labels.insert(label);
  ASSERT_EQ(f.component<game::MoveManager>("MoveManager").Kouryaku_Sp.size(), 26u);
  const std::vector<Quote> quotes = quotedNames(f);
  for (const Quote& q : quotes)
    EXPECT_TRUE(labels.count(q.name)) << "page " << q.page << " names \"" << q.name << "\", which no tap area shows";
  EXPECT_GT(quotes.size(), 100u);
}

// The committed playthrough taps its way from a new game to the ending; the
// names the pages quote, page after page, are labels of its taps in the same
// order, so a player following the pages taps the winning route.
TEST(WalkthroughNames, ThePagesFollowTheWinningPlaythroughInItsOrder) {
  fe::test::GameFixture f("GameScene");
  const std::map<std::string, std::string> labels = labelsByButton(f.engine());
  std::ifstream in(std::filesystem::path(FE_TEST_DATA_DIR).parent_path() / "tests" / "scripts" /
                   "playthrough.console");
  ASSERT_TRUE(in);
  std::vector<std::string> tapped;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("tapon ", 0) != 0) continue;
    const auto it = labels.find(line.substr(6));
    tapped.push_back(it == labels.end() ? "" : it->second);
  }
  std::size_t at = 0;
  for (const Quote& q : quotedNames(f)) {
    std::size_t k = at;
    while (k < tapped.size() && tapped[k] != q.name) ++k;
    ASSERT_LT(k, tapped.size()) << "page " << q.page << " asks for \"" << q.name
                                << "\", which the playthrough does not tap next";
    at = k + 1;
  }
}

}  // namespace
