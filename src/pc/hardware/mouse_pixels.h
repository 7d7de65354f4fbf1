// The mouse driver's coordinates: pixels of a 640 x 200 screen in text mode,
// 8 to a text cell each way, whatever the cell's real size.
#pragma once
#include <cstdint>

#include "pc/core/state.h"

namespace pc {

constexpr int kPixelsPerCell = 8;
constexpr int16_t kScreenPixelsX = kCols * kPixelsPerCell;
constexpr int16_t kScreenPixelsY = kRows * kPixelsPerCell;
// Where a driver reset puts the pointer: the middle of the screen.
constexpr int16_t kCentreX = kScreenPixelsX / 2, kCentreY = kScreenPixelsY / 2;

constexpr int16_t pixel_of_cell(int cell) { return int16_t(cell * kPixelsPerCell); }
constexpr int cell_of_pixel(int pixel) { return pixel / kPixelsPerCell; }

}  // namespace pc
