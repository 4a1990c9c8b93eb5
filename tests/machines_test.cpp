// The capsule-toy machines, the coin sockets, the set spots and the pedestal,
// driven through their scene buttons (the handlers left out of play are called).
#include <string>
#include <vector>

#include "use_support.h"

namespace {

using fe::test::ItemScene;
using Sounds = std::vector<std::string>;

// ---- first capsule-toy machine ----

enum Step { Coin100, Coin10, Turn, Tray };

// Plays one step through the scene's buttons. The coin steps select the slot by writing
// item_Flame_Set, 1 for the 100 coin and 6 for the 10 coin, and must do so before each press
// because an accepted coin clears the selection. A turn is two presses, which is why it adds two
// push1 sounds.
void run(ItemScene& s, Step step) {
  switch (step) {
    case Coin100:
      s.im.item_Flame_Set = 1;
      s.press("Hot_Gatya_coin");
      break;
    case Coin10:
      s.im.item_Flame_Set = 6;
      s.press("Hot_Gatya_coin");
      break;
    case Turn:
      s.press("Hot_Gatya_on_1");
      EXPECT_TRUE(s.im.Gatya_On_Go.activeSelf());
      s.press("Hot_Gatya_on_2");  // the turned handle springs back
      EXPECT_FALSE(s.im.Gatya_On_Go.activeSelf());
      break;
    case Tray:
      s.press("Hot_Gatya_Get");
      break;
  }
}

struct MachineCase {
  const char* name;
  std::vector<Step> steps;
  // The state expected after the last step. For a coin, 0 is not in the machine, 1 is in it and 2
  // is handed back to the tray.
  int32_t coin100, coin10, panelOut, haveItem8;
  bool prizeShown;
  Sounds sounds;
};

TEST(FirstMachine, PrizeNeedsBothCoinsAndALoneCoinComesBack) {
  // In the last case each coin goes in alone and is handed back: coin100_In runs 0, 1, 2, then
  // coin10_In does the same, and one tap on the tray sets both to 0 with one ItemGet each. In the
  // case with two turns, the second adds only its two push1 sounds and no Ki_Oto, so a second
  // prize is not given.
  const std::vector<MachineCase> cases = {
      {"10 coin alone, turned",
       {Coin10, Turn},
       0,
       2,
       0,
       0,
       false,
       {"Coin_Oto", "push1", "push1", "Coin_Oto"}},
      {"10 coin taken back from the tray",
       {Coin10, Turn, Tray},
       0,
       0,
       0,
       0,
       false,
       {"Coin_Oto", "push1", "push1", "Coin_Oto", "ItemGet"}},
      {"100 coin alone, turned",
       {Coin100, Turn},
       2,
       0,
       0,
       0,
       false,
       {"Coin_Oto", "push1", "push1", "Coin_Oto"}},
      {"turned empty", {Turn, Tray}, 0, 0, 0, 0, false, {"push1", "push1"}},
      {"both coins, turned twice: one prize",
       {Coin100, Coin10, Turn, Turn},
       1,
       1,
       1,
       0,
       true,
       {"Coin_Oto", "Coin_Oto", "push1", "push1", "Ki_Oto", "push1", "push1"}},
      {"prize taken from the tray",
       {Coin10, Coin100, Turn, Tray},
       1,
       1,
       1,
       1,
       false,
       {"Coin_Oto", "Coin_Oto", "push1", "push1", "Ki_Oto", "ItemGet"}},
      {"both coins handed back one by one, the tray returns both",
       {Coin100, Turn, Coin10, Turn, Tray},
       0,
       0,
       0,
       0,
       false,
       {"Coin_Oto", "push1", "push1", "Coin_Oto", "Coin_Oto", "push1", "push1", "Coin_Oto", "ItemGet",
        "ItemGet"}},
  };
  for (const MachineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new scene for each case, since coins and the prize stay in the machine from step to step.
    ItemScene s;
    for (Step step : c.steps) run(s, step);
    EXPECT_EQ(s.im.coin100_In, c.coin100);
    EXPECT_EQ(s.im.coin10_In, c.coin10);
    EXPECT_EQ(s.im.PanelOut_In, c.panelOut);
    EXPECT_EQ(s.im.haveItem8, c.haveItem8);
    EXPECT_EQ(s.im.Gatya_Out_Go3.activeSelf(), c.prizeShown);
    // The full list in order, so an extra or a missing sound fails the case too.
    EXPECT_EQ(s.sounds(), c.sounds);
  }
}

struct CoinSlotCase {
  const char* name;
  int32_t haveItem8, slot;
  int32_t coin100, coin10, slotAfter;
  Sounds sounds;
};

TEST(FirstMachine, CoinSlotDeselectsUntilItem8IsHeld) {
  // An accepted coin sets the slot back to 0. Once item 8 is held, a coin is ignored: no state
  // changes, no sound plays and the slot stays selected, so slotAfter is 1 or 6.
  const std::vector<CoinSlotCase> cases = {
      {"10 coin", 0, 6, 0, 1, 0, {"Coin_Oto"}},     {"100 coin", 0, 1, 1, 0, 0, {"Coin_Oto"}},
      {"another slot", 0, 3, 0, 0, 0, {}},          {"nothing selected", 0, 0, 0, 0, 0, {}},
      {"item 8 held, 100 coin", 1, 1, 0, 0, 1, {}}, {"item 8 held, 10 coin", 1, 6, 0, 0, 6, {}},
  };
  for (const CoinSlotCase& c : cases) {
    SCOPED_TRACE(c.name);
    ItemScene s;
    s.im.haveItem8 = c.haveItem8;
    s.im.item_Flame_Set = c.slot;
    s.press("Hot_Gatya_coin");
    EXPECT_EQ(s.im.coin100_In, c.coin100);
    EXPECT_EQ(s.im.coin10_In, c.coin10);
    EXPECT_EQ(s.im.item_Flame_Set, c.slotAfter);
    EXPECT_EQ(s.sounds(), c.sounds);
  }
}

TEST(FirstMachine, ReturnedCoinLosesItsSpentMarkWhenTakenBack) {
  ItemScene s;
  // The mark is looked at on an item that is held. It must appear once the turn has put the coin
  // in the tray, and go when the coin is taken back.
  s.im.haveItem6 = 1;
  run(s, Coin10);
  run(s, Turn);
  s.g.frames(1);
  EXPECT_TRUE(s.spentMark(6));
  run(s, Tray);
  s.g.frames(1);
  EXPECT_EQ(s.spentMark(6), false);
}

// ---- second capsule-toy machine ----

struct SecondCoinCase {
  const char* name;
  // Slot 1 stands for item 11 only while haveItem11 is 1. Otherwise it shows item 1, which this
  // machine does not take.
  int32_t haveItem11, haveItem21, slot, coinBefore;
  bool accepted;
};

TEST(SecondMachine, CoinSlotTakesItem11OnceUntilItem21IsHeld) {
  const std::vector<SecondCoinCase> cases = {
      {"item 11 in slot 1", 1, 0, 1, 0, true}, {"coin already in", 1, 0, 1, 1, false},
      {"item 21 held", 1, 1, 1, 0, false},     {"slot 1 shows item 1", 0, 0, 1, 0, false},
      {"another slot", 1, 0, 6, 0, false},
  };
  for (const SecondCoinCase& c : cases) {
    SCOPED_TRACE(c.name);
    ItemScene s;
    s.im.haveItem11 = c.haveItem11;
    s.im.haveItem21 = c.haveItem21;
    s.im.coin100b_In = c.coinBefore;
    s.im.item_Flame_Set = c.slot;
    s.press("Hot_Gatya2_coin");
    // A refused coin must leave everything as it was: coinBefore, the selected slot and silence.
    EXPECT_EQ(s.im.coin100b_In, c.accepted ? 1 : c.coinBefore);
    EXPECT_EQ(s.im.item_Flame_Set, c.accepted ? 0 : c.slot);
    EXPECT_EQ(s.sounds(), c.accepted ? Sounds{"Coin_Oto"} : Sounds{});
  }
}

TEST(SecondMachine, EveryTurnWithTheCoinInShowsThePrize) {
  ItemScene s;
  auto turn = [&] {
    s.press("Hot_Gatya2_on_1");
    EXPECT_TRUE(s.im.Gatya2_On_Go.activeSelf());
    s.press("Hot_Gatya2_on_2");
    EXPECT_FALSE(s.im.Gatya2_On_Go.activeSelf());
  };
  // Turned without a coin, the handle still moves and clicks twice, but no prize appears.
  turn();
  EXPECT_FALSE(s.im.Gatya2_Out_Go3.activeSelf());
  // Reading the sounds also clears them, so the list at the end of the test starts with the coin.
  EXPECT_EQ(s.sounds(), (Sounds{"push1", "push1"}));

  s.im.haveItem11 = 1;
  s.im.item_Flame_Set = 1;
  s.press("Hot_Gatya2_coin");
  turn();
  EXPECT_TRUE(s.im.Gatya2_Out_Go3.activeSelf());
  // Taking the prize is imitated by setting its flag and hiding it. The coin stays at 1, so the
  // next turn shows the prize again, unlike the first machine, where a second turn gives nothing
  // new.
  s.im.haveItem21 = 1;  // the prize taken
  s.im.Gatya2_Out_Go3.setActive(false);
  turn();
  EXPECT_TRUE(s.im.Gatya2_Out_Go3.activeSelf());
  EXPECT_EQ(s.im.coin100b_In, 1);
  EXPECT_EQ(s.sounds(), (Sounds{"Coin_Oto", "push1", "push1", "Ki_Oto", "push1", "push1", "Ki_Oto"}));
}

// ---- coin sockets ----

struct SocketCase {
  const char* name;
  // The state before the tap. With t8open at 1 the sockets are frozen: a filled one is not emptied
  // and an empty one is not filled.
  int32_t t8open, haveItem19, before, slot;
  int32_t after, slotAfter;
  bool sound;
};

TEST(CoinSockets, TokensFillEmptySocketsAndATapEmptiesAFilledOne) {
  // A socket stores the selected slot minus 6: slot 7 gives 1, slot 8 gives 2 and slot 9, only
  // with item 19, gives 3. Filling clears the selection. Tapping a filled socket empties it
  // whatever is selected and keeps the selection, so a token is never swapped for another in one
  // tap.
  const std::vector<SocketCase> cases = {
      {"slot 7 into an empty socket", 0, 0, 0, 7, 1, 0, true},
      {"slot 8 into an empty socket", 0, 0, 0, 8, 2, 0, true},
      {"slot 9 with item 19", 0, 1, 0, 9, 3, 0, true},
      {"slot 9 without item 19, empty socket", 0, 0, 0, 9, 0, 9, false},
      {"slot 9 without item 19, filled socket", 0, 0, 2, 9, 0, 9, true},
      {"token onto a filled socket empties it", 0, 0, 1, 8, 0, 8, true},
      {"nothing selected, filled socket", 0, 0, 3, 0, 0, 0, true},
      {"nothing selected, empty socket", 0, 0, 0, 0, 0, 0, false},
      {"other slot, empty socket", 0, 0, 0, 4, 0, 4, false},
      {"lock open: frozen full", 1, 1, 2, 0, 2, 0, false},
      {"lock open: frozen empty", 1, 1, 0, 7, 0, 7, false},
  };
  // One scene serves all the rounds, so each round has to set each value the tap depends on. A
  // field left out would carry over from the case before.
  ItemScene s;
  for (const SocketCase& c : cases) {
    for (int socket = 1; socket <= 3; ++socket) {
      SCOPED_TRACE(std::string(c.name) + ", socket " + std::to_string(socket));
      s.im.Coin_In = {0, 0, 0};
      s.mm.t8open = c.t8open;
      s.im.haveItem19 = c.haveItem19;
      const auto n = static_cast<std::size_t>(socket - 1);
      s.im.Coin_In[n] = c.before;
      s.im.item_Flame_Set = c.slot;
      s.press("Hot_Push_Coin_" + std::to_string(socket));
      // The other two sockets are expected to stay 0, which catches a button wired to the wrong
      // socket.
      std::vector<int32_t> want(3, 0);
      want[n] = c.after;
      EXPECT_EQ(s.im.Coin_In, want);
      EXPECT_EQ(s.im.item_Flame_Set, c.slotAfter);
      EXPECT_EQ(s.sounds(), c.sound ? Sounds{"push1"} : Sounds{});
    }
  }
}

TEST(CoinSockets, OneTokenFillsSeveralSockets) {
  ItemScene s;
  for (const char* socket : {"Hot_Push_Coin_1", "Hot_Push_Coin_3"}) {
    // Filling the first socket cleared the selection, so slot 7 is selected again. The token is
    // not used up and may lie in several sockets at once.
    s.im.item_Flame_Set = 7;
    s.press(socket);
  }
  EXPECT_EQ(s.im.Coin_In, (std::vector<int32_t>{1, 0, 1}));
}

// ---- set spots ----

// The set spots and the pedestal's miss handlers have no button in the scene
// (they are left out of play), so these tests call the handlers directly.
void call(ItemScene& s, const std::string& handler) { s.g.console("call ItemManager." + handler); }

struct SpotCase {
  const char* name;
  int32_t before, slot;
  int32_t after, slotAfter;
  bool sound;
};

TEST(SetSpots, SlotsOneToThreeAreLaidAndATapTakesThemOff) {
  // A spot stores the slot number itself, 1 to 3. Unlike a coin socket, a filled spot also clears
  // the selection when it is emptied: with 2 in the spot and slot 1 selected, both end at 0.
  const std::vector<SpotCase> cases = {
      {"slot 1", 0, 1, 1, 0, true},
      {"slot 2", 0, 2, 2, 0, true},
      {"slot 3", 0, 3, 3, 0, true},
      {"slot 4 is not laid", 0, 4, 0, 4, false},
      {"nothing selected, empty", 0, 0, 0, 0, false},
      {"filled spot with a slot selected is emptied and deselects", 2, 1, 0, 0, true},
      {"filled spot, nothing selected", 3, 0, 0, 0, true},
  };
  ItemScene s;
  for (const SpotCase& c : cases) {
    for (int spot = 1; spot <= 6; ++spot) {
      SCOPED_TRACE(std::string(c.name) + ", spot " + std::to_string(spot));
      s.im.Set_In = std::vector<int32_t>(6, 0);
      const auto n = static_cast<std::size_t>(spot - 1);
      s.im.Set_In[n] = c.before;
      s.im.item_Flame_Set = c.slot;
      call(s, "ASet_" + std::to_string(spot));
      // Spots 1 to 6 use indexes 0 to 5, and only the tapped one may differ from 0.
      std::vector<int32_t> want(6, 0);
      want[n] = c.after;
      EXPECT_EQ(s.im.Set_In, want);
      EXPECT_EQ(s.im.item_Flame_Set, c.slotAfter);
      EXPECT_EQ(s.sounds(), c.sound ? Sounds{"push1"} : Sounds{});
    }
  }
}

TEST(SetSpots, ResetEmptiesAllSilently) {
  ItemScene s;
  // No spot starts at 0, so one that the reset skips would show.
  s.im.Set_In = {1, 2, 3, 3, 2, 1};
  call(s, "ASet_Miss");
  EXPECT_EQ(s.im.Set_In, std::vector<int32_t>(6, 0));
  EXPECT_TRUE(s.sounds().empty());
}

// ---- pedestal ----

TEST(Pedestal, BucketStandsEmptyBeforeFillingAndFullAfter) {
  ItemScene s;
  // Slot 5 counts as the bucket only while haveItem25 is 1; the table test below has the case
  // without it.
  s.im.haveItem25 = 1;
  s.im.item_Flame_Set = 5;
  s.press("Hot_ADaiza");
  EXPECT_EQ(s.im.daizaokekara_In, 1);
  EXPECT_EQ(s.im.daizaoke_In, 0);
  EXPECT_EQ(s.im.item_Flame_Set, 0);

  // Standing the bucket cleared the selection, so slot 5 is chosen again before filling and once
  // more before the second stand.
  s.im.item_Flame_Set = 5;
  s.press("Hot_AKumi_ari");
  s.im.item_Flame_Set = 5;
  s.press("Hot_ADaiza");
  EXPECT_EQ(s.im.daizaokekara_In, 1) << "both bucket flags can be set";
  EXPECT_EQ(s.im.daizaoke_In, 1);
  // One sound for each tap: Ki_Oto for the empty bucket, water_Oto for filling it, Iwa_Oto for the
  // full one.
  EXPECT_EQ(s.sounds(), (Sounds{"Ki_Oto", "water_Oto", "Iwa_Oto"}));

  // Each miss handler clears only its own flag and plays nothing, so the two have to be called one
  // after the other to empty the pedestal.
  call(s, "ADaizaokekara_Miss");
  EXPECT_EQ(s.im.daizaokekara_In, 0);
  EXPECT_EQ(s.im.daizaoke_In, 1);
  call(s, "ADaizaoke_Miss");
  EXPECT_EQ(s.im.daizaoke_In, 0);
  EXPECT_EQ(s.im.haveItem25, 1) << "the bucket stays in the inventory";
  EXPECT_TRUE(s.sounds().empty());
}

struct PedestalCase {
  const char* name;
  // The inputs. For the bucket, water 0 is empty and 1 is full; 2 is neither, and then nothing may
  // be placed.
  int32_t haveItem17, haveItem25, water, slot;
  int32_t neko, oke, okekara, slotAfter;
  Sounds sounds;
};

TEST(Pedestal, StandsTheCatOrTheBucketFromTheirSlots) {
  // Apart from the cat, these are taps that must do nothing: the flags stay 0, the slot stays
  // selected and no sound plays. In the last case both items are held, which shows that holding
  // them is not enough without a selection.
  const std::vector<PedestalCase> cases = {
      {"cat", 1, 0, 0, 7, 1, 0, 0, 0, {"Iwa_Oto"}},
      {"slot 7 without the cat", 0, 0, 0, 7, 0, 0, 0, 7, {}},
      {"slot 5 without the bucket", 0, 0, 0, 5, 0, 0, 0, 5, {}},
      {"bucket with water in an unknown state", 0, 1, 2, 5, 0, 0, 0, 5, {}},
      {"nothing selected", 1, 1, 1, 0, 0, 0, 0, 0, {}},
  };
  for (const PedestalCase& c : cases) {
    SCOPED_TRACE(c.name);
    ItemScene s;
    s.im.haveItem17 = c.haveItem17;
    s.im.haveItem25 = c.haveItem25;
    s.im.water_In = c.water;
    s.im.item_Flame_Set = c.slot;
    s.press("Hot_ADaiza");
    EXPECT_EQ(s.im.daizaneko_In, c.neko);
    EXPECT_EQ(s.im.daizaoke_In, c.oke);
    EXPECT_EQ(s.im.daizaokekara_In, c.okekara);
    EXPECT_EQ(s.im.item_Flame_Set, c.slotAfter);
    EXPECT_EQ(s.sounds(), c.sounds);
  }
  ItemScene s;
  // The flag is set directly, because this part checks only that the handler clears it.
  s.im.daizaneko_In = 1;
  call(s, "ADaizaNeko_Miss");
  EXPECT_EQ(s.im.daizaneko_In, 0);
}

}  // namespace
