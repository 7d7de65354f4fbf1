// INT 2Fh, DOS's multiplex interrupt, function D5h: what the menu asks the
// machine and tells it. A resident program would answer it on DOS; there
// none does, and the menu carries on as it always has. The emulated PC
// answers in a restricted session: the options dialog is off, and the
// entry that runs and the way the menu was left go to the session log.
#pragma once
#include <string>

#include "pc/seam.h"

namespace pc {

// AH = D5h, BX = 504Dh ("PM") asks; AL is the function. The machine answers
// with BX = 4D50h. Nothing else is touched for a call it does not know.
constexpr uint8_t kMenuService = 0xD5;
constexpr uint16_t kMenuServiceAsks = 0x504D, kMenuServiceAnswers = 0x4D50;
enum MenuServiceCall : uint8_t {
    kMayOpenOptions = 1,  // DS:SI the entry: AL = 0 the dialog may open, 1 it may not (logged)
    kEntryRuns = 2,       // DS:SI the entry, CX the lines this program now runs through system()
    kMenuLeft = 3,        // CL how: 1 Esc, 2 Alt+X, 3 a right click outside the columns
};

void multiplex_int2f(dos::REGS& r, const void* buffer);

// For system(): true when the line is one of the lines of the entry the
// menu said it runs, whose name (UTF-8) is then `entry`.
bool next_line_is_the_entrys(std::string& entry);

// A command line of the PC as the log shows it: as the host gets it (UTF-8,
// every character as written), without the blank the options rule put
// behind it.
std::string logged_line(const std::string& cp437);

}  // namespace pc
