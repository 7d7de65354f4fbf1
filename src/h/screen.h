// The text screen every program works on: page 0 of the adapter, 25 rows of
// 80 cells, each cell its character byte followed by its attribute byte. The
// mouse driver counts the same screen in pixels, 8 to a cell both ways.
#pragma once
#include <stdint.h>

constexpr int16_t kScreenRows = 25;
constexpr int16_t kScreenCols = 80;
constexpr int16_t kBytesPerCell = 2;
constexpr int16_t kBytesPerRow = kScreenCols * kBytesPerCell;
constexpr int16_t kPixelsPerCell = 8;

// The offset of a cell's character byte in the page; its attribute follows.
constexpr uint16_t celloffset(int16_t row, int16_t col) {
    return uint16_t(row * kBytesPerRow + col * kBytesPerCell);
}
