// What every store promises about revision(): a change of contents gives a
// revision not seen before; writing what is already there, or clearing an
// empty store, keeps it. The game's frame skips its 96 writes on that promise.
#pragma once

#include <gtest/gtest.h>

#include <set>

#include "platform/Services.h"

inline void expectRevisionNamesContents(fe::KeyValueStore& store) {
  store.deleteAll();
  std::set<uint64_t> seen{store.revision()};
  ASSERT_NE(store.revision(), 0u);
  const auto changes = [&](const char* what, bool expectNew, auto act) {
    const uint64_t before = store.revision();
    act();
    if (expectNew)
      EXPECT_TRUE(seen.insert(store.revision()).second) << what;
    else
      EXPECT_EQ(store.revision(), before) << what;
  };
  changes("a new entry", true, [&] { store.setInt("KEY_T1OPEN", 1); });
  changes("the same value again", false, [&] { store.setInt("KEY_T1OPEN", 1); });
  changes("another value", true, [&] { store.setInt("KEY_T1OPEN", 0); });
  changes("a commit", false, [&] { store.commit(); });
  changes("clearing", true, [&] { store.deleteAll(); });
  changes("clearing an empty store", false, [&] { store.deleteAll(); });
}
