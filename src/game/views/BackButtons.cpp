// The back button, its back map, and the two arrow buttons of the bar.
#include <iterator>
#include <string_view>
#include <unordered_map>

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "game/views/ViewTables.h"

namespace game {
namespace views {
namespace {

// Rows grouped by parent. Not always the way in reversed: "DRIVAOPEN1" leads
// to "KOYA" and "TATAMIOPEN4" to "TATAMIOPEN1". "HEYA" has no row; the back
// button leaves it through a fade.
constexpr BackLink kBackMap[] = {
    {"YATAI1", "KEIDAI"},
    {"YATAI2", "KEIDAI"},
    {"YATAI3", "KEIDAI"},
    {"YATAI4", "KEIDAI"},
    {"KOYA", "KEIDAI"},
    {"KAWA", "KEIDAI"},
    {"OMEN", "YATAI1"},
    {"GATYA", "YATAI2"},
    {"PANELPASS", "YATAI2"},
    {"PANELPASSOPEN", "YATAI2"},
    {"WATA", "YATAI3"},
    {"YO", "YATAI4"},
    {"YO1", "YO"},
    {"YO2", "YO"},
    {"YO3", "YO"},
    {"TOUROUNEZI", "TOUROU"},
    {"TOUROUOPEN", "TOUROU"},
    {"OMOTYA", "GATYA"},
    {"OMOTYAOPEN", "GATYA"},
    {"RENTI", "GATYA"},
    {"RENTIOPEN", "GATYA"},
    {"KEIDAI", "KOYA"},
    {"TOUROU", "KOYA"},
    {"DRIVA", "KOYA"},
    {"DRIVAOPEN1", "KOYA"},
    {"KAGIANA", "KOYA"},
    {"YANE", "KOYA"},
    {"DRIVAUP", "DRIVA"},
    {"DRIVAOPEN2", "DRIVAOPEN1"},
    {"WATAPASS", "KAWA"},
    {"WATAPASSOPEN", "KAWA"},
    {"KEIDAI2", "KAWA"},
    {"KAWAUP", "KAWA"},
    {"DAIZA", "KAWA"},
    {"WATAPASSUP", "WATAPASS"},
    {"TATAMI", "HEYA"},
    {"DESK", "HEYA"},
    {"E", "HEYA"},
    {"MIGI", "HEYA"},
    {"TATAMIOPEN1", "TATAMI"},
    {"NIDAN", "TATAMI"},
    {"TATAMIOPEN2", "TATAMIOPEN1"},
    {"TATAMIOPEN4", "TATAMIOPEN1"},
    {"TATAMIOPEN3", "TATAMIOPEN2"},
    {"DESKUP", "DESK"},
    {"KOKESI", "DESK"},
    {"TUBO", "DESK"},
    {"ISU", "DESK"},
    {"ISU2", "DESK"},
    {"WAGASI1", "DESKUP"},
    {"WAGASI2", "DESKUP"},
    {"YOKOPASS", "DESKUP"},
    {"YOKOPASSUP", "YOKOPASS"},
    {"YOKOPASSOPEN", "YOKOPASS"},
    {"YUNOMIURA", "YOKOPASS"},
    {"YUNOMIURA2", "YOKOPASS"},
    {"YUNOMI", "YOKOPASSOPEN"},
    {"EURA", "E"},
    {"EURAUP", "EURA"},
    {"EOPEN", "EURA"},
    {"KAKUDAI", "EURA"},
    {"WAGASIPASS", "EOPEN"},
    {"WAGASIPASSOPEN", "EOPEN"},
    {"KOKESIUP", "KOKESI"},
    {"NIDANSITAPASS", "NIDAN"},
    {"NIDANSITAOPEN", "NIDAN"},
    {"NIDANUEPASS", "NIDAN"},
    {"NIDANUEOPEN", "NIDAN"},
    {"NAKATOUROU", "MIGI"},
    {"MIAGE", "MIGI"},
    {"NAKATOUROUNAKA", "NAKATOUROU"},
    {"NAKATOUROUPASS", "NAKATOUROU"},
    {"NAKATOUROUPASSOPEN", "NAKATOUROU"},
    {"NAKATOUROUPASSUP", "NAKATOUROUPASS"},
    {"YATAI5", "KEIDAI2"},
    {"YATAI6", "KEIDAI2"},
    {"YATAI7", "KEIDAI2"},
    {"YATAI8", "KEIDAI2"},
    {"MONHIKI", "KEIDAI2"},
    {"MATO", "YATAI5"},
    {"MATOPASS", "YATAI5"},
    {"MATOPASSOPEN", "YATAI5"},
    {"DANGO", "YATAI6"},
    {"ORBHAKO", "YATAI6"},
    {"ORBHAKOOPEN", "YATAI6"},
    {"KAZAGURUMA", "YATAI7"},
    {"HIMOHAKO", "YATAI8"},
    {"HIMOHAKOOPEN", "YATAI8"},
    {"HANDLEPASS", "YATAI8"},
    {"HANDLEPASSOPEN", "YATAI8"},
    {"OMIKUZI", "YATAI8"},
    {"DANGO1", "DANGO"},
    {"DANGO2", "DANGO"},
    {"DANGO3", "DANGO"},
    {"DANGO4", "DANGO"},
    {"HIMOHAKOUP", "HIMOHAKO"},
    {"TUBOUP", "TUBO"},
    {"NEKO1", "MONHIKI"},
    {"NEKO2", "MONHIKI"},
    {"LASTPASS", "MONHIKI"},
    {"LASTPASSOPEN", "MONHIKI"},
    {"ISUUP", "ISU2"},
    {"ISUPASS", "ISU2"},
    {"ISUPASSOPEN", "ISU2"},
};
// Adding or removing a row must change this count too, or the build stops.
static_assert(std::size(kBackMap) == 104);

// Builds the lookup from the table on the first call and keeps it for the whole run. The keys and
// parents are views of string literals, so they stay valid without copies. Should a view ever get
// two rows, emplace would keep the first and ignore the later one.
const std::unordered_map<std::string_view, std::string_view>& backIndex() {
  static const std::unordered_map<std::string_view, std::string_view> index = [] {
    std::unordered_map<std::string_view, std::string_view> m;
    for (const BackLink& link : kBackMap) m.emplace(link.view, link.parent);
    return m;
  }();
  return index;
}

}  // namespace

Rows<BackLink> backMap() { return {kBackMap, std::size(kBackMap)}; }

// Looks up one step back by exact name; an empty result means the view has no row, which is
// unambiguous because no row has an empty parent. From "YO1" repeated steps give "YO", "YATAI4",
// "KEIDAI" and "KOYA"; "KOYA" leads to "KEIDAI" again, so the chain ends in a loop of two, not at
// a root.
std::string_view backParentOf(std::string_view view) {
  const auto& index = backIndex();
  const auto it = index.find(view);
  return it == index.end() ? std::string_view{} : it->second;
}

}  // namespace views

// Goes back one view through the map, or through the first fade from "HEYA". The count is cleared
// before any test, so even a press that leaves the view unchanged drops a partial code, including
// the bow targets' progress.
void MoveManager::PushButtonBack() {
  // A half-entered code is dropped whenever the player backs out.
  buttons().buttonNo = 0;
  if (wallNo && *wallNo == "HEYA") {
    // The fade's view swap turns "HEYA" into "KOYA" later; the view stays for now.
    fadeStep(kFirstFade);
    audioSource.playOneShot(Suraido_Oto);
    Display();
    return;
  }
  // With no current view there is nothing to look up, but the redraw below still runs.
  if (wallNo) {
    const std::string_view parent = views::backParentOf(*wallNo);
    // The parent points into the static table, not into wallNo, so overwriting the string here
    // cannot disturb it. A view without a row keeps its name.
    if (!parent.empty()) wallNo->assign(parent);
  }
  Display();
}

void MoveManager::AAABack2() { Back2_In = 1; }

void MoveManager::describeBack(fe::ComponentType& t) {
  t.fields.push_back(FE_FIELD(MoveManager, Back2_In));
  t.handlers.push_back(FE_HANDLER(MoveManager, PushButtonBack));
  // No view has a side neighbour: the arrows show the current view again.
  t.handlers.push_back(fe::bind<&MoveManager::Display>("PushButtonRight"));
  t.handlers.push_back(fe::bind<&MoveManager::Display>("PushButtonLeft"));
  t.handlers.push_back(FE_HANDLER(MoveManager, AAABack2));
}

}  // namespace game
