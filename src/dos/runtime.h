// What the pieces of the DOS runtime share among themselves. The programs see
// only the seam.
#pragma once
#include "pc/seam.h"

namespace dos::rt {

constexpr int kDosInt = 0x21;
constexpr uint16_t kCarry = 0x0001, kZero = 0x0040;

// The program's own segment: PSP, code, data, heap and stack all lie in it.
uint16_t own_segment(void);

// An INT 21h call; true when DOS reported no error (carry clear).
bool dos_call(REGS& r);
bool dos_call_buf(REGS& r, void* buffer);

void flush_all_streams(void);
void close_all_streams(void);

}  // namespace dos::rt
