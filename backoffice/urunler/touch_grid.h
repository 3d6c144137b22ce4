#pragma once

namespace molvet {

class DataGrid;

// Fits a back-office grid for touch use: every column as wide as its caption, the navigator's buttons
// touch targets, and the grid at least as wide as its columns (its panel scrolls it as a whole, so
// the filter boxes and the footer stay under their columns).
void fitForTouch(DataGrid *grid);

} // namespace molvet
