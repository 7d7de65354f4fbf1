// Where the menu draws: four columns of 20 cells side by side, each its left
// frame, a margin cell, the 17-cell text field and its right frame. A column
// ends on row 23 at the latest; row 24 holds the notice, row 20 the warnings.
#pragma once
#include "h/screen.h"

constexpr int16_t kColumns = 4;
constexpr int16_t kLastColumn = kColumns - 1;  // where the deepest level stands from level 3 on
constexpr int16_t kColumnWidth = kScreenCols / kColumns;
constexpr int16_t kTextField = 17;
constexpr int16_t kFieldOffset = 2;                // the text field's first cell, from the left frame
constexpr int16_t kInsideCells = kColumnWidth - 2;  // margin and text field: what the bar covers
constexpr int16_t kPointerOffset = 10;             // the hidden pointer's cell, from the left frame
static_assert(kFieldOffset + kTextField + 1 == kColumnWidth, "the text field ends at the right frame");

constexpr int16_t kLastRow = kScreenRows - 1;
constexpr int16_t kColumnBottom = kLastRow - 1;     // the lowest row of a bottom frame
constexpr int16_t kMaxEntries = kColumnBottom - 1;  // a column of 22 fills rows 0 to 23
constexpr int16_t kLastAnchorRow = kLastRow - 1;    // its open marker, a row lower, stays on the page
constexpr int16_t kMessageRow = 20;
constexpr int16_t kNoticeRow = kLastRow;
constexpr int16_t kNoticeCol = 64;
