// Where the PC keeps what the programs read and write directly. These are the
// segments of the BIOS data area and of the two text pages, the BIOS bytes
// the programs use, and the video modes.
#pragma once
#include <cstdint>

namespace pc {

constexpr uint16_t kSegBios = 0x0040;
constexpr uint16_t kSegMono = 0xB000;
constexpr uint16_t kSegColour = 0xB800;
constexpr uint16_t kBiosVideoMode = 0x49;
constexpr uint16_t kBiosColumns = 0x4A;
constexpr uint16_t kBiosCursorPos = 0x50;    // column, then row, of page 0
constexpr uint16_t kBiosCursorShape = 0x60;  // end line, then start line
constexpr uint8_t kModeMono = 7;
constexpr uint8_t kModeColour = 3;

}  // namespace pc
