// The edition a menu program is built as, chosen by the one small source file
// the program links: the restarting edition hands every chosen entry to
// MENU2.BAT and ends, the resident edition runs ordinary sections itself.
#pragma once

enum class Edition { restarting, resident };

extern const Edition edition;
