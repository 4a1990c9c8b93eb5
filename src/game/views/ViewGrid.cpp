// The view grid, Display, and the views' rules of each frame.
#include <array>
#include <cstddef>
#include <string_view>
#include <unordered_map>

#include "game/ButtonPassManager.h"
#include "game/ItemManager.h"
#include "game/MoveManager.h"
#include "game/views/ViewTables.h"
#include "platform/Engine.h"

namespace game {
namespace views {
namespace {

// Columns are numbered from 1 in ViewCell but indexed from 0 in kColumns.
constexpr int kColumnCount = 20;
constexpr int kRowCount = 7;
// Horizontal distance between neighbouring columns, in the local units of the canvas.
constexpr float kCellWidth = 700;

// Views by column (1 to 20) and row (0 to 6); "" is an empty cell.
constexpr std::string_view kColumns[kColumnCount][kRowCount] = {
    /*  1 */ {"KEIDAI", "KOYA", "YOKOPASS", "TOUROUNEZI", "HIMOHAKO", "MONHIKI", "ISU"},
    /*  2 */ {"YATAI1", "DRIVA", "YOKOPASSUP", "TOUROUOPEN", "HIMOHAKOUP", "NEKO1", "ISU2"},
    /*  3 */ {"YATAI2", "DRIVAUP", "YOKOPASSOPEN", "MIGI", "HIMOHAKOOPEN", "NEKO2", "ISUUP"},
    /*  4 */ {"YATAI3", "DRIVAOPEN1", "YUNOMI", "NAKATOUROU", "MATO", "YUNOMIURA", "ISUPASS"},
    /*  5 */ {"YATAI4", "DRIVAOPEN2", "E", "NAKATOUROUNAKA", "MATOPASS", "YUNOMIURA2", "ISUPASSOPEN"},
    /*  6 */ {"OMEN", "KAWA", "EURA", "NAKATOUROUPASS", "MATOPASSOPEN", "KAZAGURUMA", ""},
    /*  7 */ {"WATA", "WATAPASS", "EURAUP", "NAKATOUROUPASSUP", "HANDLEPASS", "RENTI", ""},
    /*  8 */ {"YO", "WATAPASSUP", "EOPEN", "NAKATOUROUPASSOPEN", "HANDLEPASSOPEN", "RENTIOPEN", ""},
    /*  9 */ {"YO1", "WATAPASSOPEN", "WAGASIPASS", "PANELPASS", "MIAGE", "OMIKUZI", ""},
    /* 10 */ {"YO2", "HEYA", "WAGASIPASSOPEN", "PANELPASSOPEN", "ORBHAKO", "YANE", ""},
    /* 11 */ {"YO3", "TATAMI", "KOKESI", "KEIDAI2", "ORBHAKOOPEN", "LASTPASS", ""},
    /* 12 */ {"TOUROU", "TATAMIOPEN1", "KOKESIUP", "YATAI5", "KAWAUP", "LASTPASSOPEN", ""},
    /* 13 */ {"GATYA", "TATAMIOPEN2", "NIDAN", "YATAI6", "DAIZA", "", ""},
    /* 14 */ {"OMOTYA", "TATAMIOPEN3", "NIDANSITAPASS", "YATAI7", "TUBO", "", ""},
    /* 15 */ {"OMOTYAOPEN", "TATAMIOPEN4", "NIDANSITAOPEN", "YATAI8", "TUBOUP", "", ""},
    /* 16 */ {"", "DESK", "KAKUDAI", "DANGO", "", "", ""},
    /* 17 */ {"", "DESKUP", "NIDANUEPASS", "DANGO1", "", "", ""},
    /* 18 */ {"", "WAGASI1", "NIDANUEOPEN", "DANGO2", "", "", ""},
    /* 19 */ {"", "WAGASI2", "KAGIANA", "DANGO3", "", "", ""},
    /* 20 */ {"", "", "", "DANGO4", "", "", ""},
};

// Counts the non-empty cells at compile time, because the size of kCells has to be a constant.
constexpr std::size_t countViews() {
  std::size_t n = 0;
  for (const auto& column : kColumns)
    for (std::string_view name : column) n += name.empty() ? 0 : 1;
  return n;
}

// Flattens the grid column by column and drops the empty cells. The column is stored as c + 1 and
// the row as r, so DRIVAUP, at indexes 2 and 1, becomes column 3, row 1.
constexpr auto kCells = [] {
  std::array<ViewCell, countViews()> cells{};
  std::size_t n = 0;
  for (int c = 0; c < kColumnCount; ++c)
    for (int r = 0; r < kRowCount; ++r)
      if (!kColumns[c][r].empty()) cells[n++] = ViewCell{kColumns[c][r], c + 1, r};
  return cells;
}();
// Catches a view lost or added by accident while editing the grid; a deliberate change has to
// update this number.
static_assert(kCells.size() == 105);

// Row 0 is at y 0; the first step down is 716, every later one 600.
constexpr float rowY(int row) { return row == 0 ? 0.0f : 116.0f + 600.0f * static_cast<float>(row); }

// Built on the first call and kept from then on. The positions are those of the canvas, not of the
// view: x is negative because the canvas moves left to bring a column into sight. DRIVAUP in
// column 3, row 1 gives x = -2100 and y = 716; YUNOMI in column 4, row 2 gives x = -2800 and y =
// 1316. The keys point at string literals, so they stay valid. A name entered twice would keep its
// first cell.
const std::unordered_map<std::string_view, fe::Vec3>& gridIndex() {
  static const std::unordered_map<std::string_view, fe::Vec3> index = [] {
    std::unordered_map<std::string_view, fe::Vec3> m;
    for (const ViewCell& cell : kCells)
      m.emplace(cell.name, fe::Vec3{-kCellWidth * static_cast<float>(cell.column), rowY(cell.row), 0});
    return m;
  }();
  return index;
}

}  // namespace

// Points into constant data that lives as long as the program.
Rows<ViewCell> viewGrid() { return {kCells.data(), kCells.size()}; }

// The name must match exactly. An empty name finds nothing, since empty cells never enter the
// index.
std::optional<fe::Vec3> canvasPositionOf(std::string_view view) {
  const auto& index = gridIndex();
  const auto it = index.find(view);
  if (it == index.end()) return std::nullopt;
  return it->second;
}

}  // namespace views

// Handlers set wallNo first and then call this. With no view set, or a name that is not in the
// grid, the canvas stays where it was while wallNo keeps its value.
void MoveManager::Display() {
  if (!wallNo) return;
  if (const auto at = views::canvasPositionOf(*wallNo)) move.setLocalPosition(at->x, at->y, at->z);
}

// Sets its objects anew from the current flags on each call, so handlers only need to change a
// flag. Anything written to these objects elsewhere is overwritten at the next call.
void MoveManager::showViews() {
  PMove_Go.setLocalPosition(2000, 312, 0);
  LeftRightBack.setLocalPosition(-500, -170, 0);

  // Only 0 and 1 are music states; anything else leaves the player as it is.
  if (BGMOFF_In == 1)
    BGM.setActive(false);
  else if (BGMOFF_In == 0)
    BGM.setActive(true);

  // Two separate flags, so that one wait ending does not lift a block the other still holds.
  // AAAAKouryaku_Miru uses the first during its delay.
  No_Back.setActive(NoBack_In == 1 || NoBack2_In == 1);

  const ItemManager& item = items();
  // The ladder needs hasigo_In at exactly 1 and one of the two daiza flags. The hotspots test
  // hasigo_In against 0 alone, so they can be closed while no ladder is shown.
  const bool ladderShown = hasigo_In == 1 && (item.daizaneko_In == 1 || item.daizaoke_In == 1);
  Hasigo_Go.setActive(ladderShown);
  HasigoHiki_Go.setActive(ladderShown);

  // Comparing against literals keeps the frame free of string temporaries.
  const bool onYane = wallNo && *wallNo == "YANE";
  // KOYA shows its own object only once t11open is 1, while YANE needs no flag here.
  const bool onKoya = wallNo && *wallNo == "KOYA";
  const bool onMato = wallNo && *wallNo == "MATO";
  // Moved 1000 aside instead of being deactivated, so the object stays active while out of place.
  Hanabi_Go.setLocalPosition(onYane ? 0.0f : 1000.0f, 0, 0);
  HanabiHiki_Go.setLocalPosition(onKoya && t11open == 1 ? 0.0f : 1000.0f, 0, 0);

  // Needs both halves of item 18 and item_Flame_Set at 8, and only in the MATO view.
  Yumiya_Go.setActive(onMato && item.haveItem18a == 1 && item.haveItem18b == 1 && item.item_Flame_Set == 8);

  // The page buttons hide on the first and on the last page (index 25).
  const fe::Sprite* page = Kouryaku_Go.sprite();
  // Compares the sprite on display, not KouryakuPage_In, so the buttons follow what is drawn. On
  // page 0 only the second button shows, on page 25 only the first, and on pages between them
  // both.
  KouryakuPageButton1_Go.setActive(page != Kouryaku_Sp[0]);
  KouryakuPageButton2_Go.setActive(page != Kouryaku_Sp[25]);
}

// The stored flags come first, through describeProgress; the rest are the scene objects and
// unsaved state used by the views.
void MoveManager::describeViews(fe::ComponentType& t) {
  describeProgress(t);
  t.fields.push_back(FE_FIELD(MoveManager, wallNo));
  t.fields.push_back(FE_FIELD(MoveManager, move));
  t.fields.push_back(FE_FIELD(MoveManager, LeftRightBack));
  t.fields.push_back(FE_FIELD(MoveManager, PMove_Go));
  t.fields.push_back(FE_FIELD(MoveManager, No_Back));
  t.fields.push_back(FE_FIELD(MoveManager, BGM));
  t.fields.push_back(FE_FIELD(MoveManager, Hasigo_Go));
  t.fields.push_back(FE_FIELD(MoveManager, HasigoHiki_Go));
  t.fields.push_back(FE_FIELD(MoveManager, Hanabi_Go));
  t.fields.push_back(FE_FIELD(MoveManager, HanabiHiki_Go));
  t.fields.push_back(FE_FIELD(MoveManager, Yumiya_Go));
  t.fields.push_back(FE_FIELD(MoveManager, Kouryaku_Go));
  t.fields.push_back(FE_FIELD(MoveManager, KouryakuPageButton1_Go));
  t.fields.push_back(FE_FIELD(MoveManager, KouryakuPageButton2_Go));
  // The update compares the page shown with pages 0 and 25.
  t.fields.push_back(FE_FIELD_MIN(MoveManager, Kouryaku_Sp, 26));
  // These three flags are scene fields but have no row in kMoveEntries, so they are not saved.
  t.fields.push_back(FE_FIELD(MoveManager, NoBack_In));
  t.fields.push_back(FE_FIELD(MoveManager, NoBack2_In));
  t.fields.push_back(FE_FIELD(MoveManager, BGMOFF_In));
  t.handlers.push_back(FE_HANDLER(MoveManager, Display));
  t.handlers.push_back(FE_HANDLER(MoveManager, All));
}

}  // namespace game
