// The walkthrough speaks the screen's language: every name it quotes is the
// label of a tap area the game shows, so a player can find each step by its
// label alone.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/MoveManager.h"
#include "test_support.h"

namespace {

std::string spaced(std::string s) {
  for (char& c : s)
    if (c == '\n') c = ' ';
  return s;
}

TEST(WalkthroughNames, EveryQuotedNameIsALabelOnATapArea) {
  fe::test::GameFixture f("GameScene");
  std::set<std::string> labels;
  for (const auto& o : f.engine().objects()) {
    if (!o->button() || !o->image() || !o->image()->sprite) continue;
    std::string all;
    for (const fe::Shape& s : o->image()->sprite->shapes)
      if (!s.text.empty()) all += (all.empty() ? "" : " ") + spaced(s.text);
    if (!all.empty()) labels.insert(all);
  }
  const auto& pages = f.component<game::MoveManager>("MoveManager").Kouryaku_Sp;
  ASSERT_EQ(pages.size(), 26u);
  int quoted = 0;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    std::string text;
    for (const fe::Shape& s : pages[p]->shapes)
      if (!s.text.empty()) text += spaced(s.text) + " ";
    for (std::size_t open = text.find('"'); open != std::string::npos; open = text.find('"', open + 1)) {
      const std::size_t close = text.find('"', open + 1);
      ASSERT_NE(close, std::string::npos) << "page " << p + 1 << ": an open quote";
      const std::string name = text.substr(open + 1, close - open - 1);
      open = close;
      if (name == "?") continue;  // the spent mark's badge, drawn, not a tap area
      ++quoted;
      EXPECT_TRUE(labels.count(name)) << "page " << p + 1 << " names \"" << name << "\", which no tap area shows";
    }
  }
  EXPECT_GT(quoted, 100);
}

}  // namespace
