// ItemManager's per-frame update allocates nothing once the game runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "alloc_counter.h"
#include "items_test_support.h"

namespace {

TEST(ItemsAllocation, UpdateAllocatesNothingAfterAFewFrames) {
  fe::test::ItemsFixture g;
  game::ItemManager& im = g.items();
  // Flags that reach every kind of rule: locks, sockets, panels, pairs, the pedestal.
  im.haveItem1 = im.haveItem14 = im.haveItem18a = im.haveItem18b = im.haveItem25 = 1;
  im.tama_In = im.tama9_In = im.daizaokekara_In = 1;
  im.Panel1_In[0] = 1;
  im.Coin_In = {1, 2, 3};
  im.Set_In[2] = 1;
  im.coin100_In = 2;
  g.moves().t8open = 1;
  im.item_Flame_Set = 8;
  g.frames(3);
  fe::test::startCountingAllocations();
  for (int i = 0; i < 10; ++i) im.Update(static_cast<float>(g.engine().step()));
  EXPECT_EQ(fe::test::stopCountingAllocations(), 0u);
  // A whole engine frame: both controllers, every other component, the commit.
  fe::test::startCountingAllocations();
  for (int i = 0; i < 10; ++i) g.engine().runFrame();
  EXPECT_EQ(fe::test::stopCountingAllocations(), 0u);
}

}  // namespace
