// The view grid and the back map, readable by name. Both are fixed tables of
// the game; lookups allocate nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/Types.h"

namespace game::views {

// A read-only run of table rows, for range-for.
template <class Row>
struct Rows {
  const Row* first = nullptr;
  std::size_t count = 0;
  const Row* begin() const { return first; }
  const Row* end() const { return first + count; }
  std::size_t size() const { return count; }
};

// One view of the grid: column 1..20, row 0..6.
struct ViewCell {
  std::string_view name;
  int column = 0;
  int row = 0;
};

// Every view of the grid, column by column.
Rows<ViewCell> viewGrid();

// Where the view canvas goes to show the named view (exact, case-sensitive
// name); nothing for a name that is not in the grid.
std::optional<fe::Vec3> canvasPositionOf(std::string_view view);

// One row of the back map: the back button on `view` leads to `parent`.
struct BackLink {
  std::string_view view;
  std::string_view parent;
};

Rows<BackLink> backMap();

// The parent of a view; empty when the back map has no row for it.
std::string_view backParentOf(std::string_view view);

}  // namespace game::views
