// Writes the current directory of the current drive at the cursor, through the
// BIOS teletype: no drive, no leading backslash, no line break; nothing in the
// root directory.
#include "h/h.h"

namespace {

constexpr int kDosInt = 0x21;
constexpr uint8_t kGetCurrentDir = 0x47;
constexpr uint8_t kCurrentDrive = 0;

}  // namespace

int dosmain(int, char**) {
    // DOS writes at most 64 bytes, the zero included; the buffer starts zeroed
    // so that it is terminated within its 65 bytes whatever DOS does.
    char verz[65];
    dos::memset(verz, 0, sizeof verz);
    dos::REGS r{};
    r.h.ah = kGetCurrentDir;
    r.h.dl = kCurrentDrive;
    dos::int86buf(kDosInt, &r, &r, verz);
    // On an error DOS may have left the buffer unfilled: write nothing.
    if (r.x.cflag) return 1;
    psyx(verz);
    return 0;
}
