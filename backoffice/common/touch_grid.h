#pragma once

namespace molvet {

class DataGrid;

// A back-office grid on the touch screen: its navigator keys are touch targets and the row numbers are
// not shown. Called once, when the grid is made.
void makeTouchGrid(DataGrid *grid);

// Every shown column as wide as its caption, the last one taking the rest of the grid's width. Called
// after the grid's rows are shown (showing rows sets the column widths back).
void fitCaptions(DataGrid *grid);

} // namespace molvet
