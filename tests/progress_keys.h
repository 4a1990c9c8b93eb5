// The store keys of the game's progress, written out here rather than taken
// from the game, so that a key renamed in the game shows up in the tests.
#pragma once

#include <string>
#include <vector>

namespace fe::test {

// The 96 keys the game scene writes every frame, in the game's order.
inline std::vector<std::string> progressKeys() {
  std::vector<std::string> keys;
  for (int n = 1; n <= 25; ++n) keys.push_back("KEY_T" + std::to_string(n) + "OPEN");
  keys.insert(keys.end(), {"KEY_KAKURE", "KEY_HASIGO"});
  for (int n = 1; n <= 30; ++n) {
    if (n == 18) {
      keys.insert(keys.end(), {"KEY_HAVEITEM18A", "KEY_HAVEITEM18B"});
    } else {
      keys.push_back("KEY_HAVEITEM" + std::to_string(n));
    }
  }
  for (const char* k :
       {"KEY_TANAOPEN", "KEY_TANAOPEN2", "KEY_KEY", "KEY_KEY2", "KEY_KEY3", "KEY_CANDLE", "KEY_FIRE",
        "KEY_FIRE2", "KEY_WATER", "KEY_WATER2", "KEY_YOGORE", "KEY_TOTTE", "KEY_TOTTE2", "KEY_TAMA"})
    keys.push_back(k);
  for (int n = 2; n <= 10; ++n) keys.push_back("KEY_TAMA" + std::to_string(n));
  for (const char* k : {"KEY_PANEL1A", "KEY_PANEL1B", "KEY_PANEL1C", "KEY_PANEL2A", "KEY_PANEL2B",
                        "KEY_PANEL2C", "KEY_RAKUGAKI", "KEY_NEZI", "KEY_NEZI2", "KEY_WINE", "KEY_PENTI",
                        "KEY_KAMI", "KEY_DAIZANEKO", "KEY_DAIZAOKE", "KEY_DAIZAOKEKARA"})
    keys.push_back(k);
  return keys;
}

// The title's key: a game has been started.
inline constexpr char kDate2Key[] = "KEY_DATE2";

}  // namespace fe::test
