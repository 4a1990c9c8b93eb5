// ItemManager's per-frame update allocates nothing once the game runs.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "items_test_support.h"

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return ::operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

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
  allocations = 0;
  counting = true;
  for (int i = 0; i < 10; ++i) im.Update(static_cast<float>(g.engine().step()));
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
