#pragma once

namespace molvet {

class DataGrid;

// A back-office grid on the touch screen: the row numbers are not shown and the last column takes the
// rest of the width (the navigator's keys are touch targets by themselves). Called once, when the grid is
// made.
void makeTouchGrid(DataGrid *grid);
// Every shown column as wide as its caption, the last one taking the rest of the grid's width. Called
// after the grid's rows are shown (showing rows sets the column widths back).
void fitCaptions(DataGrid *grid);
// Every shown column at least as wide as its caption, and the grid at least as wide as its columns (its
// panel scrolls it as a whole, so the filter boxes and the footer stay under their columns).
void fitForTouch(DataGrid *grid);
// Every column as wide as its caption and its widest text, whenever rows are shown: names are read
// whole, the grid scrolls sideways when they need more than its width.
void keepTextsWhole(DataGrid *grid);

} // namespace molvet
